/*
 * Tests what happens between a stage ending and the results screen: the wait, the ticket tally,
 * the scratch countdown and the switch of scene. GameSceneFlowTest builds the game beside a
 * TitleSceneFlowManager and results screen, then ends the stage by setting flags on the train. The
 * MainGameTest cases build the game without them, and two let the train run its course. Ticket
 * count and countdown live in PlayerPrefs, so tests write them before the stage ends and read them
 * back after stepping enough frames.
 */
#include "src/game/GameSceneManager.h"

#include <tuple>

#include "src/content/ResultScreenBuilder.h"
#include "src/economy/ResultManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "tests/game/MainGameFixture.h"

namespace {

using game_test::MainGameTest;
using Phase = MainGameManager::PHASE;
using Outcome = ResultManager::eGAMECLEAR_STATUS;
using eGameScene = GameFlowManager::eGameScene;

// The main game beside the switchboard and the results screen, started on Stage01; the
// end of the stage is brought about by setting the trains' flags.
class GameSceneFlowTest : public MainGameTest {
protected:
    void SetUp() override {
        MainGameTest::SetUp();
        screens = eng::GameObject::Create(std::string(TitleSceneFlowManager::ObjectName))
                      ->AddComponent<TitleSceneFlowManager>();
        const ResultScreenBuilder::Objects built = ResultScreenBuilder::Build(screens);
        results = built.result;
        resultScreen = built.screen;
        Build();  // the game scene flow finds the switchboard on its first frame
        ASSERT_EQ(objects.scene->_TitleSceneFlowManager.Get(), screens);
        // Registered after Build(), which makes the screen; the clear test later expects it to be
        // switched off when the results open.
        screens->_ScreenInfoList.push_back({objects.screen, eGameScene::MAIN_GAME});
        StartStage();
        Step();
    }
    RunTrainData* Set() const { return game->_TrainManager->_proRunTrainArray().at(0).Get(); }

    TitleSceneFlowManager* screens = nullptr;
    ResultManager* results = nullptr;
    eng::GameObject* resultScreen = nullptr;
};

// Tickets are added up to a limit of 3, so 2 held and 2 won give 3. A countdown above zero drops
// by one whatever was won, so 1 with a ticket goes to 0. At zero a ticket starts a fresh one, and
// without a ticket it stays at zero.
struct TallyCase {
    int held, tickets, countdown;
    int wantHeld, wantCountdown;  // -1: a fresh 3..5
};

class ClearTallyTest : public GameSceneFlowTest, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(ClearTallyTest, HalfASecondAfterTheClearTheTicketsAreCountedAndTheResultsShow) {
    const TallyCase c = GetParam();
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", c.held);
    eng::PlayerPrefs::SetInt("SHOWSCRATCHCNT", c.countdown);
    Set()->_GetScratchNum = static_cast<uint8_t>(c.tickets);
    Set()->_GetCoinNum = 2;
    Set()->_GoalArrivalFlag = true;
    Step();
    ASSERT_TRUE(objects.scene->endFlag);

    // Still inside the wait: neither the stored values nor the screen may have changed yet.
    Step(20);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), c.held);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT"), c.countdown);
    EXPECT_EQ(results->WinLose_, Outcome::NONE);
    EXPECT_EQ(flow->CurrentGameScene(), eGameScene::MAIN_GAME);

    Step(20);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), c.wantHeld);
    const int countdown = eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT");
    if (c.wantCountdown < 0) {
        EXPECT_GE(countdown, 3);
        EXPECT_LE(countdown, 5);
    } else {
        EXPECT_EQ(countdown, c.wantCountdown);
    }
    EXPECT_EQ(results->WinLose_, Outcome::eWIN);
    EXPECT_EQ(results->GetCoin, 2);
    EXPECT_EQ(flow->CurrentGameScene(), eGameScene::RESULT);
    EXPECT_TRUE(resultScreen->activeSelf());
    EXPECT_FALSE(objects.screen->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tally, ClearTallyTest,
                         ::testing::Values(TallyCase{2, 2, 0, 3, -1}, TallyCase{0, 0, 0, 0, 0},
                                           TallyCase{0, 0, 4, 0, 3}, TallyCase{1, 1, 2, 2, 1},
                                           TallyCase{3, 1, 0, 3, -1}, TallyCase{0, 1, 1, 1, 0}));

TEST_F(GameSceneFlowTest, ACrashHandsOverALossWithoutCoinsAndIgnoresReset) {
    DrawStraightLine();
    ASSERT_EQ(game->m_ePhase, Phase::RunDraw);
    objects.scene->Reset();  // still running: another attempt
    EXPECT_EQ(game->m_ePhase, Phase::Draw);
    EXPECT_FALSE(FirstDrawArea()->IsConnect());
    Step(10);
    DrawStraightLine();
    ASSERT_EQ(game->m_ePhase, Phase::RunDraw);

    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 1);
    eng::PlayerPrefs::SetInt("SHOWSCRATCHCNT", 0);
    // Coins and a ticket are put in the set so that the zero coins and unchanged ticket count
    // below show a loss discards them.
    Set()->_GetCoinNum = 3;
    Set()->_GetScratchNum = 1;
    Lead()->_GameOverFlag = true;
    Step();
    ASSERT_TRUE(objects.scene->endFlag);
    // Reset is tried on all 110 frames of the wait; had one gone through, the phase would be back
    // at Draw and the line gone.
    for (int i = 0; i < 110; ++i) {
        objects.scene->Reset();
        Step();
    }
    EXPECT_EQ(game->m_ePhase, Phase::RunDraw);
    EXPECT_TRUE(FirstDrawArea()->IsConnect());
    EXPECT_EQ(results->WinLose_, Outcome::NONE) << "the loss shows after 2 s";

    Step(20);
    EXPECT_EQ(results->WinLose_, Outcome::eLOSE);
    EXPECT_EQ(results->GetCoin, 0);
    EXPECT_EQ(flow->CurrentGameScene(), eGameScene::RESULT);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT"), 0);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(GameSceneFlowTest, AClearAndACrashInOneFrameCountAsAClear) {
    Set()->_GetCoinNum = 1;
    Set()->_GoalArrivalFlag = true;
    Lead()->_GameOverFlag = true;
    Step(150);  // past both sequences' waits
    // A loss handed over afterwards would replace the win and set the coins to 0, as in the crash
    // test.
    EXPECT_EQ(results->WinLose_, Outcome::eWIN);
    EXPECT_EQ(results->GetCoin, 1);
    EXPECT_EQ(flow->CurrentGameScene(), eGameScene::RESULT);
}

TEST_F(GameSceneFlowTest, WithoutAResultsScreenTheSwitchStillHappens) {
    screens->_ResultManager = nullptr;
    Set()->_GoalArrivalFlag = true;
    Step(40);
    EXPECT_EQ(flow->CurrentGameScene(), eGameScene::RESULT);
    EXPECT_EQ(results->WinLose_, Outcome::NONE);
}

TEST(GameSceneManagerCountdown, TicketsRestartTheCountdownOnlyOnceItHasRunOut) {
    eng::Engine engine;
    // (countdown, tickets) -> next; -1 stands for "a fresh 3..5".
    const std::tuple<int, int, int> table[] = {{0, 0, 0},  {4, 0, 3},   {2, 1, 1}, {1, 0, 0},
                                               {0, 2, -1}, {-3, 1, -1}, {-3, 0, 0}};
    // Values below zero count as run out: -3 gives 0 without tickets and a fresh countdown with
    // one.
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
    // With 200 draws a fair pick among three values practically cannot miss one, so this covers
    // both ends of the range.
    for (int i = 0; i < 200; ++i) seen[GameSceneManager::GetScratchRandomRangeCnt()] = true;
    EXPECT_TRUE(seen[3] && seen[4] && seen[5]);
    EXPECT_FALSE(seen[0] || seen[1] || seen[2]);
}

TEST_F(MainGameTest, TheFirstFrameCreatesTheCountdownWhenItIsMissing) {
    eng::PlayerPrefs::DeleteKey("SHOWSCRATCHCNT");
    Build();
    EXPECT_TRUE(objects.scene->_InitEndFlg);
    // The default of -1 tells a missing key from a stored 0.
    const int countdown = eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT", -1);
    EXPECT_GE(countdown, 3);
    EXPECT_LE(countdown, 5);
}

TEST_F(MainGameTest, AStoredCountdownSurvivesTheFirstFrame) {
    // Zero is a valid stored state, a countdown that has run out, and must not be taken for a
    // missing one.
    eng::PlayerPrefs::SetInt("SHOWSCRATCHCNT", 0);
    Build();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT", -1), 0);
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
    // The train drives to the goal by itself here; the cap of 1200 frames keeps a stuck run from
    // looping forever.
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
    // Calls the builder directly because the fixture's Build() also runs the first frame, which
    // would finish the set-up.
    objects = MainGameBuilder::Build();
    game = objects.game.Get();
    objects.scene->Reset();  // before the first frame: not set up yet
    EXPECT_EQ(game->m_ePhase, Phase::Setup);
    Step();
    StartStage();
    Step();
    // Forces the run with the draw area still empty, so the stage ends in a crash rather than a
    // clear.
    game->m_ePhase = Phase::RunDraw;
    game->_CurrentSpdType = MainGameManager::eSpdType::Spd_2;
    game->_TrainManager->StartTrain();
    for (int i = 0; i < 900 && !objects.scene->endFlag; ++i) Step();
    ASSERT_TRUE(objects.scene->endFlag);  // the train ran into the empty draw area
    objects.scene->Reset();
    // During a run Reset goes back to Draw, so an unchanged phase shows the call was refused.
    EXPECT_EQ(game->m_ePhase, Phase::RunDraw);
}

}  // namespace
