/*
 * Builds boards from small maps written by the tests and checks what StageManager makes of them:
 * tile positions, cells covered by large tiles, the step to the next tile, starts and goals, goal
 * markers and items. Most tests go through BuildStage; those that need a broken stage or several
 * stages write the table and maps themselves and then call InitSetting. Map vectors are indexed
 * [row][column], GetData takes column and row, and start and goal positions hold row and column,
 * so the order of the numbers matters everywhere.
 */
#include "src/board/StageManager.h"

#include "tests/board/BoardTestKit.h"

namespace {

using board_test::BoardTest;
using board_test::StageRow;
using eng::LogLevel;
using eng::Vector3;
namespace T = board_test;

// Compares each axis on its own, so a failure names the axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(BoardTest, TilesStandAtTheirLocalPositions) {
    // With 8 columns x starts at -40 and grows by 10 a column, so column 7 stands at 30. With 12
    // rows z starts at 6 and falls by 10 a row, so row 11 stands at 6 - 110 = -104.
    BuildStage(MapText(Filled(8, 12, T::TB)));
    ASSERT_EQ(board->MapWidth(), 8);
    ASSERT_EQ(board->MapHeight(), 12);
    const PanelData* first = board->GetData(0, 0);
    const PanelData* last = board->GetData(7, 11);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // z uses half the row count, not half the board's depth.
    ExpectNear(first->transform()->localPosition(), Vector3(-40, 0, 6));
    ExpectNear(last->transform()->localPosition(), Vector3(30, 0, -104));
    EXPECT_EQ(last->PanelPos, Vector2Int(7, 11));
    EXPECT_EQ(last->transform()->parent(), board->m_cPanelParent.Get());
    EXPECT_TRUE(board->IsAllPanelInitSettingEnd());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(BoardTest, TilesTakeTheStageTileMaterial) {
    BuildStage(MapText(Filled(5, 6, T::TB)), StageRow{"Stage01", "白"});
    const PanelData* tile = board->GetData(1, 1);
    ASSERT_NE(tile->_PanelBreed._MeshRen.Get(), nullptr);
    // White is entry 2 of the tile materials.
    EXPECT_EQ(tile->_PanelBreed._MeshRen->sharedMaterial(), config->_PanelMatArray[2]);
}

// A 2x2 curve joining the top of its placing cell to the right of its far cell.
std::vector<std::vector<int>> WithLargeCurve() {
    auto tiles = BoardTest::Filled(6, 7, T::TB);
    // Only the placing cell, column 2, row 3, carries the tile's number. The other three cells are
    // marked as covered so that no tile of their own is placed there.
    tiles[3][2] = T::LargeRT;
    tiles[3][3] = tiles[4][2] = tiles[4][3] = T::Covered;
    return tiles;
}

TEST_F(BoardTest, ALargeTileStandsInEveryCellItCovers) {
    BuildStage(MapText(WithLargeCurve()));
    PanelData* large = board->GetData(2, 3);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->gameObject()->name(), "Large_RT");
    EXPECT_EQ(large->PanelPos, Vector2Int(2, 3));
    // The same object is expected in all four cells, not a copy per cell, while PanelPos stays the
    // placing cell.
    EXPECT_EQ(board->GetData(3, 3), large);
    EXPECT_EQ(board->GetData(2, 4), large);
    EXPECT_EQ(board->GetData(3, 4), large);
    EXPECT_NE(board->GetData(4, 4), large);
    // The covered cells only warn, as their numbers name no template.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "プレハブの範囲外の為除外: panelNo.-1"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The end point is local to the placing cell's centre, so it may lie several cells away on a large
// tile.
struct LargeExit {
    int tile, size;
    Vector3 end;           // local point where the track leaves
    Vector2Int nextCell;   // the tile is placed at column 2, row 3
};

class LargeExitTest : public BoardTest, public ::testing::WithParamInterface<LargeExit> {};

// The next cell must be counted from the cell the track leaves through. Counting from the placing
// cell would land inside the large tile or beside the right neighbour.
TEST_P(LargeExitTest, LeavingALargeTileStepsFromItsExitCell) {
    const LargeExit& c = GetParam();
    auto tiles = Filled(8, 9, T::TB);
    for (int r = 0; r < c.size; ++r)
        for (int k = 0; k < c.size; ++k) tiles[3 + r][2 + k] = T::Covered;
    // Overwrites the covered mark that the loop has put on the placing cell.
    tiles[3][2] = c.tile;
    BuildStage(MapText(tiles));
    PanelData* large = board->GetData(2, 3);
    ASSERT_EQ(large->PanelPos, Vector2Int(2, 3));
    EXPECT_EQ(board->GetNextData(WorldOf(large, c.end), large), board->GetData(c.nextCell.x, c.nextCell.y))
        << large->gameObject()->name() << " at (" << c.end.x << ", " << c.end.z << ")";
}

// Cells are 10 units wide, with edges 5 from their centre. Sweep4LB ends at (30, -35): three
// columns east and three rows south, plus 5 to the south edge. The exit cell is therefore column
// 5, row 6, and the next one column 5, row 7.
INSTANTIATE_TEST_SUITE_P(
    Tiles, LargeExitTest,
    ::testing::Values(
        // East through the south-east cell (offset 1, 1); north through the placing cell.
        LargeExit{T::LargeRT, 2, Vector3(15, 0, -10), {4, 4}}, LargeExit{T::LargeRT, 2, Vector3(0, 0, 5), {2, 2}},
        LargeExit{T::Loop3, 3, Vector3(-5, 0, 0), {1, 3}}, LargeExit{T::Loop3, 3, Vector3(0, 0, 5), {2, 2}},
        LargeExit{T::Loop3NE, 3, Vector3(25, 0, 0), {5, 3}}, LargeExit{T::Loop3NE, 3, Vector3(20, 0, 5), {4, 2}},
        LargeExit{T::Loop3SE, 3, Vector3(25, 0, -20), {5, 5}}, LargeExit{T::Loop3SE, 3, Vector3(20, 0, -25), {4, 6}},
        LargeExit{T::Loop3SW, 3, Vector3(0, 0, -25), {2, 6}}, LargeExit{T::Loop3SW, 3, Vector3(-5, 0, -20), {1, 5}},
        LargeExit{T::Sweep4RT, 4, Vector3(35, 0, -30), {6, 6}}, LargeExit{T::Sweep4RT, 4, Vector3(0, 0, 5), {2, 2}},
        LargeExit{T::Sweep4RB, 4, Vector3(35, 0, 0), {6, 3}}, LargeExit{T::Sweep4RB, 4, Vector3(0, 0, -35), {2, 7}},
        LargeExit{T::Sweep4LT, 4, Vector3(-5, 0, -30), {1, 6}}, LargeExit{T::Sweep4LT, 4, Vector3(30, 0, 5), {5, 2}},
        LargeExit{T::Sweep4LB, 4, Vector3(-5, 0, 0), {1, 3}}, LargeExit{T::Sweep4LB, 4, Vector3(30, 0, -35), {5, 7}}));

// Column 7 is the last of 8 and row 0 the first, so stepping further east or north gives null,
// while the opposite step finds a neighbour. The corner's step south works although its straight
// runs east to west.
TEST_F(BoardTest, NoNextTileOffTheBoard) {
    BuildStage(MapText(Filled(8, 6, T::LR)));
    PanelData* edge = board->GetData(7, 2);
    EXPECT_EQ(board->GetNextData(WorldOf(edge, Vector3(5, 0, 0)), edge), nullptr);
    EXPECT_EQ(board->GetNextData(WorldOf(edge, Vector3(-5, 0, 0)), edge), board->GetData(6, 2));
    PanelData* corner = board->GetData(0, 0);
    EXPECT_EQ(board->GetNextData(WorldOf(corner, Vector3(0, 0, 5)), corner), nullptr);
    EXPECT_EQ(board->GetNextData(WorldOf(corner, Vector3(0, 0, -5)), corner), board->GetData(0, 1));
}

TEST_F(BoardTest, ABlankNextTileIsReturnedWithAWarning) {
    auto tiles = Filled(5, 6, T::TB);
    tiles[1][2] = T::Blank;
    BuildStage(MapText(tiles));
    PanelData* tile = board->GetData(2, 2);
    // Cleared so that the warning below can only come from the look-up.
    log.Clear();
    PanelData* next = board->GetNextData(WorldOf(tile, Vector3(0, 0, 5)), tile);
    // The blank tile itself is handed back, so a caller can tell running onto a blank from running
    // off the board, which gives null.
    ASSERT_EQ(next, board->GetData(2, 1));
    EXPECT_EQ(next->gameObject()->name(), "Panel_Brank");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Panel_Brank"));
}

// An empty "stored" leaves STAGE_NUM out of the store altogether, which is not the same as storing
// 0.
struct StageChoice {
    const char* label;
    std::optional<int> stored;
    const char* expected;
};

class StageChoiceTest : public BoardTest, public ::testing::WithParamInterface<StageChoice> {};

TEST_P(StageChoiceTest, StageNumberIsClampedToTheTable) {
    WriteTable({StageRow{"Stage01"}, StageRow{"Stage02"}, StageRow{"Stage03"}});
    // Every map has a width of its own, 5, 6 and 7, so the width shows which one was really
    // loaded.
    for (int n = 1; n <= 3; ++n) WriteStage("Stage0" + std::to_string(n), MapText(Filled(4 + n, 6, T::TB)));
    if (GetParam().stored) eng::PlayerPrefs::SetInt("STAGE_NUM", *GetParam().stored);
    MakeBoard()->InitSetting();
    EXPECT_EQ(board->PlayStageName, GetParam().expected);
    // Index 6 is the last digit of a name such as "Stage02", which gives a width of 4 + 2 = 6.
    EXPECT_EQ(board->MapWidth(), 4 + (GetParam().expected[6] - '0'));
    ASSERT_TRUE(config->_CurrentStageDataConfig);
    EXPECT_EQ(config->_CurrentStageDataConfig->StageName, GetParam().expected);
}

// Everything below 1 plays the first stage and everything above the last row plays the last: 0 and
// -5 give Stage01, 40 gives Stage03.
INSTANTIATE_TEST_SUITE_P(
    Values, StageChoiceTest,
    ::testing::Values(StageChoice{"Absent", std::nullopt, "Stage01"}, StageChoice{"Zero", 0, "Stage01"},
                      StageChoice{"Negative", -5, "Stage01"}, StageChoice{"Second", 2, "Stage02"},
                      StageChoice{"Last", 3, "Stage03"}, StageChoice{"BeyondTheTable", 40, "Stage03"}),
    [](const auto& info) { return std::string(info.param.label); });

// Short numbers are padded and longer ones are not cut.
TEST(StageName, HasAtLeastTwoDigits) {
    EXPECT_EQ(StageManager::StageName(7), "Stage07");
    EXPECT_EQ(StageManager::StageName(10), "Stage10");
    EXPECT_EQ(StageManager::StageName(123), "Stage123");
}

TEST_F(BoardTest, StartsAndGoalsAreRowColumnPairsSortedByTrain) {
    auto attributes = Filled(6, 8, 0);
    attributes[1][4] = 2;  // train 2 starts, found first
    attributes[5][2] = 1;  // train 1 starts at row 5, column 2
    attributes[3][0] = 2;  // train 2 again
    attributes[0][0] = 6;  // goal of train 2
    attributes[7][5] = 5;  // goal of train 1
    attributes[6][1] = 9;  // not an attribute
    BuildStage(MapText(Filled(6, 8, T::TB), attributes));
    const auto& starts = board->_AttributeData->_StartPosList;
    // The unknown attribute 9 adds no entry, so only the three start cells remain.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0]._TrainType, 0);
    EXPECT_EQ(starts[0].vPos, Vector2Int(5, 2));
    // Train 2's start in row 1 comes before train 1's on the board, yet is sorted behind it. Train
    // 2's two starts keep their board order, row 1 before row 3.
    EXPECT_EQ(starts[1].vPos, Vector2Int(1, 4));
    EXPECT_EQ(starts[2].vPos, Vector2Int(3, 0));
    EXPECT_EQ(board->GetTrainStartPos(0), Vector2Int(5, 2));
    EXPECT_EQ(board->GetTrainGoalPos(0), Vector2Int(7, 5));
    EXPECT_EQ(board->GetTrainGoalPos(1), Vector2Int(0, 0));
    // An index without a goal gives (-1, -1) and an error. No real cell has a negative row or
    // column, so the value cannot be mistaken for one.
    EXPECT_EQ(board->GetTrainGoalPos(5), Vector2Int(-1, -1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no goal 5"));

    // Three starts and two goals: no trains.
    log.Clear();
    // Unequal numbers of starts and goals make the count 0 rather than the smaller of the two.
    EXPECT_EQ(board->GetCurrentStageTrainNum(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "開始座標数と終了座標数が同じではありません。"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "_StartPosList.Count == _GoalPosList.Count\n3==2"));
}

TEST_F(BoardTest, OneStartAndGoalPerTrainCountsTheTrains) {
    // Attribute 1 pairs with 5 and attribute 2 with 6, so this makes two complete trains.
    auto attributes = Filled(5, 6, 0);
    attributes[0][0] = 1;
    attributes[5][0] = 5;
    attributes[0][4] = 2;
    attributes[5][4] = 6;
    BuildStage(MapText(Filled(5, 6, T::TB), attributes));
    EXPECT_EQ(board->GetCurrentStageTrainNum(), 2);
}

// The tile fills the whole board, and the word is the direction the table gives for train 1.
struct StartWord {
    const char* label;
    int tile;
    const char* word;
    // Expected running direction of the points handed back (x, z of last - first).
    float dx, dz;
};

class StartWordTest : public BoardTest, public ::testing::WithParamInterface<StartWord> {};

TEST_P(StartWordTest, PicksTheRunningDirectionOfTheStartTrack) {
    auto attributes = Filled(5, 6, 0);
    // Train 1 starts at row 2, column 2; the goal only completes the pair and plays no part in the
    // direction.
    attributes[2][2] = 1;
    attributes[5][0] = 5;
    BuildStage(MapText(Filled(5, 6, GetParam().tile), attributes),
               StageRow{"Stage01", "緑", {"青", "なし", "なし"}, {GetParam().word, "なし", "なし"}});
    const Vector2Int start = board->GetTrainStartPos(0);
    const auto points = board->GetStartPanelDir(start.x, start.y, 0);
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 11u);
    // The points come in running order, so last minus first is the direction of travel, 10 units
    // long on a straight.
    const Vector3 run = points->back() - points->front();
    EXPECT_NEAR(run.x, GetParam().dx, 1e-4f);
    EXPECT_NEAR(run.z, GetParam().dz, 1e-4f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// "上" on an east-west straight gives the same westward run as "左". A wrong word in the table thus
// still yields points and logs no error.
INSTANTIATE_TEST_SUITE_P(Words, StartWordTest,
                         ::testing::Values(StartWord{"UpRunsNorth", T::TB, "上", 0, 10},
                                           StartWord{"DownRunsSouth", T::TB, "下", 0, -10},
                                           StartWord{"LeftRunsWest", T::LR, "左", -10, 0},
                                           StartWord{"RightRunsEast", T::LR, "右", 10, 0},
                                           // The word is not checked against the track.
                                           StartWord{"UpOnAStraightEastWest", T::LR, "上", -10, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// At most one of dz and dx is set; when neither is, no points are expected at all.
struct Fallback {
    const char* label;
    int start;         // tile at column 2, row 2
    int north, south;  // its neighbours
    int west, east;
    std::optional<float> dz;  // z of last - first for a TB start
    std::optional<float> dx;  // x of last - first for an LR start
};

class FallbackTest : public BoardTest, public ::testing::WithParamInterface<Fallback> {};

TEST_P(FallbackTest, AnUnknownWordLooksAtTheNeighbours) {
    const Fallback& f = GetParam();
    // Blanks everywhere else make the four named neighbours the only track around the start.
    auto tiles = Filled(5, 6, T::Blank);
    tiles[2][2] = f.start;
    tiles[1][2] = f.north;
    tiles[3][2] = f.south;
    tiles[2][1] = f.west;
    tiles[2][3] = f.east;
    BuildStage(MapText(tiles), StageRow{"Stage01", "緑", {"青", "なし", "なし"}, {"斜め", "なし", "なし"}});
    log.Clear();
    const auto points = board->GetStartPanelDir(2, 2, 0);
    // The error is logged even when a neighbour settles the direction, so a bad word in the table
    // does not go unnoticed.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ゲーム開始時の列車方向を取得出来ません。"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "strTrainDir[0]: 斜め"));
    if (!f.dz && !f.dx) {
        EXPECT_FALSE(points);
        return;
    }
    ASSERT_TRUE(points);
    const Vector3 run = points->back() - points->front();
    // An axis that is not set must come out as 0, so a run in the wrong axis fails as well.
    EXPECT_NEAR(run.z, f.dz.value_or(0), 1e-4f);
    EXPECT_NEAR(run.x, f.dx.value_or(0), 1e-4f);
}

// A neighbour counts when its track reaches the shared edge. Above a TB start, LB has an end at
// its bottom, so the train runs north even though the south would fit too. RT has none, so the
// south is tried, and LT's top end gives -10. A draw area also counts as a connection. An LR start
// asks the east before the west, and a curve as the start gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Neighbours, FallbackTest,
    ::testing::Values(
        Fallback{"NorthTrackFirst", T::TB, T::LB, T::TB, T::Blank, T::Blank, 10.0f, std::nullopt},
        Fallback{"SouthWhenNorthHasNoBottom", T::TB, T::RT, T::LT, T::Blank, T::Blank, -10.0f, std::nullopt},
        Fallback{"SouthDrawArea", T::TB, T::LR, T::Draw1, T::Blank, T::Blank, -10.0f, std::nullopt},
        Fallback{"NoTrackAboveOrBelow", T::TB, T::LR, T::RB, T::LR, T::LR, std::nullopt, std::nullopt},
        Fallback{"EastFirst", T::LR, T::Blank, T::Blank, T::LR, T::LB, std::nullopt, 10.0f},
        Fallback{"WestCrossing", T::LR, T::Blank, T::Blank, T::Cross, T::RT, std::nullopt, -10.0f},
        Fallback{"CurveStartGivesNothing", T::RT, T::TB, T::TB, T::LR, T::LR, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// The reason is only part of the message; the test looks for it next to the stage's name.
struct BrokenStage {
    const char* label;
    std::string mapText;  // empty: no map file at all
    const char* reason;
};

// The tile stands in the last cell of a 5 x 6 board, so its 2 x 2 cells would need column 5 and
// row 6, which do not exist.
std::string Overflowing() {
    auto tiles = BoardTest::Filled(5, 6, T::TB);
    tiles[5][4] = T::LargeLB;
    return BoardTest::MapText(tiles);
}

// The large tile at column 1, row 1 also claims cells that have straights of their own, so those
// hold two tiles.
std::string Overlapping() {
    auto tiles = BoardTest::Filled(5, 6, T::TB);
    tiles[1][1] = T::LargeRT;  // its other cells still hold tiles of their own
    return BoardTest::MapText(tiles);
}

// No template has the number 99, so nothing is placed at column 2, row 2 and the cell stays
// uncovered.
std::string WithUnknownTile() {
    auto tiles = BoardTest::Filled(5, 6, T::TB);
    tiles[2][2] = 99;
    return BoardTest::MapText(tiles);
}

class BrokenStageTest : public BoardTest, public ::testing::WithParamInterface<BrokenStage> {};

TEST_P(BrokenStageTest, LeavesAnEmptyBoardAndNamesTheStage) {
    WriteTable({StageRow{"Stage01"}});
    if (!GetParam().mapText.empty()) WriteStage("Stage01", GetParam().mapText);
    // The background is intact and has a goal, so the empty goal list below shows that a stage
    // with a broken map takes nothing from it.
    dir.Write("Prefabs/MainGame/BackGround/Stage01.json",
              R"({"goals": [{"name": "goal_001", "position": [0, 0, 0]}]})");
    MakeBoard()->InitSetting();

    bool named = false;
    for (const eng::LogEntry& entry : log.Entries()) {
        // Level, stage name and reason must all be in the same entry; finding them in different
        // messages would not do.
        if (entry.level == LogLevel::Error &&
            entry.text.find("Stage01 cannot be played") != std::string::npos &&
            entry.text.find(GetParam().reason) != std::string::npos) {
            named = true;
        }
    }
    EXPECT_TRUE(named) << "no error names the stage and says: " << GetParam().reason;
    EXPECT_EQ(board->MapWidth(), 0);
    EXPECT_EQ(board->MapHeight(), 0);
    EXPECT_TRUE(board->GetDrawAreaAnchorsArray().empty());
    EXPECT_EQ(board->GetCurrentStageTrainNum(), 0);
    // An empty board also reports its tiles as finished, so a caller that waits for this is not
    // held up for good.
    EXPECT_TRUE(board->IsAllPanelInitSettingEnd());
    EXPECT_TRUE(board->_GoalObjArray.empty());
    EXPECT_FALSE(board->GetStartPanelDir(0, 0, 0));
    log.Clear();
    EXPECT_EQ(board->GetData(0, 0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "off the 0 x 0 board"));
    // The placed tiles are gone once the frame ends.
    Step();
    // Destroyed objects stay under their parent until the frame is over, so the count is taken
    // only after a step.
    EXPECT_EQ(board->m_cPanelParent->childCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, BrokenStageTest,
    ::testing::Values(BrokenStage{"Missing", "", "cannot be loaded"},
                      BrokenStage{"NotJson", "{\"MapWidth\": 5,", "is malformed: the text is not valid JSON"},
                      BrokenStage{"ShortArrays",
                                  R"({"MapWidth": 5, "MapHeight": 6, "MapData": [1], "AttributeData": []})",
                                  "\"MapData\" holds 1 entries"},
                      BrokenStage{"LargeTilePastTheEdge", Overflowing(), "reaches past the board"},
                      BrokenStage{"LargeTileOverTiles", Overlapping(), "is covered by 2 tiles"},
                      BrokenStage{"UnknownTileNumber", WithUnknownTile(), "no tile covers column 2, row 2"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BoardTest, GoalMarkersSitOnTheBackgroundGoals) {
    dir.Write("Prefabs/MainGame/BackGround/Stage01.json", R"({
        "goals": [{"name": "goal_001", "position": [-10, 0, -4]}, {"name": "goal_002", "position": [0, 0, -14]}],
        "scenery": [{"kind": "Tree", "position": [-40, 0, 0]}]})");
    dir.Write("Prefabs/MainGame/FieldItemData/Stage01.json", R"({"coins": [{"position": [0, 1, 0]}]})");
    BuildStage(MapText(Filled(5, 6, T::TB)));
    ASSERT_EQ(board->_GoalObjArray.size(), 2u);
    EXPECT_EQ(board->_GoalObjArray[1]->name(), "goal_002");
    ASSERT_EQ(board->_GoalAnimtorArray.size(), 2u);
    ASSERT_TRUE(board->_GoalAnimtorArray[0]);
    eng::GameObject* marker = board->_GoalAnimtorArray[0]->gameObject();
    EXPECT_EQ(marker->transform()->parent()->gameObject()->name(), "GoalUIRoot");
    // The marker sits at the origin of its GoalUIRoot, so it stands wherever the background puts
    // the goal.
    ExpectNear(marker->transform()->localPosition(), Vector3(0, 0, 0));
    const eng::Quaternion q = marker->transform()->rotation();
    const eng::Quaternion expected = eng::Quat(1, 0, 0, 1);
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f);
    ASSERT_TRUE(board->_FieldItemObj);
    EXPECT_EQ(board->_FieldItemObj->transform()->parent(), board->_FieldItemParent.Get());
    for (const auto& e : log.Entries()) {
        EXPECT_NE(e.level, LogLevel::Error) << e.text;
    }

    // The markers wait scaled to nothing until the game starts, then grow in.
    Step(2);
    EXPECT_TRUE(board->_GoalAnimtorArray[1]->GetCurrentAnimatorStateInfo(0).IsName("ScaleZeroWait_Object"));
    EXPECT_EQ(marker->transform()->localScale(), Vector3(0, 0, 0));
    // Starts the growing of the markers; the 40 frames after it are enough for the animator to
    // reach "wait".
    board->InitInGameSetting();
    Step(40);
    EXPECT_TRUE(board->_GoalAnimtorArray[1]->GetCurrentAnimatorStateInfo(0).IsName("wait"));
    EXPECT_GT(marker->transform()->localScale().x, 0.9f);

    // Hiding switches off the GoalUIRoot below the goal and not the goal object itself.
    board->ShowHideGoalUISetting(false);
    EXPECT_FALSE(board->_GoalObjArray[0]->transform()->Find("GoalUIRoot")->gameObject()->activeSelf());
    board->ShowHideGoalUISetting(true);
    EXPECT_TRUE(board->_GoalObjArray[0]->transform()->Find("GoalUIRoot")->gameObject()->activeSelf());
}

// A board torn down on its own (its manager destroyed, the scene staying) leaves nothing
// behind under any of the parents it built under; rebuilt again and again it cannot grow.
TEST_F(BoardTest, DestroyingTheManagerTakesTheWholeBoardAlong) {
    dir.Write("Prefabs/MainGame/BackGround/Stage01.json", R"({
        "goals": [{"name": "goal_001", "position": [-10, 0, -4]}],
        "scenery": [{"kind": "Tree", "position": [-40, 0, 0]}]})");
    dir.Write("Prefabs/MainGame/FieldItemData/Stage01.json", R"({"coins": [{"position": [0, 1, 0]}]})");
    WriteTable({StageRow{"Stage01"}});
    WriteStage("Stage01", MapText(Filled(5, 6, T::TB)));
    MakeBoard();
    // The parents stand apart from the manager's object, as a scene may lay them out.
    eng::Transform* parents[] = {board->m_cPanelParent.Get(), board->_FieldItemParent.Get(),
                                 board->_BackGroundParent.Get()};
    // Once detached, the parents are no longer destroyed along with the board's object, so the
    // manager has to clear away by itself what it built under them.
    for (eng::Transform* parent : parents) parent->SetParent(nullptr);
    eng::GameObject* root = board->gameObject();
    eng::Destroy(board);  // each round adds its own
    Step();
    // Taken after the first manager is gone, so it is the level that every round must return to.
    const size_t before = engine->ObjectCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A component added by hand starts without its links, so config and parents must be set
        // before InitSetting.
        board = root->AddComponent<StageManager>();
        board->_StageDataConfigManager = config;
        board->m_cPanelParent = parents[0];
        board->_FieldItemParent = parents[1];
        board->_BackGroundParent = parents[2];
        board->InitSetting();
        ASSERT_EQ(board->MapWidth(), 5);
        // Proves that something was built under each parent; otherwise the zero counts below would
        // mean nothing.
        for (const eng::Transform* parent : parents) EXPECT_GT(parent->childCount(), 0);
        eng::Destroy(board);
        Step();
        for (const eng::Transform* parent : parents)
            EXPECT_EQ(parent->childCount(), 0) << parent->gameObject()->name();
        // The total also catches objects left anywhere outside the three parents.
        EXPECT_EQ(engine->ObjectCount(), before);
    }
}

TEST_F(BoardTest, MissingItemsAndBackgroundAreReportedAndTheBoardStays) {
    WriteTable({StageRow{"Stage01"}});
    WriteStage("Stage01", MapText(Filled(5, 6, T::TB)));
    MakeBoard()->InitSetting();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ステージアイテムのプレハブを取得出来ませんでした。"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ステージ背景のプレハブを取得出来ませんでした。"));
    // Only the map decides whether a stage can be played. Without items or background the board
    // still has its 5 columns, just no goals.
    EXPECT_EQ(board->MapWidth(), 5);
    EXPECT_TRUE(board->_GoalObjArray.empty());

    // Another attempt reloads the items and reports the same.
    log.Clear();
    // Reset loads the items again and not the background, so only the item error is looked for.
    board->Reset();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ステージアイテムのプレハブを取得出来ませんでした。"));
}

TEST_F(BoardTest, ResetBuildsTheItemLayoutAnew) {
    dir.Write("Prefabs/MainGame/FieldItemData/Stage01.json", R"({"coins": [{"position": [0, 1, 0]}]})");
    BuildStage(MapText(Filled(5, 6, T::TB)));
    eng::GameObject* first = board->_FieldItemObj.Get();
    ASSERT_NE(first, nullptr);
    board->Reset();
    ASSERT_TRUE(board->_FieldItemObj);
    // Reset must put a new layout in place, since items taken in the last attempt have to be back.
    EXPECT_NE(board->_FieldItemObj.Get(), first);
    Step();
    // Counted after a frame, when the replaced layout is gone; a second child would mean that old
    // items pile up with each attempt.
    EXPECT_EQ(board->_FieldItemParent->childCount(), 1);
}

TEST_F(BoardTest, DrawAreaMasksComeWithTheMap) {
    auto tiles = Filled(5, 6, T::TB);
    tiles[2][2] = T::Draw1;
    // The right-hand anchor is switched off in the map; the mask must come through as false for
    // that side.
    const nlohmann::json anchors = nlohmann::json::array(
        {{{"m_cAnchorL", {true}}, {"m_cAnchorR", {false}}, {"m_cAnchorT", {true}}, {"m_cAnchorB", {true}}}});
    BuildStage(MapText(tiles, {}, anchors));
    ASSERT_EQ(board->GetDrawAreaAnchorsArray().size(), 1u);
    EXPECT_EQ(board->GetDrawAreaAnchorsArray()[0].m_cAnchorR, std::vector<bool>{false});
    const PanelData* area = board->GetData(2, 2);
    EXPECT_EQ(area->GetPanelBreed().GetPanelType(), PanelBreed::ePanelType::DrawArea);
    // Its anchors sit on the edge midpoints, in the order L, R, T, B.
    const eng::Transform* node = area->_AnchorsNode.Get();
    // All four anchors are built even though the map removes the right one, so the mask has to be
    // consulted separately from these nodes.
    ASSERT_EQ(node->childCount(), 4);
    EXPECT_EQ(node->GetChild(0)->gameObject()->name(), "Anchor_L0");
    EXPECT_EQ(node->GetChild(3)->gameObject()->name(), "Anchor_B0");
    // Child 1 is the right-hand anchor, 5 units east of the centre of a cell 10 units wide.
    ExpectNear(node->GetChild(1)->position(), WorldOf(area, Vector3(5, 0, 0)));
}

}  // namespace
