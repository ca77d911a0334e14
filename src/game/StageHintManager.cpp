#include "src/game/StageHintManager.h"

#include <algorithm>
#include <cmath>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "src/board/StageManager.h"
#include "src/drawing/DrawArea.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/drawing/FingerStroke.h"
#include "src/game/MainGameManager.h"
#include "src/media/AudioManager.h"
#include "src/services/AdManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/Window/WindowSystem.h"

namespace {

const AnchorData* AnchorNamed(const DrawArea& area, const std::string& name) {
    for (const auto& ref : area.m_cAnchorsData) {
        if (ref && ref->Name() == name) return ref.Get();
    }
    return nullptr;
}

}  // namespace

int StageHintManager::PlayedStage() const {
    const MainGameManager* game = _MainGameManager.Get();
    const StageManager* board = game ? game->m_cStageManager.Get() : nullptr;
    return board ? board->PlayStageNumber : 0;
}

const StageSolution::Drawing* StageHintManager::Solution() {
    const int stage = PlayedStage();
    if (stage <= 0) return nullptr;
    if (solutionStage_ != stage) {
        solutionStage_ = stage;
        solution_ = StageSolution::Load(stage);
    }
    return solution_ ? &*solution_ : nullptr;
}

bool StageHintManager::IsFreeHint() const {
    return eng::PlayerPrefs::GetInt(HintUsedStageKey, 0) != PlayedStage();
}

int StageHintManager::NextHintArea() const {
    const MainGameManager* game = _MainGameManager.Get();
    const DrawAreaManager* manager = game ? game->m_cDrawAreaManager.Get() : nullptr;
    if (!manager) return -1;
    for (size_t i = 0; i < manager->m_cDrawAreas.size(); ++i) {
        const DrawArea* area = manager->m_cDrawAreas[i].Get();
        if (area && !area->IsConnect()) return static_cast<int>(i);
    }
    return -1;
}

bool StageHintManager::CanHint() {
    const MainGameManager* game = _MainGameManager.Get();
    const GameFlowManager* flow = GameFlowManager::Instance();
    if (_HintDrawing || !game || game->m_ePhase != MainGameManager::PHASE::Draw || !flow ||
        flow->CurrentGameScene() != GameFlowManager::eGameScene::MAIN_GAME)
        return false;
    const int area = NextHintArea();
    const StageSolution::Drawing* solution = area >= 0 ? Solution() : nullptr;
    return solution && static_cast<size_t>(area) < solution->size();
}

void StageHintManager::Update() {
    const bool can = CanHint();
    if (eng::GameObject* button = _HintButtonObj.Get(); button && button->activeSelf() != can)
        button->SetActive(can);
    if (!can) return;
    const bool free = IsFreeHint();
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
    ads->cbHandleOnRewardedAdReceivedReward =
        AdManager::WhileAlive(this, [this](const std::string&, const eng::sdk::AdReward&) { _IsHintRewarded = true; });
    ads->cbHandleOnRewardedAdDismissed = AdManager::WhileAlive(this, [this](const std::string&) {
        if (_IsHintRewarded) GiveHint();
        _IsHintRewarded = false;
    });
    ads->ShowRewarded();
}

bool StageHintManager::GiveHint() {
    if (!CanHint()) return false;
    const int index = NextHintArea();
    const StageSolution::Drawing& solution = *Solution();
    DrawAreaManager* manager = _MainGameManager->m_cDrawAreaManager.Get();
    eng::Ref<DrawArea> area = manager->m_cDrawAreas[static_cast<size_t>(index)];
    eng::PlayerPrefs::SetInt(HintUsedStageKey, PlayedStage());
    eng::PlayerPrefs::Save();
    _HintDrawing = true;
    StartRoutine(DrawHintRoutine(area, solution[static_cast<size_t>(index)]));
    return true;
}

void StageHintManager::EndHint() {
    if (!_HintDrawing) return;
    StopAllRoutines();
    _HintDrawing = false;
    const MainGameManager* game = _MainGameManager.Get();
    if (DrawAreaManager* manager = game ? game->m_cDrawAreaManager.Get() : nullptr)
        manager->_InputLockFlg = false;
}

eng::Routine StageHintManager::DrawHintRoutine(eng::Ref<DrawArea> area, StageSimulator::AreaLines lines) {
    eng::Ref<DrawAreaManager> manager;
    if (_MainGameManager) manager = _MainGameManager->m_cDrawAreaManager;
    // The player's finger stays off the board while the hint draws.
    if (manager) manager->_InputLockFlg = true;
    if (area) area->ResetDrawLine();
    for (const StageSimulator::Line& line : lines) {
        const AnchorData* from = area ? AnchorNamed(*area, line.from) : nullptr;
        const AnchorData* to = area ? AnchorNamed(*area, line.to) : nullptr;
        if (!from || !to) {
            eng::Log::Error("Hint: the draw area has no anchor " + (from ? line.to : line.from));
            break;
        }
        const std::vector<eng::Vector3> path = FingerStroke::Between(*from, *to);
        area->StartPos(path.front());
        // Game time paces the stroke, so a paused game holds it.
        float elapsed = 0.0f;
        size_t next = 1;
        while (area && next + 1 < path.size()) {
            co_await eng::NextFrame{};
            elapsed += eng::Time::DeltaTime();
            const size_t due = std::min(path.size() - 1,
                                        static_cast<size_t>(std::ceil(elapsed / HintLineSeconds * path.size())));
            for (; area && next < due && next + 1 < path.size(); ++next) area->AddPos(path[next]);
        }
        if (!area) break;
        area->EndPos(path.back());
        co_await eng::NextFrame{};
    }
    if (manager) manager->_InputLockFlg = false;
    _HintDrawing = false;
}
