/*
 * Builds each swept stage from the shipped assets and checks it in two ways. The first test
 * compares the finished board with its table row, goal objects and draw-area masks. The second
 * takes the stage's recorded drawing from a JSON file and walks every train over the board until
 * it stands on its goal. Both choose the stage through the stored STAGE_NUM, which must be set
 * before InitSetting runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/board/BoardTestKit.h"
#include "tests/support/SweptStages.h"

namespace {

using board_test::BoardTest;
using eng::LogLevel;

// Every shipped stage builds without a complaint and agrees with its table row, its
// background and its item layout. (Whether its drawings win or lose is checked by the
// content script's route model.)
class ShippedStageTest : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        UseAssets(board_test::ShippedAssets());
    }
};

TEST_P(ShippedStageTest, BuildsAndAgreesWithItsData) {
    const int number = GetParam();
    eng::PlayerPrefs::SetInt("STAGE_NUM", number);
    MakeBoard()->InitSetting();
    for (const eng::LogEntry& entry : log.Entries()) {
        EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
    }
    // A stage number outside the table is clamped to a neighbouring stage, so without this check
    // the test could pass on the wrong one.
    ASSERT_EQ(board->PlayStageName, StageManager::StageName(number));
    EXPECT_GE(board->MapWidth(), 5);
    EXPECT_LE(board->MapWidth(), 8);
    EXPECT_GE(board->MapHeight(), 6);
    EXPECT_LE(board->MapHeight(), 12);
    EXPECT_TRUE(board->IsAllPanelInitSettingEnd());

    const auto dirs = board->GetTrainDirData();
    ASSERT_TRUE(dirs);
    // Counts the direction words before the first "なし" (none): {"上", "下", "なし", "なし"} gives 2. A
    // gap would end the count early and then disagree with the number of starts.
    int trains = 0;
    while (trains < static_cast<int>(dirs->size()) && (*dirs)[trains] != "なし") ++trains;
    ASSERT_GE(trains, 1);
    ASSERT_EQ(board->GetCurrentStageTrainNum(), trains);
    ASSERT_EQ(board->_GoalObjArray.size(), static_cast<size_t>(trains));
    EXPECT_EQ(board->_GoalAnimtorArray.size(), static_cast<size_t>(trains));
    EXPECT_TRUE(board->_FieldItemObj);

    for (int i = 0; i < trains; ++i) {
        // Starts and goals are (row, column) pairs, so x is the row and y the column. GetData
        // takes the column first and GetStartPanelDir the row first, which is why the arguments
        // differ between the two calls.
        const Vector2Int start = board->GetTrainStartPos(i);
        const PanelData* startTile = board->GetData(start.y, start.x);
        ASSERT_NE(startTile, nullptr);
        const auto points = board->GetStartPanelDir(start.x, start.y, i);
        ASSERT_TRUE(points) << "train " << i;
        // The first stretch runs the way the table says.
        const eng::Vector3 run = points->back() - points->front();
        const std::string& word = (*dirs)[i];
        // A straight crosses one cell of 10 units and north is +z. Any word other than the three
        // tested here is taken to mean east.
        const eng::Vector3 expected = word == "上"   ? eng::Vector3(0, 0, 10)
                                      : word == "下" ? eng::Vector3(0, 0, -10)
                                      : word == "左" ? eng::Vector3(-10, 0, 0)
                                                     : eng::Vector3(10, 0, 0);
        EXPECT_LT(glm::distance(run, expected), 1e-3f) << "train " << i << " starts " << word;

        const Vector2Int goal = board->GetTrainGoalPos(i);
        const PanelData* goalTile = board->GetData(goal.y, goal.x);
        ASSERT_NE(goalTile, nullptr);
        EXPECT_FALSE(goalTile->GetRoadAnchorArray().empty()) << "the goal of train " << i << " has no track";
        const eng::GameObject* goalObject = board->_GoalObjArray[i].Get();
        // Trains count from 0 and goal objects from 1, so train 0 belongs to "goal_001".
        EXPECT_EQ(goalObject->name(), "goal_00" + std::to_string(i + 1));
        EXPECT_LT(glm::distance(goalObject->transform()->position(), goalTile->transform()->position()),
                  1e-3f)
            << "goal " << i << " does not stand on its cell";
    }

    // One anchor mask per draw area, in board order, each side as long as the tile's.
    std::vector<const PanelData*> areas;
    for (int r = 0; r < board->MapHeight(); ++r) {
        for (int c = 0; c < board->MapWidth(); ++c) {
            const PanelData* tile = board->GetData(c, r);
            // A large tile is returned for every cell it covers. Comparing PanelPos with the cell
            // counts it once, at its placing cell, and keeps the areas in the row-by-row order of
            // the masks.
            if (tile->PanelPos == Vector2Int(c, r) &&
                tile->gameObject()->name().find("Draw") != std::string::npos) {
                areas.push_back(tile);
            }
        }
    }
    const auto& masks = board->GetDrawAreaAnchorsArray();
    ASSERT_EQ(masks.size(), areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        // The masks have one entry for each cell along a side, so an area two cells wide needs two
        // entries on each of its four sides.
        const size_t perSide = static_cast<size_t>(areas[i]->_PanelBreed.CellsPerSide());
        EXPECT_EQ(masks[i].m_cAnchorL.size(), perSide);
        EXPECT_EQ(masks[i].m_cAnchorR.size(), perSide);
        EXPECT_EQ(masks[i].m_cAnchorT.size(), perSide);
        EXPECT_EQ(masks[i].m_cAnchorB.size(), perSide);
    }
}

// The winning drawing the content script found, as anchor pairs per draw-area cell.
using Drawing = std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::string>>>;

// Parsing with exceptions off turns a missing or malformed file into a discarded value, which is
// not an object. That case and an unknown stage both give an empty drawing, which the caller
// reports as a missing solution. Each key is the (column, row) of an area's placing cell.
Drawing SolutionOf(const std::string& stage) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "ShippedSolutions.json");
    const nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
    Drawing drawing;
    if (!all.is_object() || !all.contains(stage)) return drawing;
    for (const auto& area : all[stage]) {
        auto& lines = drawing[{area["cell"][0].get<int>(), area["cell"][1].get<int>()}];
        for (const auto& line : area["lines"])
            lines.emplace_back(line[0].get<std::string>(), line[1].get<std::string>());
    }
    return drawing;
}

// Goes by the tile's object name, so it holds for draw areas of every size that carry "Draw" in
// it.
bool IsDrawArea(const PanelData* tile) {
    return tile->gameObject()->name().find("Draw") != std::string::npos;
}

// Rows are numbered from north to south, so north is y - 1. A side of None leaves the cell as it
// is.
Vector2Int StepCell(Vector2Int cell, PanelData::AZIMUTH side) {
    switch (side) {
        case PanelData::AZIMUTH::East:
            return cell + Vector2Int(1, 0);
        case PanelData::AZIMUTH::West:
            return cell + Vector2Int(-1, 0);
        case PanelData::AZIMUTH::North:
            return cell + Vector2Int(0, -1);
        case PanelData::AZIMUTH::South:
            return cell + Vector2Int(0, 1);
        default:
            return cell;
    }
}

// Follows every train tile by tile as the route follower does, with the board's own
// look-ups on fixed track. Drawn lines stand in for the draw areas: a line runs from the
// anchor where the car arrives to the other end of its pair, and the car leaves through
// that anchor's side from that anchor's cell.
TEST_P(ShippedStageTest, TheWinningDrawingBringsEveryTrainToItsGoal) {
    const int number = GetParam();
    eng::PlayerPrefs::SetInt("STAGE_NUM", number);
    MakeBoard()->InitSetting();
    const Drawing drawing = SolutionOf(board->PlayStageName);
    ASSERT_FALSE(drawing.empty()) << "no solution recorded for " << board->PlayStageName;
    const TileCatalogue* catalogue = TileCatalogue::Shared();
    ASSERT_NE(catalogue, nullptr);

    for (int train = 0; train < board->GetCurrentStageTrainNum(); ++train) {
        const Vector2Int start = board->GetTrainStartPos(train);
        const Vector2Int goalRowColumn = board->GetTrainGoalPos(train);
        // Swapped into (column, row) so that it can be compared with PanelPos below.
        const Vector2Int goal(goalRowColumn.y, goalRowColumn.x);
        auto points = board->GetStartPanelDir(start.x, start.y, train);
        ASSERT_TRUE(points);
        PanelData* current = board->GetData(start.y, start.x);
        // At the top of each step p is the point where the car leaves the current tile.
        eng::Vector3 p = points->back();
        // These two describe how the car leaves a draw area: the cell within the area and the side
        // of that cell. They are set on entering an area and read in the next step.
        Vector2Int drawExit{0, 0};
        PanelData::AZIMUTH drawSide = PanelData::AZIMUTH::None;
        bool arrived = false;
        // The limit ends the walk on track that runs in a circle; the train then counts as not
        // arrived.
        for (int steps = 0; steps < 200 && !arrived; ++steps) {
            PanelData* next = nullptr;
            PanelData::AZIMUTH side = PanelData::AZIMUTH::None;
            if (IsDrawArea(current)) {
                side = drawSide;
                // With the area at column 2, row 3, an exit offset of (1, 0) and the side East,
                // the next cell is column 4, row 3.
                const Vector2Int cell = StepCell(current->PanelPos + drawExit, side);
                // Asked first so that leaving the board gives null, which the assertion below
                // reports with the train's number.
                next = board->IsOnBoard(cell.x, cell.y) ? board->GetData(cell.x, cell.y) : nullptr;
            } else {
                side = current->GetConnectAzimuth(p);
                next = board->GetNextData(p, current);
            }
            ASSERT_NE(next, nullptr) << "train " << train << " runs off the board";
            // A blank tile is a real tile and not null, so running onto one has to be recognised
            // by its name.
            ASSERT_EQ(next->gameObject()->name().find("Brank"), std::string::npos)
                << "train " << train << " derails";
            if (IsDrawArea(next)) {
                const auto lines = drawing.find({next->PanelPos.x, next->PanelPos.y});
                ASSERT_NE(lines, drawing.end()) << "train " << train << " meets an undrawn area";
                const TileCatalogue::Tile* tile = catalogue->Find(next->gameObject()->name());
                ASSERT_NE(tile, nullptr);
                const eng::Transform* anchors = next->_AnchorsNode.Get();
                std::string entry;
                for (const eng::Transform* anchor : anchors->children()) {
                    // The anchor is found by position, with 3 units of slack. On a one-cell area
                    // neighbouring edge midpoints are about 7 units apart, so no point can be
                    // within 3 of two of them.
                    if (glm::distance(anchor->position(), p) <= 3.0f) entry = anchor->gameObject()->name();
                }
                ASSERT_FALSE(entry.empty()) << "train " << train << " finds no anchor";
                std::string other;
                // A recorded pair has no direction: the car may arrive at either end and leaves by
                // the other.
                for (const auto& [a, b] : lines->second) {
                    if (a == entry) other = b;
                    if (b == entry) other = a;
                }
                ASSERT_FALSE(other.empty())
                    << "train " << train << " arrives at " << entry << " where no line starts";
                const eng::Transform* exit = anchors->Find(other);
                ASSERT_NE(exit, nullptr);
                p = exit->position();
                // The exit's world position does not say which cell of the area it belongs to; the
                // catalogue's anchor offset does.
                for (const auto& anchor : tile->anchors) {
                    if (anchor.name == other) drawExit = anchor.offset;
                }
                // In a name such as "Anchor_L0" the character at index 7 is the letter of the
                // side.
                const char letter = other[7];
                drawSide = letter == 'L'   ? PanelData::AZIMUTH::West
                           : letter == 'R' ? PanelData::AZIMUTH::East
                           : letter == 'T' ? PanelData::AZIMUTH::North
                                           : PanelData::AZIMUTH::South;
            } else {
                // Entering at p across that side gives the track's points in running order, so the
                // last one is where the car leaves this tile.
                const auto track = next->GetAnchors(p, side);
                ASSERT_TRUE(track) << "train " << train << " finds no track on " << next->gameObject()->name()
                                   << " at " << next->PanelPos.x << ", " << next->PanelPos.y;
                p = track->back();
                // Arrival is judged only on fixed track, and against the tile's placing cell.
                arrived = next->PanelPos == goal;
            }
            current = next;
        }
        EXPECT_TRUE(arrived) << "train " << train << " never reaches its goal";
    }
}

// Names each case after its stage, so number 7 is shown as Stage07.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageTest, ::testing::ValuesIn(test::SweptTableStages()),
                         [](const auto& info) { return StageManager::StageName(info.param); });

}  // namespace
