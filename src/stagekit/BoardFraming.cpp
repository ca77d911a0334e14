/*
 * Plays the game headless to its drawing phase and tests, by projecting world shapes to screen
 * pixels, whether the board stays visible and uncovered. CheckStage boots an engine, touches the
 * start button and then visits the top and quarter views. In each view CheckView compares tiles
 * with the screen controls, and in the top view CheckCovers compares pieces over the board with
 * the places the player draws on. Both reduce what they compare to four-cornered screen shapes and
 * leave the verdict to Overlap. The stages of a run lean on global state (preferences store,
 * reachability probe, start flag), which CheckStage sets before the engine exists and clears after
 * it is gone.
 */
#include "src/stagekit/BoardFraming.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/board/StageManager.h"
#include "src/common/ConstDefine.h"
#include "src/content/GameContent.h"
#include "src/drawing/DrawArea.h"
#include "src/game/MainGameManager.h"
#include "src/presentation/CameraControl.h"
#include "src/presentation/TrainStartArrowData.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainManager.h"

namespace {

using Quad = std::array<eng::Vector2, 4>;

// Separating axes of two convex quads in screen pixels.
bool Overlap(const Quad& a, const Quad& b) {
    // Projects both quads on the normal of each edge of `edges`; one axis on which the two ranges
    // do not meet proves them apart. The axis is not normalised, since only the order of the
    // projections counts, and the winding of the corners does not matter.
    auto separated = [](const Quad& p, const Quad& q, const Quad& edges) {
        for (int i = 0; i < 4; ++i) {
            const eng::Vector2 e = edges[(i + 1) % 4] - edges[i];
            const eng::Vector2 axis(-e.y, e.x);
            float pMin = 1e30f, pMax = -1e30f, qMin = 1e30f, qMax = -1e30f;
            for (const eng::Vector2& v : p) {
                pMin = std::min(pMin, glm::dot(v, axis));
                pMax = std::max(pMax, glm::dot(v, axis));
            }
            for (const eng::Vector2& v : q) {
                qMin = std::min(qMin, glm::dot(v, axis));
                qMax = std::max(qMax, glm::dot(v, axis));
            }
            // Touching is not overlapping: ranges 0 to 100 and 100 to 150 count as apart. A quad
            // shrunk to a point counts as apart from anything too, as its zero edges give a zero
            // axis on which every projection is 0. That is why controls are set to full scale
            // before they are measured.
            if (pMax <= qMin || qMax <= pMin) return true;
        }
        return false;
    };
    // The edges of both quads have to be tried; a turned tile may be separated from an upright
    // control only along one of the tile's own axes.
    return !separated(a, b, a) && !separated(a, b, b);
}

// The corners go through the camera that the rectangle's own canvas uses for events, not the board
// camera, so that the result is in the same screen pixels as the projected tiles.
Quad ScreenQuad(const eng::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    eng::Camera* camera = eng::RectTransformUtility::EventCameraFor(rect);
    Quad q;
    for (int i = 0; i < 4; ++i) q[static_cast<size_t>(i)] = eng::RectTransformUtility::WorldToScreenPoint(camera, corners[static_cast<size_t>(i)]);
    return q;
}

// Collects the visible controls once, then tests each occupied map cell against the picture's edge
// and against every control. A cell can yield several lines, one for leaving the picture and one
// for each control over it.
std::vector<std::string> CheckView(const char* view, const eng::Camera& camera, StageManager& board) {
    std::vector<std::string> problems;
    std::vector<std::pair<std::string, Quad>> controls;
    auto shown = [](const std::string& name) -> eng::RectTransform* {
        eng::GameObject* object = eng::GameObject::Find(name);
        return object && object->activeInHierarchy() ? object->GetComponent<eng::RectTransform>() : nullptr;
    };
    // A pack's banner stands in for the stage plate on the pack's first stage.
    const bool banner = shown("PackBanner") != nullptr;
    // A control that is absent, inactive or without a RectTransform is a problem in itself unless
    // it is listed as optional below. Otherwise a renamed control would silently drop out of the
    // check and the board would seem to fit.
    for (const std::string& name : BoardFraming::ControlNames()) {
        if (eng::RectTransform* rect = shown(name)) {
            controls.emplace_back(name, ScreenQuad(*rect));
        } else if (name != "HintButton" && name != "IdeaCard" &&
                   name != "PackBanner" &&  // only on some stages
                   !(banner && name == "StageNumber")) {
            problems.push_back(std::string(view) + ": no " + name + " to keep clear of");
        }
    }
    const eng::Vector4 pixels = camera.pixelRect();
    const int w = board.MapWidth();
    const int h = board.MapHeight();
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // Empty map cells have nothing to show, so they may lie under a control or outside the
            // picture.
            if (!board.GetData(c, r)) continue;
            const PanelData* tile = board.GetData(c, r);
            // The cell of this tile (large tiles are checked cell by cell).
            eng::Vector3 cell = StageManager::PanelLocalPosition(c, r, w, h);
            // PanelLocalPosition is relative to the tile's parent, so the parent's transform
            // brings it to world space. The tile's own position would not do, as a large tile has
            // one transform for several cells.
            if (tile->transform()->parent()) cell = tile->transform()->parent()->TransformPoint(cell);
            const float half = StageManager::_MAP_PANEL_SIZE * 0.5f;
            const eng::Vector3 offsets[4] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
            Quad quad;
            bool outside = false;
            for (int i = 0; i < 4; ++i) {
                const eng::Vector3 s = camera.WorldToScreenPoint(cell + offsets[i]);
                quad[static_cast<size_t>(i)] = eng::Vector2(s.x, s.y);
                // A corner at or behind the camera plane (z <= 0) has no usable screen position
                // and counts as outside. The half pixel absorbs rounding: in a picture from 0 to
                // 720 a corner at 720.4 still fits and one at 720.6 does not.
                if (s.z <= 0 || s.x < pixels.x - 0.5f || s.y < pixels.y - 0.5f || s.x > pixels.x + pixels.z + 0.5f ||
                    s.y > pixels.y + pixels.w + 0.5f)
                    outside = true;
            }
            const std::string where = std::string(view) + ": tile (" + std::to_string(c) + ", " + std::to_string(r) + ")";
            if (outside) problems.push_back(where + " leaves the picture");
            for (const auto& [name, rect] : controls) {
                if (Overlap(quad, rect)) problems.push_back(where + " under " + name);
            }
        }
    }
    return problems;
}

// The screen rectangle around a world box: its eight corners as the camera sees them.
Quad ScreenBox(const eng::Camera& camera, const eng::Bounds& box) {
    // The limits start inverted so that the first corner replaces both.
    eng::Vector2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the maximum or minimum on x, y and z: i = 5 is maximum x,
        // minimum y, maximum z. The upright rectangle around the eight points can be larger than
        // the box's outline in a tilted view, so the test leans towards reporting a cover.
        const eng::Vector3 corner(i & 1 ? box.max().x : box.min().x, i & 2 ? box.max().y : box.min().y,
                                  i & 4 ? box.max().z : box.min().z);
        const eng::Vector3 s = camera.WorldToScreenPoint(corner);
        lo = glm::min(lo, eng::Vector2(s.x, s.y));
        hi = glm::max(hi, eng::Vector2(s.x, s.y));
    }
    return Quad{lo, eng::Vector2(hi.x, lo.y), hi, eng::Vector2(lo.x, hi.y)};
}

// The box around every renderer shown under `root`; none when nothing shows.
std::optional<eng::Bounds> ShownBox(const eng::Transform* root) {
    if (!root || !root->gameObject()->activeInHierarchy()) return std::nullopt;
    std::optional<eng::Bounds> box;
    for (const eng::Renderer* r : root->gameObject()->GetComponentsInChildren<eng::Renderer>()) {
        if (!r->enabled()) continue;
        const eng::Bounds b = r->bounds();
        // A renderer with zero extents has nothing to cover, yet its centre would still stretch
        // the joint box.
        if (b.extents == eng::Vector3(0)) continue;
        if (box) {
            box->Encapsulate(b);
        } else {
            box = b;
        }
    }
    return box;
}

// A draw area wider than one cell is found in several cells of the grid. Each is listed once, in
// the order of its first cell, so that its anchors are not reported repeatedly.
std::vector<DrawArea*> DrawAreasOf(const StageManager& board) {
    std::vector<DrawArea*> areas;
    for (const auto& row : board.m_cPanels) {
        for (const auto& cell : row) {
            auto* area = dynamic_cast<DrawArea*>(cell.Get());
            if (area && std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
        }
    }
    return areas;
}

}  // namespace

std::vector<std::string> BoardFraming::CheckCovers(const char* view, const eng::Camera& camera,
                                                   MainGameManager& game) {
    std::vector<std::string> problems;
    StageManager* board = game.m_cStageManager.Get();
    // Without a board there is nothing to cover, so the result is empty; CheckStage has ruled this
    // case out before it calls.
    if (!board) return problems;
    // What the player draws on: the draw-area cells and every anchor the game keeps.
    std::vector<std::pair<std::string, Quad>> drawn;
    const int w = board->MapWidth();
    const int h = board->MapHeight();
    const float half = StageManager::_MAP_PANEL_SIZE * 0.5f;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const PanelData* tile = board->GetData(c, r);
            if (!dynamic_cast<const DrawArea*>(tile)) continue;
            eng::Vector3 cell = StageManager::PanelLocalPosition(c, r, w, h);
            if (tile->transform()->parent()) cell = tile->transform()->parent()->TransformPoint(cell);
            // The box is flat, one panel wide and deep with no height, so it stands for the
            // surface drawn on and not for any model on the tile.
            drawn.emplace_back("draw-area tile (" + std::to_string(c) + ", " + std::to_string(r) + ")",
                               ScreenBox(camera, eng::Bounds(cell, eng::Vector3(2 * half, 0, 2 * half))));
        }
    }
    for (DrawArea* area : DrawAreasOf(*board)) {
        for (const auto& anchor : area->m_cAnchorsData) {
            // Anchors that are switched off are not drawn from in this state, and those whose mark
            // shows no renderer have no shape to test.
            if (!anchor || !anchor->gameObject()->activeInHierarchy()) continue;
            const std::optional<eng::Bounds> mark = ShownBox(anchor->_cAnchor.Get());
            if (!mark) continue;
            drawn.emplace_back("anchor " + anchor->Name() + " of the draw area at (" +
                                   std::to_string(area->PanelPos.x) + ", " +
                                   std::to_string(area->PanelPos.y) + ")",
                               ScreenBox(camera, *mark));
        }
    }
    // What lies over the board while the player draws.
    std::vector<std::pair<std::string, Quad>> over;
    for (const auto& goal : board->_GoalObjArray) {
        if (!goal) continue;
        std::optional<eng::Bounds> frame = ShownBox(goal->transform()->Find("GoalUIRoot"));
        if (const std::optional<eng::Bounds> number = ShownBox(goal->transform()->Find("Number"))) {
            // The number only widens a frame that shows; a number without a visible frame adds no
            // entry.
            if (frame) frame->Encapsulate(*number);
        }
        if (frame) over.emplace_back("the goal frame " + goal->name(), ScreenBox(camera, *frame));
    }
    if (TrainManager* trains = game._TrainManager.Get()) {
        const auto& sets = trains->_proRunTrainArray();
        for (size_t i = 0; i < sets.size(); ++i) {
            const TrainStartArrowData* arrow = sets[i] ? sets[i]->_StartArrowCon.Get() : nullptr;
            // A missing train set, a missing arrow and a hidden arrow all end as no box and are
            // passed over; the number in the message counts from 1.
            const std::optional<eng::Bounds> box = arrow ? ShownBox(arrow->transform()) : std::nullopt;
            if (box)
                over.emplace_back("the start arrow of train " + std::to_string(i + 1),
                                  ScreenBox(camera, *box));
        }
    }
    if (eng::GameObject* draw = eng::GameObject::Find("DrawImage")) {
        // The banner grows in with a hint; it counts at its full size.
        if (eng::Transform* banner = draw->transform()->Find("Banner")) {
            const eng::Vector3 scale = banner->localScale();
            // Measured at scale 1 and put back at once, so the check leaves the banner's animation
            // where it was. At scale 0 its quad would be a point and overlap nothing.
            banner->SetLocalScale(eng::Vector3(1));
            if (auto* rect = banner->gameObject()->GetComponent<eng::RectTransform>())
                over.emplace_back("the banner", ScreenQuad(*rect));
            banner->SetLocalScale(scale);
        }
    }
    // Every piece is tested against every target, so one piece over three cells gives three lines.
    for (const auto& [piece, quad] : over) {
        for (const auto& [target, area] : drawn) {
            if (Overlap(quad, area))
                problems.push_back(std::string(view) + ": " + piece + " covers " + target);
        }
    }
    return problems;
}

// A name added here must be on screen in both views at every stage checked, unless CheckView also
// lists it among the optional ones. The list is built on first use and lives until the program
// ends, so the reference may be kept.
const std::vector<std::string>& BoardFraming::ControlNames() {
    static const std::vector<std::string> names{
        "ResetButton", "StageNumber", "CameraViewButton", "HintButton", "SpdUI", "IdeaCard", "PackBanner"};
    return names;
}

// Replaces the bound preferences store and leaves none bound on return. A caller with a store of
// its own must bind it again afterwards.
std::vector<std::string> BoardFraming::CheckStage(int stage, int width, int height,
                                                  const std::function<void(MainGameManager&)>& tamper) {
    std::vector<std::string> problems;
    // Declared outside the engine's block so that it outlives the engine, which may still use
    // preferences while it shuts down. The stage number has to be in it before the title scene
    // boots.
    eng::KeyValueStore store;
    eng::PlayerPrefs::SetStore(&store);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_NUM, stage);
    GameContentsAnimManager::ApplicationStartFlg = false;
    // A fixed answer keeps the run independent of the machine's network.
    GlobalFunctionManager::SetReachabilityProbe(
        [] { return eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork; });
    {
        eng::Engine engine(eng::EngineOptions{});
        // The size is set before any scene boots, so the layout and the cameras start out with the
        // window under test.
        eng::Screen::SetSize(width, height);
        RegisterGameContent(engine);
        engine.Boot("TitleScene");
        engine.StepFrames(60);
        eng::GameObject* start = eng::GameObject::Find("StartButton");
        // If the button is not there no touch is sent, and the run ends in the phase check below
        // with a problem line instead of a crash.
        if (auto* rect = start ? start->GetComponent<eng::RectTransform>() : nullptr) {
            const eng::Vector2 at = eng::RectTransformUtility::GetScreenCenter(*rect);
            eng::Input::InjectTouch(eng::TouchPhase::Began, at);
            // The step between the two touches lets the game see the press on one frame and the
            // release on a later one; the release is taken up by the first of the 120 frames that
            // follow.
            engine.Step();
            eng::Input::InjectTouch(eng::TouchPhase::Ended, at);
        }
        engine.StepFrames(120);
        MainGameManager* game = MainGameManager::Instance();
        CameraControl* cameras = game ? game->_CameraControl.Get() : nullptr;
        StageManager* board = game ? game->m_cStageManager.Get() : nullptr;
        eng::Camera* camera = cameras ? cameras->_MainCamera.Get() : nullptr;
        // Each pointer is taken only from a non-null owner, so a start that failed at any depth
        // ends here as one problem line.
        if (!game || !cameras || !board || !camera || game->m_ePhase != MainGameManager::PHASE::Draw) {
            problems.push_back("the game did not reach the drawing phase");
        } else {
            using View = CameraControl::eViewType;
            for (const auto& [view, label] : {std::pair{View::Top, "Top"}, std::pair{View::Quater, "Quarter"}}) {
                // No move type and zero duration ask for the view at once; the step after it lets
                // the frame's updates run before anything is projected.
                cameras->CameraViewChange(view, CameraControl::eMoveType::None, 0.0f, true);
                engine.Step();
                // Both buttons count at full size, whether or not they have grown in yet.
                for (const char* name : {"ResetButton", "CameraViewButton", "HintButton"}) {
                    eng::GameObject* holder = eng::GameObject::Find(name);
                    if (!holder) continue;
                    // The children are scaled as well, because a button may grow through its child
                    // while the holder stays at 1, and a quad of size zero would hide an overlap.
                    holder->transform()->SetLocalScale(eng::Vector3(1));
                    for (eng::Transform* child : holder->transform()->children()) child->SetLocalScale(eng::Vector3(1));
                }
                const auto found = CheckView(label, *camera, *board);
                problems.insert(problems.end(), found.begin(), found.end());
                // The player draws in the top view.
                if (view == View::Top) {
                    // Runs after the tile check of the top view, so moved pieces affect the covers
                    // there. The move is not undone, and the quarter view that follows sees it
                    // too.
                    if (tamper) tamper(*game);
                    const auto covers = CheckCovers(label, *camera, *game);
                    problems.insert(problems.end(), covers.begin(), covers.end());
                }
            }
        }
        // Quit and the end of the block come before the store is let go, so nothing in the game
        // can reach for preferences that are no longer bound.
        engine.Quit();
    }
    GlobalFunctionManager::SetReachabilityProbe({});
    GameContentsAnimManager::ApplicationStartFlg = false;
    // The store is a local of this function; leaving it bound would leave a dangling pointer
    // behind.
    eng::PlayerPrefs::SetStore(nullptr);
    return problems;
}
