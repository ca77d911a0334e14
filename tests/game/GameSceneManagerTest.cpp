#include "src/game/GameSceneManager.h"

#include <tuple>

#include "tests/game/MainGameFixture.h"

namespace {

using game_test::MainGameTest;
using Phase = MainGameManager::PHASE;

TEST(GameSceneManagerCountdown, TicketsRestartTheCountdownOnlyOnceItHasRunOut) {
    eng::Engine engine;
    // (countdown, tickets) -> next; -1 stands for "a fresh 3..5".
    const std::tuple<int, int, int> table[] = {{0, 0, 0},  {4, 0, 3},   {2, 1, 1}, {1, 0, 0},
                                               {0, 2, -1}, {-3, 1, -1}, {-3, 0, 0}};
    for (const auto& [countdown, tickets, expected] : table) {
        const int next = GameSceneManager::NextScratchCount(countdown, tickets);
        if (expected < 0) {
            EXPECT_GE(next, 3) << countdown << "," << tickets;
            EXPECT_LE(next, 5) << countdown << "," << tickets;
        } else {
            EXPECT_EQ(next, expected) << countdown << "," << tickets;
        }
    }
    bool seen[6] = {};
    for (int i = 0; i < 200; ++i) seen[GameSceneManager::GetScratchRandomRangeCnt()] = true;
    EXPECT_TRUE(seen[3] && seen[4] && seen[5]);
    EXPECT_FALSE(seen[0] || seen[1] || seen[2]);
}

TEST_F(MainGameTest, TheFirstFrameCreatesTheCountdownWhenItIsMissing) {
    eng::PlayerPrefs::DeleteKey("SHOWSCRATCHCNT");
    Build();
    EXPECT_TRUE(objects.scene->_InitEndFlg);
    const int countdown = eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT", -1);
    EXPECT_GE(countdown, 3);
    EXPECT_LE(countdown, 5);
}

TEST_F(MainGameTest, AClearAddsTheTicketsUpToThreeAndHandsOver) {
    Build();
    StartStageAndSettle();
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 2);
    eng::PlayerPrefs::SetInt("SHOWSCRATCHCNT", 0);
    game->_TrainManager->_proRunTrainArray()[0]->_GetScratchNum = 2;
    DrawArea* area = FirstDrawArea();
    Drag(AnchorAt(*area, 1), AnchorAt(*area, -1));
    ASSERT_EQ(game->m_ePhase, Phase::RunDraw);
    for (int i = 0; i < 1200 && !objects.scene->endFlag; ++i) Step();
    ASSERT_TRUE(objects.scene->endFlag);
    EXPECT_EQ(game->ResultMigrationCheck(), 0);
    Step(40);  // the 0.5 s before the tally
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 3);
    const int countdown = eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT");
    EXPECT_GE(countdown, 3);
    EXPECT_LE(countdown, 5);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(MainGameTest, ResetIsRefusedBeforeSetUpAndOnceTheStageHasEnded) {
    objects = MainGameBuilder::Build();
    game = objects.game.Get();
    objects.scene->Reset();  // before the first frame: not set up yet
    EXPECT_EQ(game->m_ePhase, Phase::Setup);
    Step();
    StartStage();
    Step();
    game->m_ePhase = Phase::RunDraw;
    game->_CurrentSpdType = MainGameManager::eSpdType::Spd_2;
    game->_TrainManager->StartTrain();
    for (int i = 0; i < 900 && !objects.scene->endFlag; ++i) Step();
    ASSERT_TRUE(objects.scene->endFlag);  // the train ran into the empty draw area
    objects.scene->Reset();
    EXPECT_EQ(game->m_ePhase, Phase::RunDraw);
}

}  // namespace
