/*
 * Runs the framing check on stage 1 at 720 by 1280, first as shipped and then with a callback that
 * moves a goal frame onto an anchor before the board is judged. The fixture points the
 * process-wide asset root at the repository's assets for each test and puts the old root back
 * afterwards.
 */
#include "src/stagekit/BoardFraming.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/AssetPaths.h"
#include "src/board/StageManager.h"
#include "src/drawing/DrawArea.h"
#include "src/game/MainGameManager.h"

namespace {

class BoardFramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = eng::AssetPaths::AssetRoot();
        // Three parent steps climb from tests/stagekit/BoardFramingTest.cpp through stagekit and
        // tests to the repository root.
        eng::AssetPaths::SetAssetRoot(
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets");
    }
    void TearDown() override { eng::AssetPaths::SetAssetRoot(previous_); }

    static bool Says(const std::vector<std::string>& problems, const std::string& text) {
        for (const std::string& p : problems) {
            if (p.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::filesystem::path previous_;
};

// Stage 1 as shipped is clear; its goal frame laid over the draw area's top anchor is
// named with the anchor it covers.
TEST_F(BoardFramingTest, AGoalFrameOnAnAnchorFails) {
    EXPECT_TRUE(BoardFraming::CheckStage(1, 720, 1280).empty());
    std::string anchorName;
    const std::vector<std::string> problems =
        BoardFraming::CheckStage(1, 720, 1280, [&](MainGameManager& game) {
            StageManager* board = game.m_cStageManager.Get();
            // A failed ASSERT in here leaves only the lambda; CheckStage still carries on and
            // returns.
            ASSERT_NE(board, nullptr);
            ASSERT_FALSE(board->_GoalObjArray.empty());
            auto* area = dynamic_cast<DrawArea*>(board->GetData(2, 2));
            ASSERT_NE(area, nullptr);
            for (const auto& anchor : area->m_cAnchorsData) {
                if (!anchor || !anchor->gameObject()->activeInHierarchy()) continue;
                eng::Transform* goal = board->_GoalObjArray[0]->transform();
                const eng::Vector3 at = anchor->Position();
                // Only x and z come from the anchor; the goal keeps its own height.
                goal->SetPosition(eng::Vector3(at.x, goal->position().y, at.z));
                anchorName = anchor->Name();
                break;
            }
        });
    // Still empty when no anchor was active. The text sought below would then end at "covers
    // anchor " and match whichever anchor was named.
    ASSERT_FALSE(anchorName.empty());
    EXPECT_TRUE(Says(problems, "Top: the goal frame goal_001 covers anchor " + anchorName))
        << ::testing::PrintToString(problems);
}

}  // namespace
