/*
 * Builds a field-item layout and a stage background from values in memory, each with a few entries
 * far away, then checks which children exist and what was logged. Both builders write to the same
 * log, so the warnings add up over the test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "src/board/FieldItemLayoutBuilder.h"
#include "src/board/StageBackgroundBuilder.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Vector3;

class FarOffPositionsTest : public test::EngineTest {};

// Items and scenery that stand kilometres off the board are left out with a warning
// that names the entry; everything near the board is built as written.
TEST_F(FarOffPositionsTest, ItemsAndSceneryOffTheBoardAreLeftOutWithAWarning) {
    const float inf = std::numeric_limits<float>::infinity();
    FieldItemLayoutBuilder::Layout layout;
    // The third coin stands about 1413 from the origin yet must be kept, so a straight-line limit
    // of 1000 would fail here.
    layout.coins = {{Vector3(0, 1, 0), true}, {Vector3(5000, 1, 0), true}, {Vector3(-999, 1, 999), true}};
    layout.scratch = {{Vector3(0, 1, inf), true}};
    eng::GameObject* items = FieldItemLayoutBuilder::Build("Stage01", layout);
    ASSERT_NE(items, nullptr);
    eng::Transform* coins = items->transform()->Find(FieldItemLayoutBuilder::CoinGroupName);
    eng::Transform* scratch = items->transform()->Find(FieldItemLayoutBuilder::ScratchGroupName);
    ASSERT_TRUE(coins && scratch);
    EXPECT_EQ(coins->childCount(), 2);
    // The group is still created when its single entry has been left out.
    EXPECT_EQ(scratch->childCount(), 0);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Warning, "FieldItemData/Stage01: coins[1] at (5000, 1, 0) lies far off"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "scratch[0] at (0, 1, inf)"));

    StageBackgroundBuilder::Background background;
    // Height counts too: goal_002 is far off along y alone.
    background.goals = {{"goal_001", Vector3(-5, 0, -37)}, {"goal_002", Vector3(0, -1e6f, 0)}};
    background.scenery = {{"tree", Vector3(20, 0, 20)}, {"rock", Vector3(1e9f, 0, 0)}};
    eng::GameObject* scene = StageBackgroundBuilder::Build("Stage01", background);
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->transform()->Find("goal_001"), nullptr);
    EXPECT_EQ(scene->transform()->Find("goal_002"), nullptr);
    // Scenery is named by its entry and its index in the list, so the rock would have been rock_1;
    // goals keep their own names.
    EXPECT_NE(scene->transform()->Find("tree_0"), nullptr);
    EXPECT_EQ(scene->transform()->Find("rock_1"), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "BackGround/Stage01: goals[1] \"goal_002\""));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "scenery[1] \"rock\""));
    // One coin, one scratch item, one goal and one piece of scenery; a higher count would mean
    // that a kept entry was warned about.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4);
}

}  // namespace
