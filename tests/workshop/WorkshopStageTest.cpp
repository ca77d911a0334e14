/*
 * Drives the stage editor through the actions a builder has: painting and turning tiles, placing
 * starts, goals and items, then proving the board, sharing it as a code and opening that code
 * again. The fixture loads the shared tile catalogue from the repository's assets, and three of
 * its tests begin with the same solvable one-train column and alter it. Order matters in them:
 * Share refuses until Prove has succeeded on the board as it stands, and a later edit drops the
 * proof. The last test works without the fixture and covers the list of saved stages kept in a
 * key-value store.
 */
#include "src/workshop/WorkshopStage.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "src/workshop/MyStages.h"
#include "tests/support/StageFixture.h"

namespace {

std::filesystem::path Assets() { return test::RepoRoot() / "assets"; }

// Cells are given as {column, row} with row 0 at the top. GoogleTest makes a new fixture object
// for each test, but the catalogue, asset root and log setting are process-wide, so SetUp puts
// them in a known state each time.
class WorkshopStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEchoToStderr(false);
        eng::AssetPaths::SetAssetRoot(Assets());
        // Reset after the asset root is set, so that the catalogue fetched on the next line does
        // not come from a root some earlier test used. If that fetch fails, the fatal assertion
        // keeps the test body from running.
        TileCatalogue::ResetShared();
        ASSERT_NE(TileCatalogue::Shared(), nullptr);
    }
    // The echo setting outlives the fixture, so it is turned back on for other tests in the same
    // program.
    void TearDown() override { eng::Log::SetEchoToStderr(true); }

    // Looks tiles up by name so that the tests do not depend on the catalogue's order.
    static int Tile(const char* name) { return TileCatalogue::Shared()->IndexOf(name); }

    // A column of straights from a start at the top to a goal, with a one-line draw area
    // on the way and a coin past it: built tap by tap.
    WorkshopStage OneTrainColumn() {
        std::string error;
        std::optional<WorkshopStage> stage = WorkshopStage::NewBoard(5, 6, error);
        EXPECT_TRUE(stage) << error;
        // Row 2 is skipped here and in the turning loop below; the draw area goes there.
        for (int row : {0, 1, 3, 4, 5}) EXPECT_TRUE(stage->Paint({2, row}, Tile("Panel_LR"), error)) << error;
        // Laid across, turned upright with a tap each.
        for (int row : {0, 1, 3, 4, 5}) EXPECT_TRUE(stage->Turn({2, row}));
        EXPECT_TRUE(stage->Paint({2, 2}, Tile("Draw_1x1_1Line"), error)) << error;
        // Train 1 is blue (青) and sets off downwards (下), along the column towards the goal in row
        // 4.
        EXPECT_TRUE(stage->PlaceStart({2, 0}, 1, "青", "下", error)) << error;
        EXPECT_TRUE(stage->PlaceGoal({2, 4}, 1, error)) << error;
        EXPECT_TRUE(stage->ToggleCoin({2, 3}));
        return *stage;
    }

    // Built with the fixture object, before SetUp has set the asset root, so it is handed the
    // asset folder directly.
    ShareCode::Verifier verifier{Assets()};
};

// Built through the workshop's actions, proven, shared, and opened again from its code:
// the code's lines clear it when played.
TEST_F(WorkshopStageTest, ABuiltStageIsProvenSharedAndOpensFromItsCode) {
    WorkshopStage stage = OneTrainColumn();
    EXPECT_TRUE(stage.Problems(verifier).empty());
    std::string error;
    // A board without problems is still not shareable; the refusal has to point the player to the
    // proving step.
    EXPECT_FALSE(stage.Share(error));
    EXPECT_NE(error.find("PROVE"), std::string::npos);

    const WorkshopStage::Proof proof = stage.Prove(verifier, 10.0);
    ASSERT_TRUE(proof.solvable);
    EXPECT_NE(proof.gradeLine.find("collisions="), std::string::npos) << proof.gradeLine;
    EXPECT_NE(proof.gradeLine.find("traps="), std::string::npos) << proof.gradeLine;
    EXPECT_NE(proof.gradeLine.find("score="), std::string::npos) << proof.gradeLine;
    EXPECT_TRUE(stage.Shareable());
    ASSERT_FALSE(stage.Stage().solution.empty());

    const std::optional<std::string> code = stage.Share(error);
    ASSERT_TRUE(code) << error;
    // Opening needs only the assets and the code, so the comparisons below show what the code
    // itself carries: tiles, attributes, items and the train's colour.
    const std::optional<ShareCode::Stage> opened = ShareCode::Open(Assets(), *code, error);
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(opened->map.MapData, stage.Stage().map.MapData);
    EXPECT_EQ(opened->map.AttributeData, stage.Stage().map.AttributeData);
    EXPECT_EQ(opened->items.coins.size(), 1u);
    EXPECT_EQ(opened->row.TrainColor_01, "青");

    // Any change forgets the proof.
    EXPECT_TRUE(stage.ToggleTicket({2, 1}));
    // The ticket changes no track, yet the proof is gone: items count as changes just as tiles do.
    EXPECT_FALSE(stage.Proven());
    EXPECT_FALSE(stage.Share(error));
}

TEST_F(WorkshopStageTest, ProblemsStandAtTheirTilesWhileBuilding) {
    WorkshopStage stage = OneTrainColumn();
    // A second train whose start and goal stand on blank cells.
    std::string error;
    // Column 0 is empty in the base board. Placing a start or goal there succeeds; the fault is
    // reported by Problems, so a builder may place things in whichever order suits.
    ASSERT_TRUE(stage.PlaceStart({0, 5}, 2, "赤", "上", error));
    ASSERT_TRUE(stage.PlaceGoal({0, 0}, 2, error));
    const std::vector<WorkshopStage::Problem> problems = stage.Problems(verifier);
    ASSERT_FALSE(problems.empty());
    bool atTheStart = false;
    // A problem need not belong to a cell, hence the test of the optional before it is read. One
    // match is enough, whatever the order or number of problems.
    for (const auto& p : problems) atTheStart = atTheStart || (p.cell && *p.cell == Vector2Int(0, 5));
    std::string all;
    for (const auto& p : problems) all += p.text + "\n";
    EXPECT_TRUE(atTheStart) << all;
}

TEST_F(WorkshopStageTest, AStageWithAnIdleLineClearCannotBeShared) {
    WorkshopStage stage = OneTrainColumn();
    std::string error;
    // A two-line area where the straight across leads to track either side: the train
    // needs only the line down.
    ASSERT_TRUE(stage.Paint({2, 2}, Tile("Draw_1x1_1Line"), error));
    ASSERT_TRUE(stage.Turn({2, 2}));  // to Draw_1x1_2Line
    // These two are not turned, so they still lie across and meet the draw area from the left and
    // the right.
    ASSERT_TRUE(stage.Paint({1, 2}, Tile("Panel_LR"), error));
    ASSERT_TRUE(stage.Paint({3, 2}, Tile("Panel_LR"), error));
    const WorkshopStage::Proof proof = stage.Prove(verifier, 10.0);
    ASSERT_TRUE(proof.solvable);
    // The stage can be solved, but it can also be cleared with a line drawn that no train uses.
    // Solvable alone is therefore not enough for sharing.
    EXPECT_GT(proof.idleClears, 0);
    EXPECT_FALSE(stage.Shareable());
    EXPECT_FALSE(stage.Share(error));
    EXPECT_NE(error.find("no train runs on"), std::string::npos) << error;
}

TEST_F(WorkshopStageTest, TilesAreLaidTurnedMovedAndErasedWhole) {
    std::string error;
    std::optional<WorkshopStage> stage = WorkshopStage::NewBoard(6, 6, error);
    ASSERT_TRUE(stage);
    ASSERT_TRUE(stage->Paint({1, 1}, Tile("Large_RT"), error));
    // Any covered cell leads back to the cell the tile was placed at. The large tile covers {1,1}
    // to {2,2}, which is also why {5,5} on a 6 by 6 board is refused below.
    EXPECT_EQ(stage->PlacingCell({2, 2}), Vector2Int(1, 1));
    EXPECT_FALSE(stage->Paint({5, 5}, Tile("Large_RT"), error));  // off the board's edge
    EXPECT_TRUE(stage->Turn({2, 1}));
    // Tiles are stored row by row, so {1,1} on a board 6 wide is index 7. The tap was on {2,1},
    // but the whole tile turned and kept its placing cell.
    EXPECT_EQ(stage->Stage().map.MapData[1 * 6 + 1], Tile("Large_RB"));
    // A straight laid over part of it takes the whole large tile away.
    ASSERT_TRUE(stage->Paint({2, 2}, Tile("Panel_TB"), error));
    EXPECT_FALSE(stage->PlacingCell({1, 1}));
    EXPECT_EQ(stage->PlacingCell({2, 2}), Vector2Int(2, 2));
    ASSERT_TRUE(stage->Paint({0, 0}, Tile("Draw_2x2_2Line"), error));
    EXPECT_EQ(stage->Stage().map.DrawAreaAnchor.size(), 1u);
    EXPECT_EQ(stage->Stage().map.DrawAreaAnchor[0].m_cAnchorL.size(), 2u);
    // The target becomes the new placing cell. The area is picked up by its far corner {1,1}, yet
    // ends up at {3,3}, not at {2,2} as it would if the grip were kept.
    ASSERT_TRUE(stage->Move({1, 1}, {3, 3}, error));
    EXPECT_EQ(stage->PlacingCell({4, 4}), Vector2Int(3, 3));
    EXPECT_FALSE(stage->PlacingCell({0, 0}));
    // Erasing through a cell other than the placing cell removes the whole area, and its anchor
    // entry with it.
    EXPECT_TRUE(stage->Erase({4, 3}));
    EXPECT_TRUE(stage->Stage().map.DrawAreaAnchor.empty());
    // One board too narrow, one with a side of 33, and one of 272 cells.
    for (auto [w, h] : {std::pair{1, 6}, {33, 2}, {17, 16}})
        EXPECT_FALSE(WorkshopStage::NewBoard(w, h, error)) << w;
}

TEST(MyStagesTest, KeepsNamedStagesWithTheirProofUpToAHundred) {
    eng::KeyValueStore store;
    MyStages mine(store);
    std::string error;
    // Copied out of a temporary board that is gone after this statement.
    const ShareCode::Stage stage = WorkshopStage::NewBoard(5, 6, error)->Stage();
    ASSERT_TRUE(mine.Save("Loop one", stage, true, error)) << error;
    ASSERT_TRUE(mine.Save("Two", stage, false, error)) << error;
    // Save writes through: nothing is left for the caller to commit.
    EXPECT_FALSE(store.HasUnsavedChanges());
    ASSERT_TRUE(mine.Save("Loop one", stage, false, error));  // same name: replaced
    std::vector<MyStages::Entry> list = mine.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Loop one");
    // Replacing keeps the entry's place in the list but takes over the new proof flag, so an
    // unproven version does not inherit the old proof.
    EXPECT_FALSE(list[0].proven);
    EXPECT_EQ(list[1].stage.map.MapWidth, 5);
    EXPECT_FALSE(mine.Save("", stage, false, error));
    EXPECT_FALSE(mine.Save(std::string(25, 'x'), stage, false, error));
    // Two entries exist already, so counting from 2 fills the list exactly to its limit with S2 to
    // S99.
    for (int i = 2; i < MyStages::MaxStages; ++i) {
        std::string name(1, 'S');
        name += std::to_string(i);
        ASSERT_TRUE(mine.Save(name, stage, false, error));
    }
    EXPECT_FALSE(mine.Save("one too many", stage, false, error));
    EXPECT_NE(error.find("100"), std::string::npos);
    EXPECT_TRUE(mine.Remove("Two"));
    EXPECT_EQ(mine.List().size(), 99u);
    // "Two" was the second of a hundred entries. With 99 left, no name may remain stored under
    // number 100.
    EXPECT_FALSE(store.HasKey("WORKSHOP_NAME_100"));
}

}  // namespace
