#include "src/game/GameSceneManager.h"

#include <algorithm>

#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/economy/ResultManager.h"
#include "src/game/MainGameManager.h"
#include "src/media/AudioManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/TitleSceneFlowManager.h"

void GameSceneManager::Start() {
    // The title scene's switchboard, when the scene has one and nobody wired it.
    if (!_TitleSceneFlowManager) _TitleSceneFlowManager = TitleSceneFlowManager::Find();
    InitAppStartSetting();
}

void GameSceneManager::InitAppStartSetting() {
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
    game->MainGameUpdate(endFlag);
    if (endFlag) return;
    const int result = game->ResultMigrationCheck();
    if (result == static_cast<int>(ResultType::GameOver)) {
        endFlag = true;
        StartRoutine(CrashProductionRoutine());
    } else if (result == static_cast<int>(ResultType::Clear)) {
        endFlag = true;
        StartRoutine(ClearFlowRoutine());
    }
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
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SCRATCHITEM,
                             std::min(held + tickets, int{ConstDefine::SCRATCH_ITEM_NUM}));

    HandOver(ResultManager::eGAMECLEAR_STATUS::eWIN, coins);
    co_await eng::NextFrame{};
}

eng::Routine GameSceneManager::CrashProductionRoutine() {
    eng::Time::SetTimeScale(1.0f);
    if (_MainGameManager) _MainGameManager->GameOverFunc();
    co_await eng::WaitSeconds{2.0f};
    if (AudioManager* audio = AudioManager::Instance()) audio->StopSe();
    HandOver(ResultManager::eGAMECLEAR_STATUS::eLOSE, 0);
    co_await eng::NextFrame{};
}

void GameSceneManager::HandOver(ResultManager::eGAMECLEAR_STATUS outcome, int coins) {
    TitleSceneFlowManager* screens = _TitleSceneFlowManager.Get();
    if (!screens) return;
    // The results read the outcome as soon as their screen is chosen, so it goes first.
    if (ResultManager* result = screens->getResultManager_()) result->ResultSetting(outcome, coins);
    screens->OnPushDispScreen(GameFlowManager::eGameScene::RESULT);
}
