#include "tests/e2e/TitlePlayKit.h"

namespace {

class TitleToResultTest : public e2e_test::TitlePlayTest {};
using Outcome = ResultManager::eGAMECLEAR_STATUS;
using Item = GameItemData::eItemType;

// Stage02 keeps one coin and one ticket on its train's route, and one draw area with
// the anchors L0, T0 and B0; the designed line is L0 to T0.
constexpr int kStage = 2;

TEST_F(TitleToResultTest, TheDesignedLinesClearTheStageAndHandTheCollectedCoinsToTheResults) {
    Boot(kStage);
    PressStart();
    const int countdown = eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT", -1);
    ASSERT_GE(countdown, 3);
    ASSERT_LE(countdown, 5);
    DrawSolution(kStage);
    ASSERT_EQ(Game()->m_ePhase, MainGameManager::PHASE::RunDraw);

    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 1200));
    EXPECT_EQ(Game()->ResultMigrationCheck(), 0);
    EXPECT_EQ(Game()->GetItemData(Item::Coin), 1);
    EXPECT_EQ(Game()->GetItemData(Item::Scratch), 1);
    ASSERT_NE(Results(), nullptr);
    EXPECT_EQ(Results()->WinLose_, Outcome::eWIN);
    EXPECT_EQ(Results()->GetCoin, 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT"), countdown - 1);
    EXPECT_FALSE(log.Contains("脱線しました。"));

    // The game no longer runs once the results have taken over.
    const MainGameManager::PHASE phase = Game()->m_ePhase;
    Step(60);
    EXPECT_EQ(Scene(), eGameScene::RESULT);
    EXPECT_EQ(Game()->m_ePhase, phase);
}

TEST_F(TitleToResultTest, AStraightLineWhereTheTrainNeedsACurveEndsInALossWithoutCoins) {
    Boot(kStage);
    PressStart();
    const int countdown = eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT", -1);
    DrawArea* area = AreaAt(2, 3);
    ASSERT_NE(area, nullptr);
    Stroke(*area, "Anchor_B0", "Anchor_T0");
    ASSERT_TRUE(area->IsConnect());
    ASSERT_EQ(Game()->m_ePhase, MainGameManager::PHASE::RunDraw);

    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 1200));
    EXPECT_EQ(Game()->ResultMigrationCheck(), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "脱線しました。"));
    ASSERT_NE(Results(), nullptr);
    EXPECT_EQ(Results()->WinLose_, Outcome::eLOSE);
    EXPECT_EQ(Results()->GetCoin, 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SHOWSCRATCHCNT"), countdown);
}

}  // namespace
