/*
 * Gives the player hints taken from the stage's stored solution, one line at a time. A first press
 * rings the two anchors of a missing line and shows its path, and a further press draws that line
 * into the draw area as a finger would. NextStep decides which of the two is due, and ringed_ and
 * marks_ carry the line from one press to the next. Update keeps button and rings in step with the
 * drawing, and OnPushHintButton gives the hint at once or after a rewarded advertisement. While
 * DrawHintRoutine runs, _HintDrawing bars further hints and the input lock keeps the player's
 * strokes out.
 */
#include "src/game/StageHintManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "src/board/StageManager.h"
#include "src/drawing/DrawArea.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/drawing/FingerStroke.h"
#include "src/game/MainGameManager.h"
#include "src/media/AudioManager.h"
#include "src/services/AdManager.h"
#include "src/shell/DailyProgress.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/Window/WindowSystem.h"

namespace {

// The solution refers to anchors by name, so this links it to the anchors on the board. Null means
// the area has no such anchor, which the callers log.
const AnchorData* AnchorNamed(const DrawArea& area, const std::string& name) {
    for (const auto& ref : area.m_cAnchorsData) {
        if (ref && ref->Name() == name) return ref.Get();
    }
    return nullptr;
}

}  // namespace

// 0 means either no board or the daily, so Solution also asks DailyProgress before it trusts a 0.
int StageHintManager::PlayedStage() const {
    const MainGameManager* game = _MainGameManager.Get();
    const StageManager* board = game ? game->m_cStageManager.Get() : nullptr;
    return board ? board->PlayStageNumber : 0;
}

const StageSolution::Drawing* StageHintManager::Solution() {
    const int stage = PlayedStage();
    // The daily plays under stage number 0 with the solution it was made with.
    if (stage < 0 || (stage == 0 && !DailyProgress::Playing())) return nullptr;
    // The result is kept per stage, an empty one included, so the calls from Update do not load it
    // again every frame.
    if (solutionStage_ != stage) {
        solutionStage_ = stage;
        solution_ = StageSolution::Load(stage);
    }
    return solution_ ? &*solution_ : nullptr;
}

// Just the last hinted stage is stored. A hint on stage 5 makes the next one there cost an
// advertisement, but after a hint on stage 6, stage 5 is free again. With nothing stored the -1
// matches no playable stage, so the hint is free.
bool StageHintManager::IsFreeHint() const {
    return eng::PlayerPrefs::GetInt(HintUsedStageKey, -1) != PlayedStage();
}

// The solution's areas go by index in the same order as m_cDrawAreas; an index beyond the list
// gives null.
DrawArea* StageHintManager::AreaOf(const HintLine& line) const {
    const MainGameManager* game = _MainGameManager.Get();
    const DrawAreaManager* manager = game ? game->m_cDrawAreaManager.Get() : nullptr;
    if (!manager || line.area >= manager->m_cDrawAreas.size()) return nullptr;
    return manager->m_cDrawAreas[line.area].Get();
}

// The pointer leads into the cached solution and is good until another stage is loaded, which is
// why DrawHintRoutine takes a copy of the line.
const StageSimulator::Line* StageHintManager::SolutionLine(const HintLine& line) {
    const StageSolution::Drawing* solution = Solution();
    if (!solution || line.area >= solution->size() || line.line >= (*solution)[line.area].size())
        return nullptr;
    return &(*solution)[line.area][line.line];
}

// An unknown area or solution line counts as not missing, so it cannot become a hint.
bool StageHintManager::IsMissing(const HintLine& line) {
    const DrawArea* area = AreaOf(line);
    const StageSimulator::Line* wanted = SolutionLine(line);
    return area && wanted && !area->HasLineBetween(wanted->from, wanted->to);
}

// Tells in advance whether drawing the line would leave every area connected and send the trains
// off. It goes through the same removals as DrawHintRoutine, so the two have to change together.
// In doubt it answers true, which holds the hint back.
bool StageHintManager::WouldConnectEverything(const HintLine& line) {
    const MainGameManager* game = _MainGameManager.Get();
    const DrawAreaManager* manager = game ? game->m_cDrawAreaManager.Get() : nullptr;
    const StageSimulator::Line* wanted = SolutionLine(line);
    if (!manager || !wanted) return true;
    for (size_t i = 0; i < manager->m_cDrawAreas.size(); ++i) {
        const DrawArea* area = manager->m_cDrawAreas[i].Get();
        if (!area) return true;
        if (i != line.area) {
            // One other open area is enough: the trains cannot start, whatever the hinted line
            // does.
            if (!area->IsConnect()) return false;
            continue;
        }
        // The hinted area: the lines through its two anchors make way, a full area gives
        // up one more, and the hinted line takes a slot.
        size_t kept = 0;
        for (const DrawArea::LineData& drawn : area->_DrawLineArray) {
            // Unfinished entries hold no line and leave their slot free.
            if (drawn._DrawStatus != DrawArea::LineData::DrawStatus::EndDraw) continue;
            const bool through = drawn._AnchorNameStart == wanted->from ||
                                 drawn._AnchorNameStart == wanted->to ||
                                 drawn._AnchorNameEnd == wanted->from || drawn._AnchorNameEnd == wanted->to;
            if (!through) ++kept;
        }
        const size_t slots = area->_DrawLineArray.size();
        // With 2 slots and 2 kept lines, one gives way: kept becomes 1 and the hinted line fills
        // the second slot, so the area is full. With 3 slots and 1 kept line, 2 of 3 are filled
        // and the area stays open.
        if (kept + 1 > slots) kept = slots > 0 ? slots - 1 : 0;
        if (kept + 1 < slots) return false;
    }
    return true;
}

// Chooses between ringing and drawing, and fills out unless the answer is None. A ringed line that
// is still missing comes first. Otherwise the first missing line in the order of areas and lines
// is ringed: if area 0 is complete and area 1 lacks its third line, out is {1, 2}.
StageHintManager::eHintStep StageHintManager::NextStep(HintLine& out) {
    const StageSolution::Drawing* solution = Solution();
    const MainGameManager* game = _MainGameManager.Get();
    const DrawAreaManager* manager = game ? game->m_cDrawAreaManager.Get() : nullptr;
    if (!solution || !manager) return eHintStep::None;
    // A line ringed and still not drawn: drawn by this press, unless it is the one that
    // would send the trains off.
    if (ringed_ && IsMissing(*ringed_)) {
        // HideRings keeps ringed_, so after a run and a retry the line may be remembered with no
        // marks on the board. It is ringed once more before it may be drawn.
        if (!RingedLine()) {
            out = *ringed_;
            return eHintStep::Ring;
        }
        // The last line is left to the player, so the start of the trains stays in their hands.
        if (WouldConnectEverything(*ringed_)) return eHintStep::None;
        out = *ringed_;
        return eHintStep::Draw;
    }
    // Bounded by both lists, since the board and the solution need not hold the same number of
    // areas.
    for (size_t a = 0; a < manager->m_cDrawAreas.size() && a < solution->size(); ++a) {
        for (size_t l = 0; l < (*solution)[a].size(); ++l) {
            if (IsMissing({a, l})) {
                out = {a, l};
                return eHintStep::Ring;
            }
        }
    }
    return eHintStep::None;
}

std::optional<StageHintManager::HintLine> StageHintManager::RingedLine() const {
    // ringed_ alone is not enough, because it outlives its marks.
    if (!ringed_ || !marks_ || !marks_->activeSelf()) return std::nullopt;
    return ringed_;
}

// Asked by Update for the button, and again on the press and in GiveHint, because the phase or the
// drawing may have changed in between.
bool StageHintManager::CanHint() {
    const MainGameManager* game = _MainGameManager.Get();
    const GameFlowManager* flow = GameFlowManager::Instance();
    if (_HintDrawing || !game || game->m_ePhase != MainGameManager::PHASE::Draw || !flow ||
        flow->CurrentGameScene() != GameFlowManager::eGameScene::MAIN_GAME)
        return false;
    HintLine line;
    return NextStep(line) != eHintStep::None;
}

void StageHintManager::Update() {
    // The rings go once their line is drawn, by whoever, or the drawing phase is over.
    if (RingedLine()) {
        const MainGameManager* game = _MainGameManager.Get();
        if (!game || game->m_ePhase != MainGameManager::PHASE::Draw || !IsMissing(*ringed_)) {
            HideRings();
        } else if (eng::GameObject* marks = marks_.Get()) {
            pulse_ += eng::Time::DeltaTime();
            // Swings the scale between 0.88 and 1.12, about once every 1.26 seconds. It acts on
            // the holders, so the size worked out for the ring sprite below them is kept.
            const float scale = 1.0f + 0.12f * std::sin(pulse_ * 5.0f);
            for (const char* name : {"RingFrom", "RingTo"}) {
                if (eng::Transform* ring = marks->transform()->Find(name))
                    ring->SetLocalScale(eng::Vector3(scale, scale, scale));
            }
        }
    }
    const bool can = CanHint();
    // Switched just when the state differs, which spares a call every frame.
    if (eng::GameObject* button = _HintButtonObj.Get(); button && button->activeSelf() != can)
        button->SetActive(can);
    if (!can) return;
    const bool free = IsFreeHint();
    // The mark belongs to paid hints, so being active while the hint is free, or hidden while it
    // is not, is the mismatch that needs a switch.
    if (eng::GameObject* mark = _AdMarkObj.Get(); mark && mark->activeSelf() == free) mark->SetActive(!free);
    // A paid hint needs an advertisement ready to show.
    if (eng::Button* button = _HintButton.Get()) {
        AdManager* ads = AdManager::Instance();
        button->SetInteractable(free || !ads || ads->IsLoadRewarded());
    }
}

void StageHintManager::OnPushHintButton() {
    if (!CanHint()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
    if (IsFreeHint()) {
        GiveHint();
        return;
    }
    if (!GlobalFunctionManager::InternetConditionCheck()) {
        if (Window::WindowSystem* windows = Window::WindowSystem::Instance())
            windows->WindowShow(Window::WindowSystem::eWindowListId::Popup_ConnectionError, true);
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsLoadRewarded()) return;
    // Paid only when the advertisement was watched to its end.
    _IsHintRewarded = false;
    ads->ClearRewardedCallbacks();
    // The reward is merely noted here. The hint waits for the dismissal, so that the player is
    // back at the board to see it, and closing without a reward gives nothing. Both callbacks have
    // to be in place before ShowRewarded.
    ads->cbHandleOnRewardedAdReceivedReward = AdManager::WhileAlive(
        this, [this](const std::string&, const eng::sdk::AdReward&) { _IsHintRewarded = true; });
    ads->cbHandleOnRewardedAdDismissed = AdManager::WhileAlive(this, [this](const std::string&) {
        if (_IsHintRewarded) GiveHint();
        _IsHintRewarded = false;
    });
    ads->ShowRewarded();
}

// Checks everything again, because a paid hint arrives after the advertisement. A false result
// leaves the drawing, the marks and the stored stage untouched.
bool StageHintManager::GiveHint() {
    if (!CanHint()) return false;
    HintLine line;
    const eHintStep step = NextStep(line);
    const StageSimulator::Line* wanted = SolutionLine(line);
    DrawArea* area = AreaOf(line);
    if (step == eHintStep::None || !wanted || !area) return false;
    // Stored for a ring as well as for a drawn line, so the free hint covers the ringing and the
    // drawing press after it is paid.
    eng::PlayerPrefs::SetInt(HintUsedStageKey, PlayedStage());
    eng::PlayerPrefs::Save();
    if (step == eHintStep::Ring) {
        ShowRings(line);
        return true;
    }
    HideRings();
    ringed_.reset();
    // Set before the routine starts, so CanHint refuses a second hint from this moment on.
    _HintDrawing = true;
    StartRoutine(DrawHintRoutine(area, *wanted));
    return true;
}

void StageHintManager::ShowRings(const HintLine& line) {
    DrawArea* area = AreaOf(line);
    const StageSimulator::Line* wanted = SolutionLine(line);
    const AnchorData* from = area && wanted ? AnchorNamed(*area, wanted->from) : nullptr;
    const AnchorData* to = area && wanted ? AnchorNamed(*area, wanted->to) : nullptr;
    // Both anchors are needed. Leaving here keeps the previous ringed line and its marks.
    if (!from || !to) {
        eng::Log::Error("Hint: the draw area has no anchor " +
                        (from || !wanted ? std::string() : wanted->from));
        return;
    }
    ringed_ = line;
    pulse_ = 0.0f;
    if (marks_) eng::Destroy(marks_.Get());
    // On the board itself, so it stays on the anchors whatever the camera does.
    eng::GameObject* marks = eng::GameObject::Create("HintMarks");
    marks_ = marks;
    constexpr float kLift = 0.9f;
    for (const auto& [name, anchor] : {std::pair{"RingFrom", from}, std::pair{"RingTo", to}}) {
        eng::GameObject* holder = eng::GameObject::Create(name, marks->transform());
        // The holder carries the place and the pulse, while the child below it carries the
        // sprite's turn and size, so the two scales do not overwrite each other.
        holder->transform()->SetPosition(anchor->Position() + eng::Vector3(0, kLift, 0));
        if (!_RingSprite) continue;
        eng::GameObject* ring = eng::GameObject::Create("Ring", holder->transform());
        ring->transform()->SetRotation(eng::Quat(1, 0, 0, 1));
        // Scales the sprite to 2.6 times the touch radius. A sprite 256 high at 100 pixels per
        // unit measures 2.56, so a radius of 1 gives 2.6 / 2.56, about 1.02. A height of 0 falls
        // back to scale 1 to avoid the division.
        const float height = _RingSprite->rect.w / _RingSprite->pixelsPerUnit;
        const float size = anchor->TouchRadius() * 2.6f;
        const float scale = height > 0 ? size / height : 1.0f;
        ring->transform()->SetLocalScale(eng::Vector3(scale, scale, scale));
        auto* renderer = ring->AddComponent<eng::SpriteRenderer>(_RingSprite);
        renderer->color = eng::Vector4(1, 1, 1, 0.95f);
    }
    // The path faintly, as the finger would draw it.
    static const std::shared_ptr<eng::Material> ghostMaterial = [] {
        auto m = eng::Material::Create("HintGhost", eng::Vector4(1, 1, 1, 1), true);
        m->blend = eng::BlendMode::Alpha;
        return m;
    }();
    auto* ghost = eng::GameObject::Create("Ghost", marks->transform())->AddComponent<eng::LineRenderer>();
    ghost->useWorldSpace = true;
    ghost->SetSharedMaterial(ghostMaterial);
    ghost->startWidth = ghost->endWidth = 1.4f;
    ghost->startColor = ghost->endColor = eng::Vector4(1, 1, 1, 0.4f);
    // Comes from the same function as the stroke in DrawHintRoutine, so the ghost shows the path
    // that will be drawn.
    std::vector<eng::Vector3> path = FingerStroke::Between(*from, *to);
    // The whole path is put at one height, 0.45 above the first anchor and so below the ring there
    // at 0.9.
    for (eng::Vector3& point : path) point.y = from->Position().y + kLift * 0.5f;
    ghost->SetPositions(std::move(path));
}

// Removes the marks but keeps ringed_, so NextStep can ring the same line again. GiveHint clears
// ringed_ itself when it draws the line.
void StageHintManager::HideRings() {
    if (marks_) eng::Destroy(marks_.Get());
    marks_.Reset();
}

void StageHintManager::EndHint() {
    if (!_HintDrawing) return;
    // A stopped routine does not reach its own last lines, so the flag and the input lock have to
    // be released here. Otherwise the player could not draw in the next attempt.
    StopAllRoutines();
    _HintDrawing = false;
    const MainGameManager* game = _MainGameManager.Get();
    if (DrawAreaManager* manager = game ? game->m_cDrawAreaManager.Get() : nullptr)
        manager->_InputLockFlg = false;
}

// Plays the hinted line into the area as a stroke spread over HintLineSeconds. The area reference
// and the line are taken by value because the routine lives on over many frames.
eng::Routine StageHintManager::DrawHintRoutine(eng::Ref<DrawArea> area, StageSimulator::Line line) {
    eng::Ref<DrawAreaManager> manager;
    if (_MainGameManager) manager = _MainGameManager->m_cDrawAreaManager;
    // The player's finger stays off the board while the hint draws.
    if (manager) manager->_InputLockFlg = true;
    const AnchorData* from = area ? AnchorNamed(*area, line.from) : nullptr;
    const AnchorData* to = area ? AnchorNamed(*area, line.to) : nullptr;
    if (from && to) {
        // Room for the line: the player's lines through its anchors go, and in a full
        // area one that is not part of the solution.
        for (const DrawArea::LineData& drawn : std::vector<DrawArea::LineData>(area->_DrawLineArray)) {
            // The loop runs over a copy, since RemoveLineBetween changes the lines of the area
            // itself.
            const bool through = drawn._AnchorNameStart == line.from || drawn._AnchorNameStart == line.to ||
                                 drawn._AnchorNameEnd == line.from || drawn._AnchorNameEnd == line.to;
            if (through) area->RemoveLineBetween(drawn._AnchorNameStart, drawn._AnchorNameEnd);
        }
        const auto finished = [&area] {
            return std::count_if(area->_DrawLineArray.begin(), area->_DrawLineArray.end(), [](const auto& l) {
                return l._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw;
            });
        };
        // Counted after the removals above, so another line goes just when no slot has become
        // free.
        if (finished() >= static_cast<std::ptrdiff_t>(area->_DrawLineArray.size())) {
            for (const DrawArea::LineData& drawn : std::vector<DrawArea::LineData>(area->_DrawLineArray)) {
                if (drawn._DrawStatus != DrawArea::LineData::DrawStatus::EndDraw) continue;
                area->RemoveLineBetween(drawn._AnchorNameStart, drawn._AnchorNameEnd);
                // One free slot is enough, so the first finished line in array order is the one
                // that goes.
                break;
            }
        }
        const std::vector<eng::Vector3> path = FingerStroke::Between(*from, *to);
        area->StartPos(path.front());
        // Game time paces the stroke, so a paused game holds it.
        float elapsed = 0.0f;
        // Point 0 went to StartPos and the last one is kept for EndPos, so AddPos gets the points
        // in between.
        size_t next = 1;
        while (area && next + 1 < path.size()) {
            co_await eng::NextFrame{};
            elapsed += eng::Time::DeltaTime();
            // With 40 points, a quarter of HintLineSeconds gives ceil(0.25 * 40) = 10, so points 1
            // to 9 have been added by then. The cap keeps the index inside the path after a long
            // frame.
            const size_t due = std::min(
                path.size() - 1, static_cast<size_t>(std::ceil(elapsed / HintLineSeconds * path.size())));
            // A slow frame adds several points at once, so the stroke gets the same points at any
            // frame rate.
            for (; area && next < due && next + 1 < path.size(); ++next) area->AddPos(path[next]);
        }
        // The area is tested again because it may have gone during the waits.
        if (area) area->EndPos(path.back());
        co_await eng::NextFrame{};
    } else {
        eng::Log::Error("Hint: the draw area has no anchor " + (from ? line.to : line.from));
    }
    // Reached after a missing anchor too, so the lock set at the start is released on that way as
    // well.
    if (manager) manager->_InputLockFlg = false;
    _HintDrawing = false;
}
