#include "src/stagekit/BoardFraming.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/board/StageManager.h"
#include "src/common/ConstDefine.h"
#include "src/content/GameContent.h"
#include "src/game/MainGameManager.h"
#include "src/presentation/CameraControl.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/GlobalFunctionManager.h"

namespace {

using Quad = std::array<eng::Vector2, 4>;

// Separating axes of two convex quads in screen pixels.
bool Overlap(const Quad& a, const Quad& b) {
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
            if (pMax <= qMin || qMax <= pMin) return true;
        }
        return false;
    };
    return !separated(a, b, a) && !separated(a, b, b);
}

Quad ScreenQuad(const eng::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    eng::Camera* camera = eng::RectTransformUtility::EventCameraFor(rect);
    Quad q;
    for (int i = 0; i < 4; ++i) q[static_cast<size_t>(i)] = eng::RectTransformUtility::WorldToScreenPoint(camera, corners[static_cast<size_t>(i)]);
    return q;
}

std::vector<std::string> CheckView(const char* view, const eng::Camera& camera, StageManager& board) {
    std::vector<std::string> problems;
    std::vector<std::pair<std::string, Quad>> controls;
    auto shown = [](const std::string& name) -> eng::RectTransform* {
        eng::GameObject* object = eng::GameObject::Find(name);
        return object && object->activeInHierarchy() ? object->GetComponent<eng::RectTransform>() : nullptr;
    };
    // A pack's banner stands in for the stage plate on the pack's first stage.
    const bool banner = shown("PackBanner") != nullptr;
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
            if (!board.GetData(c, r)) continue;
            const PanelData* tile = board.GetData(c, r);
            // The cell of this tile (large tiles are checked cell by cell).
            eng::Vector3 cell = StageManager::PanelLocalPosition(c, r, w, h);
            if (tile->transform()->parent()) cell = tile->transform()->parent()->TransformPoint(cell);
            const float half = StageManager::_MAP_PANEL_SIZE * 0.5f;
            const eng::Vector3 offsets[4] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
            Quad quad;
            bool outside = false;
            for (int i = 0; i < 4; ++i) {
                const eng::Vector3 s = camera.WorldToScreenPoint(cell + offsets[i]);
                quad[static_cast<size_t>(i)] = eng::Vector2(s.x, s.y);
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

}  // namespace

const std::vector<std::string>& BoardFraming::ControlNames() {
    static const std::vector<std::string> names{
        "ResetButton", "StageNumber", "CameraViewButton", "HintButton", "SpdUI", "IdeaCard", "PackBanner"};
    return names;
}

std::vector<std::string> BoardFraming::CheckStage(int stage, int width, int height) {
    std::vector<std::string> problems;
    eng::KeyValueStore store;
    eng::PlayerPrefs::SetStore(&store);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_NUM, stage);
    GameContentsAnimManager::ApplicationStartFlg = false;
    GlobalFunctionManager::SetReachabilityProbe(
        [] { return eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork; });
    {
        eng::Engine engine(eng::EngineOptions{});
        eng::Screen::SetSize(width, height);
        RegisterGameContent(engine);
        engine.Boot("TitleScene");
        engine.StepFrames(60);
        eng::GameObject* start = eng::GameObject::Find("StartButton");
        if (auto* rect = start ? start->GetComponent<eng::RectTransform>() : nullptr) {
            const eng::Vector2 at = eng::RectTransformUtility::GetScreenCenter(*rect);
            eng::Input::InjectTouch(eng::TouchPhase::Began, at);
            engine.Step();
            eng::Input::InjectTouch(eng::TouchPhase::Ended, at);
        }
        engine.StepFrames(120);
        MainGameManager* game = MainGameManager::Instance();
        CameraControl* cameras = game ? game->_CameraControl.Get() : nullptr;
        StageManager* board = game ? game->m_cStageManager.Get() : nullptr;
        eng::Camera* camera = cameras ? cameras->_MainCamera.Get() : nullptr;
        if (!game || !cameras || !board || !camera || game->m_ePhase != MainGameManager::PHASE::Draw) {
            problems.push_back("the game did not reach the drawing phase");
        } else {
            using View = CameraControl::eViewType;
            for (const auto& [view, label] : {std::pair{View::Top, "Top"}, std::pair{View::Quater, "Quarter"}}) {
                cameras->CameraViewChange(view, CameraControl::eMoveType::None, 0.0f, true);
                engine.Step();
                // Both buttons count at full size, whether or not they have grown in yet.
                for (const char* name : {"ResetButton", "CameraViewButton", "HintButton"}) {
                    eng::GameObject* holder = eng::GameObject::Find(name);
                    if (!holder) continue;
                    holder->transform()->SetLocalScale(eng::Vector3(1));
                    for (eng::Transform* child : holder->transform()->children()) child->SetLocalScale(eng::Vector3(1));
                }
                const auto found = CheckView(label, *camera, *board);
                problems.insert(problems.end(), found.begin(), found.end());
            }
        }
        engine.Quit();
    }
    GlobalFunctionManager::SetReachabilityProbe({});
    GameContentsAnimManager::ApplicationStartFlg = false;
    eng::PlayerPrefs::SetStore(nullptr);
    return problems;
}
