/*
 * Checks what the stage validator says about where the track of a large tile leads. Each case
 * describes one large tile and a few neighbours; LargeTrackProblems turns it into a map text, has
 * it validated and keeps only the lines on where track leads. The parameterised test then expects
 * either no such line or exactly the one given.
 */
#include "src/stagekit/StageValidator.h"

#include "tests/board/BoardTestKit.h"

namespace {

namespace T = board_test;
using board_test::BoardTest;

// Cells in "around" overwrite the straights of the board, while "keepAnchor" matters only to cases
// that place a draw area.
struct LargeTrackCase {
    const char* label;
    int tile;
    int column, row;
    std::vector<std::pair<std::pair<int, int>, int>> around;  // (column, row) -> tile
    bool keepAnchor;                                          // of a draw area's east side
    const char* expected;                                     // "" when the track leads on
};

// An 8 x 9 board of straights with one large tile; only the lines about where the large
// tile's track leads are looked at (Stage01's background and items do not fit this board).
std::vector<std::string> LargeTrackProblems(const LargeTrackCase& c) {
    auto tiles = BoardTest::Filled(8, 9, T::TB);
    const TileCatalogue::Tile& tile = TileCatalogue::Shared()->tiles.at(c.tile);
    // The bounds test keeps a large tile near the edge from writing outside the vectors. A tile of
    // size 4 at column 4 covers columns 4 to 7, just inside the 8 columns.
    for (int r = 0; r < tile.size; ++r)
        for (int k = 0; k < tile.size; ++k)
            if (c.row + r < 9 && c.column + k < 8) tiles[c.row + r][c.column + k] = T::Covered;
    // Set after the loop, which has marked the placing cell as covered along with the rest.
    tiles[c.row][c.column] = c.tile;
    nlohmann::json anchors = nlohmann::json::array();
    for (const auto& [cell, number] : c.around) {
        // A cell is a (column, row) pair but the map is indexed by row first, hence the swap.
        tiles[cell.second][cell.first] = number;
        if (number == T::Draw1)
            anchors.push_back({{"m_cAnchorL", {true}}, {"m_cAnchorR", {c.keepAnchor}}, {"m_cAnchorT", {true}},
                               {"m_cAnchorB", {true}}});
    }
    // Attribute 1 is the start of train 1 and 5 its goal, so the map has one matching pair.
    std::vector<std::vector<int>> attributes(9, std::vector<int>(8, 0));
    attributes[0][0] = 1;
    attributes[8][0] = 5;
    const StageValidator validator(T::ShippedAssets());
    std::vector<std::string> lines;
    for (std::string& line : validator.CheckStageText(BoardTest::MapText(tiles, attributes, anchors), "Stage01")) {
        if (line.find(" leads ") != std::string::npos) lines.push_back(std::move(line));
    }
    return lines;
}

class LargeTrackTest : public BoardTest, public ::testing::WithParamInterface<LargeTrackCase> {};

TEST_P(LargeTrackTest, ALargeTilesTrackMustLeadOnToTrack) {
    const LargeTrackCase& c = GetParam();
    const std::vector<std::string> lines = LargeTrackProblems(c);
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
        // Exactly one line also proves that the tile's other exit is accepted.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no problem" : lines.back());
        EXPECT_EQ(lines.front(), c.expected);
    }
}

// Loop3NE at column 2, row 3 covers columns 2 to 4 and leaves east into column 5, row 3 and north
// into column 4, row 2. The north exit meets a straight of the filled board, so the cases vary
// only the east one. Sweep4RB at column 4 covers up to column 7, so its east exit would be column
// 8, off the board.
INSTANTIATE_TEST_SUITE_P(
    Maps, LargeTrackTest,
    ::testing::Values(
        // Out north into a straight's end, out east into a straight across: it leads on.
        LargeTrackCase{"LoopLeadsOn", T::Loop3NE, 2, 3, {{{5, 3}, T::LR}}, true, ""},
        LargeTrackCase{"LoopIntoBlank", T::Loop3NE, 2, 3, {{{5, 3}, T::Blank}}, true,
                       "Large3x3_Loop_NE at column 2, row 3 leads east into Panel_Brank at column 5, row 3, "
                       "which has no track there"},
        LargeTrackCase{"LoopIntoTrackAcross", T::Loop3SW, 2, 3, {{{1, 5}, T::LR}, {{2, 6}, T::LR}}, true,
                       "Large3x3_Loop_SW at column 2, row 3 leads south into Panel_LR at column 2, row 6, "
                       "which has no track there"},
        LargeTrackCase{"SweepOffTheBoard", T::Sweep4RB, 4, 2, {}, true,
                       "Large4x4_RB at column 4, row 2 leads east off the board"},
        LargeTrackCase{"SweepIntoACurve", T::Sweep4LB, 1, 2, {{{0, 2}, T::RB}, {{4, 6}, T::RT}}, true, ""},
        LargeTrackCase{"LoopIntoAKeptAnchor", T::Loop3, 2, 3, {{{1, 3}, T::Draw1}}, true, ""},
        LargeTrackCase{"LoopIntoARemovedAnchor", T::Loop3, 2, 3, {{{1, 3}, T::Draw1}}, false,
                       "Large3x3_Loop at column 2, row 3 leads west into Draw_1x1_1Line at column 1, row 3, "
                       "whose anchor there the map removes"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
