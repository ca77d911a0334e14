#include "apps/railsketch/RunSummary.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "src/economy/GameManager.h"
#include "src/economy/ResultManager.h"
#include "src/game/MainGameManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/TitleSceneFlowManager.h"

namespace railsketch {

std::string HeadlessRunSummary() {
    const GameFlowManager* flow = GameFlowManager::Instance();
    const MainGameManager* game = MainGameManager::Instance();
    const TitleSceneFlowManager* screens = TitleSceneFlowManager::Find();
    const ResultManager* results = screens ? screens->getResultManager_() : nullptr;
    const int phase = game ? static_cast<int>(game->m_ePhase) : -1;
    const int result = game ? game->ResultMigrationCheck() : -1;
    // The results screen's own figures while it is up; after it has reloaded the title,
    // those of the last stage played, so a script can tell a clear from a loss.
    const GameManager* record = GameManager::Instance();
    int outcome = results ? static_cast<int>(results->WinLose_) : -1;
    int coins = results ? results->GetCoin : 0;
    if (outcome < 0 && record) {
        outcome = record->LastStageOutcome;
        coins = record->LastStageCoins;
    }
    const int tickets = game ? game->GetItemData(GameItemData::eItemType::Scratch) : 0;
    char line[200];
    std::snprintf(
        line, sizeof line, "frames=%lld scene=%s phase=%d result=%d outcome=%d coins=%d tickets=%d",
        static_cast<long long>(eng::Time::FrameCount()),
        GameFlowManager::eGameSceneName(flow ? flow->CurrentGameScene() : GameFlowManager::eGameScene::NONE)
            .c_str(),
        phase, result, outcome, coins, tickets);
    return line;
}

}  // namespace railsketch
