/*
 * Runs the play scene frame by frame: it advances the stage, watches for a win or a crash, and
 * plays the matching ending before passing the outcome to the results screen. Two flags steer it.
 * While _PauseFlg is set the stage stands still, and once endFlag is set the outcome is no longer
 * checked and pausing is refused. The endings run as routines across several frames, so a retry
 * has to stop them before it clears endFlag. Setup must have finished before pause, retry or reset
 * does anything.
 */
#include "src/game/GameSceneManager.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/drawing/InputManager.h"
#include "src/economy/ResultManager.h"
#include "src/game/MainGameManager.h"
#include "src/media/AudioManager.h"
#include "src/presentation/CrashCaption.h"
#include "src/services/AdManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "src/shell/Window/PauseWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "src/trains/TrainManager.h"

void GameSceneManager::Start() {
    // The title scene's switchboard, when the scene has one and nobody wired it.
    if (!_TitleSceneFlowManager) _TitleSceneFlowManager = TitleSceneFlowManager::Find();
    InitAppStartSetting();
}

void GameSceneManager::InitAppStartSetting() {
    // Seeded only while the key is missing, so a countdown already under way survives a restart of
    // the app.
    if (!eng::PlayerPrefs::HasKey(ConstDefine::SAVENAME_SHOWSCRATCHCNT)) {
        eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SHOWSCRATCHCNT, GetScratchRandomRangeCnt());
    }
    if (_MainGameManager) _MainGameManager->InitSetting();
    _InitEndFlg = true;
}

void GameSceneManager::Update() {
    const GameFlowManager* flow = GameFlowManager::Instance();
    if (!flow || flow->CurrentGameScene() != GameFlowManager::eGameScene::MAIN_GAME) return;
    MainGameManager* game = _MainGameManager.Get();
    if (!game) return;
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) {
        // The back key opens the pause window, and a second press closes it again.
        if (!_PauseFlg) {
            PauseGame();
        } else if (PauseWindowBase* window = _PauseWindow.Get()) {
            window->OnPushResumeButton();
        }
    }
    // Nothing moves under the pause window: no drawing, no trains, no end check.
    if (_PauseFlg) return;
    // Still called after the end with endFlag set, so the stage keeps updating while an ending
    // routine plays; only the outcome check below stops.
    game->MainGameUpdate(endFlag);
    if (endFlag) return;
    const int result = game->ResultMigrationCheck();
    if (result == static_cast<int>(ResultType::GameOver)) {
        // Set before the routine starts, because the result check would otherwise start another
        // ending on the next frame.
        endFlag = true;
        StartRoutine(CrashProductionRoutine());
    } else if (result == static_cast<int>(ResultType::Clear)) {
        endFlag = true;
        StartRoutine(ClearFlowRoutine());
    }
}

// Only going to the background is handled; on return the game stays paused until it is resumed
// through the window or the back key.
void GameSceneManager::OnApplicationPause(bool paused) {
    if (paused && !_PauseFlg) PauseGame();
}

// True only after setup, before the end, on the main game screen and in the Draw or RunDraw phase;
// in any other phase a pause request is dropped.
bool GameSceneManager::CanPause() const {
    const GameFlowManager* flow = GameFlowManager::Instance();
    const MainGameManager* game = _MainGameManager.Get();
    if (!_InitEndFlg || endFlag || !game || !flow ||
        flow->CurrentGameScene() != GameFlowManager::eGameScene::MAIN_GAME)
        return false;
    return game->m_ePhase == MainGameManager::PHASE::Draw ||
           game->m_ePhase == MainGameManager::PHASE::RunDraw;
}

void GameSceneManager::PauseGame() {
    // A second pause would store the zero time scale as the one to restore, and resuming would
    // then leave the game frozen.
    if (_PauseFlg || !CanPause()) return;
    _PauseFlg = true;
    _PauseTimeScale = eng::Time::TimeScale();
    eng::Time::SetTimeScale(0.0f);
    if (AudioManager* audio = AudioManager::Instance()) audio->PauseAll(true);
    eng::PlayerPrefs::Save();
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    if (!windows) return;
    windows->WindowShow(Window::WindowSystem::eWindowListId::Popup_Pause, false);
    Window::WindowBase* top = windows->GetCurrentTopWindow();
    PauseWindowBase* window = top ? top->GetComponent<PauseWindowBase>() : nullptr;
    _PauseWindow = window;
    if (!window) return;
    // The callbacks hold a checked reference instead of a bare this, since the window keeps them
    // beyond this call.
    eng::Ref<GameSceneManager> self(this);
    window->SetWindowResumeFunc([self] {
        if (self) self->ResumeGame();
    });
    window->SetWindowRestartFunc([self] {
        if (self) self->RestartGame();
    });
    window->SetWindowTitleFunc([self] {
        if (self) self->BackToTitle();
    });
}

void GameSceneManager::ResumeGame() {
    // Does nothing when not paused, so callers such as RetryStage can call it without checking,
    // and RestartGame may reach it twice.
    if (!_PauseFlg) return;
    _PauseFlg = false;
    _PauseWindow.Reset();
    eng::Time::SetTimeScale(_PauseTimeScale);
    if (MainGameManager* game = _MainGameManager.Get()) game->ResumeSpeedAfterPause();
    if (AudioManager* audio = AudioManager::Instance()) audio->PauseAll(false);
}

void GameSceneManager::RestartGame() {
    ResumeGame();
    RetryStage();
}

void GameSceneManager::RetryStage() {
    if (!_InitEndFlg || !_MainGameManager) return;
    ResumeGame();
    // Ends a clear or crash routine still waiting; left running, it would later bring up the
    // results over the restarted stage.
    StopAllRoutines();
    if (CrashCaption* caption = _CrashCaption.Get()) caption->Hide();
    endFlag = false;
    // The results showed the banner; the stage plays without it, as after START.
    if (AdManager* ads = AdManager::Instance()) ads->DisableBanner();
    if (TitleSceneFlowManager* screens = _TitleSceneFlowManager.Get())
        screens->OnPushDispScreen(GameFlowManager::eGameScene::MAIN_GAME);
    _MainGameManager->Retry();
}

void GameSceneManager::BackToTitle() {
    // Comes first so that the time scale is restored and the sounds are released before they are
    // stopped and the scene changes.
    ResumeGame();
    // The held sounds would play on over the title.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopSe();
        audio->StopBgm();
    }
    if (GameFlowManager* flow = GameFlowManager::Instance())
        flow->ChangeScene(GameFlowManager::eGameScene::TITLE);
}

void GameSceneManager::StartGameFunc() {
    if (_MainGameManager) _MainGameManager->GameStart();
}

void GameSceneManager::Reset() {
    if (_InitEndFlg && !endFlag && _MainGameManager) _MainGameManager->Reset();
}

uint8_t GameSceneManager::GetScratchRandomRangeCnt() {
    return static_cast<uint8_t>(eng::Random::Range(int{MinScratchBreadth}, int{MaxScratchBreadth} + 1));
}

// Counts down by one per cleared stage and stops at 0 until a stage yields tickets, which draws a
// new count. For example, 3 becomes 2 with or without tickets, 0 without tickets stays 0, and 0
// with one ticket is redrawn.
int GameSceneManager::NextScratchCount(int current, int tickets) {
    if (tickets > 0 && current <= 0) return GetScratchRandomRangeCnt();
    return std::max(current - 1, 0);
}

eng::Routine GameSceneManager::ClearFlowRoutine() {
    eng::Time::SetTimeScale(1.0f);
    if (_MainGameManager) _MainGameManager->ClearFunc();
    co_await eng::WaitSeconds{0.5f};

    const int coins = _MainGameManager ? _MainGameManager->GetItemData(GameItemData::eItemType::Coin) : 0;
    const int tickets =
        _MainGameManager ? _MainGameManager->GetItemData(GameItemData::eItemType::Scratch) : 0;
    if (AudioManager* audio = AudioManager::Instance())
        audio->SetSe(AudioManager::SEList::decision24, 1.0f, 1);
    if (_MainGameManager) _MainGameManager->HideGameUI();

    const int countdown = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SHOWSCRATCHCNT);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SHOWSCRATCHCNT, NextScratchCount(countdown, tickets));
    const int held = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SCRATCHITEM);
    // Tickets beyond SCRATCH_ITEM_NUM are lost: one short of the limit plus 3 earned stores just
    // the limit.
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SCRATCHITEM,
                             std::min(held + tickets, int{ConstDefine::SCRATCH_ITEM_NUM}));

    HandOver(ResultManager::eGAMECLEAR_STATUS::eWIN, coins);
    co_await eng::NextFrame{};
}

// A loss hands over 0 coins and leaves the scratch countdown and the held tickets untouched.
eng::Routine GameSceneManager::CrashProductionRoutine() {
    eng::Time::SetTimeScale(1.0f);
    if (_MainGameManager) _MainGameManager->GameOverFunc();
    TrainManager* trains = _MainGameManager ? _MainGameManager->_TrainManager.Get() : nullptr;
    const CrashRecord* first = trains ? trains->_CrashLog.First() : nullptr;
    if (!first) {
        // Nothing logged why: the plain crash pause.
        co_await eng::WaitSeconds{2.0f};
    } else {
        // Copied, because the routine is suspended several times below and the log entry might not
        // outlive those waits.
        const CrashRecord crash = *first;
        trains->HighlightCrash(crash);
        // The glide back to the quarter view, then in to the spot.
        co_await eng::WaitSeconds{0.5f};
        if (CameraControl* camera = _MainGameManager ? _MainGameManager->_CameraControl.Get() : nullptr)
            camera->FocusOn(eng::Vector3(crash.position.x, 0.0f, crash.position.z), CrashFocusDistance, 0.6f);
        if (CrashCaption* caption = _CrashCaption.Get()) caption->Show(CrashLog::Caption(crash));
        eng::Log::Info("事故: " + CrashLog::Caption(crash));
        eng::Routine hold = CaptionHoldRoutine();
        co_await hold;
        if (CrashCaption* caption = _CrashCaption.Get()) caption->Hide();
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->StopSe();
    HandOver(ResultManager::eGAMECLEAR_STATUS::eLOSE, 0);
    co_await eng::NextFrame{};
}

// Holds the caption for at least CaptionMinSeconds and at most CaptionMaxSeconds. A tap during the
// minimum is remembered and ends the hold as soon as the minimum is reached. Unscaled time keeps
// both limits independent of the game's speed.
eng::Routine GameSceneManager::CaptionHoldRoutine() {
    const double shown = eng::Time::UnscaledTime();
    bool tapped = false;
    while (true) {
        if (InputManager::IsNewTouch()) tapped = true;
        const double held = eng::Time::UnscaledTime() - shown;
        if (held >= CaptionMaxSeconds || (tapped && held >= CaptionMinSeconds)) co_return;
        co_await eng::NextFrame{};
    }
}

// Without the screen switchboard neither the outcome nor the results screen is set; without a
// ResultManager the screen is still shown.
void GameSceneManager::HandOver(ResultManager::eGAMECLEAR_STATUS outcome, int coins) {
    TitleSceneFlowManager* screens = _TitleSceneFlowManager.Get();
    if (!screens) return;
    // The results read the outcome as soon as their screen is chosen, so it goes first.
    if (ResultManager* result = screens->getResultManager_()) result->ResultSetting(outcome, coins);
    screens->OnPushDispScreen(GameFlowManager::eGameScene::RESULT);
}
