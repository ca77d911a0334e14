/*
 * Runs the title screen: Start fills in the coins, skin, stage number and daily line, and the
 * button handlers lead to a stage, the options or the skin shop. Screen changes go through
 * TitleSceneFlowManager, which calls back into SetupCoinCounter and ShowSelectedSkin when the
 * title returns. A daily takes a detour: its button marks the daily as being played and reloads
 * the scene, and the new object's Start then presses the start button itself. _GameStartFlag
 * blocks a second start, and _DispGameQuitFlag a second quit question.
 */
#include "src/shell/TitleManager.h"
#include "src/shell/DailyProgress.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScratchItem.h"
#include "src/economy/SkinSelectManager.h"
#include "src/game/GameSceneManager.h"
#include "src/media/AudioManager.h"
#include "src/services/AdManager.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "src/shell/Window/YesNoWindowBase.h"

using eGameScene = GameFlowManager::eGameScene;
using WindowId = Window::WindowSystem::eWindowListId;

namespace {

// Asks for a window and hands back the component its buttons talk to, or null when
// the window system could not queue it yet.
template <class T>
T* ShowWindow(WindowId id, bool isScreenOut) {
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    if (!windows) {
        eng::Log::Error("WindowSystemがありません: " + Window::WindowSystem::eWindowListIdName(id));
        return nullptr;
    }
    windows->WindowShow(id, isScreenOut);
    // The component is looked up on whichever window is on top right after the request. Null comes
    // back when there is none or when it carries no T, so callers must test the result.
    Window::WindowBase* top = windows->GetCurrentTopWindow();
    return top ? top->GetComponent<T>() : nullptr;
}

}  // namespace

std::string TitleManager::eTitleAnimTypeName(eTitleAnimType type) {
    switch (type) {
        case eTitleAnimType::None:
            return "None";
        case eTitleAnimType::FadeIn:
            return "FadeIn";
        case eTitleAnimType::FadeOut:
            return "FadeOut";
        case eTitleAnimType::ShowWait:
            return "ShowWait";
        case eTitleAnimType::HideWait:
            return "HideWait";
    }
    // Reached only by a value outside the enum, which gives its number as text: 7 becomes "7".
    return std::to_string(static_cast<int>(type));
}

void TitleManager::Start() {
    // Results, a loss and the lottery come back by reloading this scene, which then
    // shows its title screen; the flow manager outlives scenes and would otherwise go
    // on reporting where the player came from (and keep the back key dead).
    GameFlowManager* flow = GameFlowManager::Instance();
    // The flow manager is set directly instead of through OnPushDispScreen, since the title root
    // is already showing and only the logical scene lags behind. When another screen is up, the
    // flow manager keeps its value.
    if (flow && _TitleSceneFlowManager && _TitleSceneFlowManager->IsScreenShown(eGameScene::TITLE))
        flow->CurrentGameScene(eGameScene::TITLE);
    SetupCoinCounter();
    ShowSelectedSkin();
    if (_DispStageNumberImage)
        _DispStageNumberImage->DispCountDown(
            eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_SHOWNAME, 0));
    if (_ScratchItem) _ScratchItem->SetScratchItems();
    if (GlobalFunctionManager* global = GlobalFunctionManager::Instance())
        StartRoutine(global->StartAdShowRoutine());
    TitleAnimationPlay(eTitleAnimTypeName(eTitleAnimType::FadeIn));
    ShowDaily();
    // The title came back for the daily's board: the daily starts at once.
    if (DailyProgress::Playing()) OnPushGameStartButton();
}

void TitleManager::ShowDaily() {
    const bool ready = DailyProgress::Ready();
    if (_DailyButtonObj) _DailyButtonObj->SetActive(ready);
    if (_DailyStreakText) _DailyStreakText->gameObject()->SetActive(ready);
    // Without a puzzle the button and the streak line are already hidden, and their texts are left
    // as they were. Otherwise puzzle 12, once cleared, reads "DAILY #12 DONE".
    if (!ready) return;
    const std::string number = "DAILY #" + std::to_string(DailyProgress::PuzzleNumber());
    if (_DailyText) _DailyText->SetText(DailyProgress::ClearedToday() ? number + " DONE" : number);
    if (_DailyStreakText)
        _DailyStreakText->SetText("STREAK " + std::to_string(DailyProgress::Streak()) + "   BEST " +
                                  std::to_string(DailyProgress::BestStreak()));
}

void TitleManager::OnPushDailyButton() {
    if (_GameStartFlag || !DailyProgress::Ready()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
    LockButtons();
    // Must be set before the reload, because the next TitleManager reads it in Start to decide
    // whether to begin at once.
    DailyProgress::SetPlaying(true);
    eng::Engine::Current().LoadScene("TitleScene");
}

void TitleManager::Update() {
    // Once a stage is starting, the back key no longer brings up the quit question. Before that it
    // does so only while the flow manager reports TITLE, so the options and the skin shop are not
    // affected.
    if (_GameStartFlag) return;
    const GameFlowManager* flow = GameFlowManager::Instance();
    if (flow && flow->CurrentGameScene() == eGameScene::TITLE) AndroidBackButtonCheck();
}

void TitleManager::TitleAnimationPlay(std::string_view animName) {
    if (_TitleAnim) _TitleAnim->Play(animName);
}

void TitleManager::SetupCoinCounter() {
    if (_CounterAnimController)
        _CounterAnimController->Setup(eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_TOTAL_COIN, 0), true,
                                      CounterAnimController::ECOLOR::WHITE);
}

void TitleManager::ShowSelectedSkin() {
    if (!_SkinButtonImage) return;
    // With nothing stored, skin 1 counts as selected.
    const int selected = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SELECT_SKIN_NUM, 1);
    if (std::shared_ptr<eng::Sprite> picture =
            eng::SpriteLibrary::Load(SkinSelectManager::SkinPicturePath(selected)))
        _SkinButtonImage->SetSprite(std::move(picture));
}

void TitleManager::OnPushGameStartButton() {
    // Checked before _GameStartFlag is set, so a start refused for lack of a connection does not
    // use up this object's one start. Closing the error window reloads the title scene.
    if (!GlobalFunctionManager::InternetConditionCheck()) {
        if (auto* window = ShowWindow<OKWindowBase>(WindowId::Popup_ConnectionError, true)) {
            window->SetWindowCloseFunc([] { eng::Engine::Current().LoadScene("TitleScene"); });
        }
        return;
    }
    if (_GameStartFlag) return;
    // Nothing in this class clears the flag again: a further start needs a new TitleManager, which
    // comes with a scene reload.
    _GameStartFlag = true;
    LockButtons();
    if (AdManager* ads = AdManager::Instance()) ads->DisableBanner();
    TitleAnimationPlay(eTitleAnimTypeName(eTitleAnimType::FadeOut));
    StartRoutine(MainGameStart());
}

void TitleManager::LockButtons() {
    // The lock is asked for with a fixed duration, and no handler here releases it.
    if (_TitleButtonManager) _TitleButtonManager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
}

void TitleManager::OnPushOptionButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
    LockButtons();
    if (_TitleSceneFlowManager) _TitleSceneFlowManager->OnPushDispScreen(eGameScene::OPTION);
}

void TitleManager::OnPushSkinButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
    LockButtons();
    if (_TitleSceneFlowManager) _TitleSceneFlowManager->OnPushDispScreen(eGameScene::SKIN_CHANGE);
}

// The order matters: the MAIN_GAME root is made active first, then the stage is started on it, and
// only then does the routine wait for the title's exit animation. Without a GameSceneManager the
// error is logged, but the screen has already switched and the animation still plays.
eng::Routine TitleManager::MainGameStart() {
    if (_TitleSceneFlowManager) _TitleSceneFlowManager->OnPushDispScreen(eGameScene::MAIN_GAME);
    if (_GameSceneManager) {
        _GameSceneManager->StartGameFunc();
    } else {
        eng::Log::Error("GameSceneManagerがありません。ステージを開始できません");
    }
    if (_GameContentsAnimManager) co_await _GameContentsAnimManager->TitleOutAnimPlay();
}

void TitleManager::AndroidBackButtonCheck() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::Escape) || _DispGameQuitFlag) return;
    // Raised before the window is requested and lowered again by the No answer or when no window
    // came up. Yes leaves it set, as the application is asked to quit.
    _DispGameQuitFlag = true;
    auto* window = ShowWindow<YesNoWindowBase>(WindowId::Popup_Quitgame, true);
    if (!window) {
        // Nothing on screen to answer, so the next press may ask again.
        _DispGameQuitFlag = false;
        return;
    }
    // The answer may arrive after this component is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    eng::Ref<TitleManager> self(this);
    window->SetWindowYesFunc([] { eng::Application::Quit(); });
    window->SetWindowNoFunc([self] {
        if (self) self->_DispGameQuitFlag = false;
    });
}
