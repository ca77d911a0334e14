/*
 * Checks the tool's solve and play commands, mostly by running the binary and reading its exit
 * code and output. For shipped stages, the text that solve prints goes unchanged into a file that
 * play must accept and clear, while the in-process simulator supplies the board to compare with
 * and shows that the stage is lost without lines. Boards written into a copy of the assets cover
 * the other ends of a search: no solution, and time running out. For solve, exit code 0 is a
 * solution, 1 none or no such stage, 2 bad usage and 3 giving up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/game/MainGameManager.h"
#include "src/stagekit/StageSimulator.h"
#include "src/trains/TrainManager.h"
#include "tests/stagetool/StageToolKit.h"
#include "tests/support/TempDir.h"
#include "tests/support/SweptStages.h"

namespace {

namespace fs = std::filesystem;
using stagetool_test::Quote;
using stagetool_test::RunTool;

// Both parameterized tests below run once for each stage number the suite is instantiated with.
class ShippedStageSolve : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStageSolve, IsSolvedAndItsSolutionPlaysAsAClear) {
    const std::string stage = StageManager::StageName(GetParam());
    const auto solved = RunTool("solve " + stage);
    ASSERT_FALSE(stagetool_test::Crashed(solved)) << solved.all;
    ASSERT_EQ(solved.code, 0) << solved.all;
    // The third argument turns exceptions off: bad text gives a discarded value, which is no
    // object, so the next line fails with the output shown instead of throwing.
    const nlohmann::json answer = nlohmann::json::parse(solved.out, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << solved.out;
    EXPECT_EQ(answer.value("stage", ""), stage);
    // Key order has to be checked on the raw text, because nlohmann::json sorts object keys and
    // the parsed answer would list "lines" first. Searching backwards from position 0 matches only
    // at the very start.
    EXPECT_EQ(solved.out.rfind("{\"stage\":", 0), 0u) << "the stage comes first";

    // One entry per draw area, one pair of the area's anchors per slot.
    {
        // The simulator logs in this process, so the echo is off just while the board is built.
        eng::Log::SetEchoToStderr(false);
        StageSimulator board(stagetool_test::ShippedAssets(), GetParam());
        eng::Log::SetEchoToStderr(true);
        ASSERT_TRUE(board.Ready());
        ASSERT_EQ(answer.at("lines").size(), board.Areas().size());
        for (size_t i = 0; i < board.Areas().size(); ++i)
            EXPECT_EQ(static_cast<int>(answer["lines"][i].size()), board.Areas()[i].slots) << "area " << i;
    }

    test::TempDir dir;
    // The solver's output is saved as it came, with its "stage" field, so play also checks that
    // the lines belong to this stage.
    const fs::path file = dir.Write("lines.json", solved.out);
    const auto played = RunTool("play " + stage + " " + Quote(file));
    ASSERT_EQ(played.code, 0) << played.all;
    int coins = -1;
    int tickets = -1;
    // The final %c takes the character right after the ticket count. "clear coins=3 tickets=1"
    // with a newline gives three conversions and end == '\n'; without the newline sscanf returns 2
    // and the test fails.
    char end = 0;
    EXPECT_EQ(std::sscanf(played.out.c_str(), "clear coins=%d tickets=%d%c", &coins, &tickets, &end), 3)
        << played.out;
    EXPECT_EQ(end, '\n') << played.out;
    EXPECT_GE(coins, 0);
    EXPECT_GE(tickets, 0);
}

// Without lines the trains never leave; let go anyway, no train of a shipped stage may
// reach its goal around every draw area.
TEST_P(ShippedStageSolve, CannotBeClearedWithoutLines) {
    eng::Log::SetEchoToStderr(false);
    StageSimulator sim(stagetool_test::ShippedAssets(), GetParam());
    ASSERT_TRUE(sim.Ready());
    EXPECT_FALSE(sim.RoutesReachGoals());
    StageSimulator::RunOptions options;
    // With nothing drawn the game stays in its Draw phase and no result comes, so the run needs a
    // limit in game time.
    options.maxGameSeconds = 20.0;
    EXPECT_EQ(sim.RunToResult(options).result, StageSimulator::Result::Undecided);
    EXPECT_EQ(sim.Game()->m_ePhase, MainGameManager::PHASE::Draw);

    // The same game goes on from here: the phase and the start flag are set by hand, standing in
    // for the drawing that would normally let the trains go. This run must end in a loss, not just
    // stay undecided.
    MainGameManager* game = sim.Game();
    game->m_ePhase = MainGameManager::PHASE::RunDraw;
    game->_TrainManager->StartTrain();
    game->_TrainManager->_TrainStartFlag = true;
    EXPECT_EQ(sim.RunToResult({}).result, StageSimulator::Result::Lost);
    eng::Log::SetEchoToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageSolve, ::testing::ValuesIn(test::SweptTableStages()),
                         [](const auto& info) { return StageManager::StageName(info.param); });

TEST(SolveCommand, ReportsAStageWithoutASolution) {
    // Stage01 with the straight below its draw area gone: nothing reaches the goal.
    test::TempDir dir;
    for (const char* folder : {"Anim", "Image", "Prefabs", "Settings", "StageJson", "Tables", "Tiles"}) {
        fs::copy(stagetool_test::ShippedAssets() / folder, dir.Path() / folder, fs::copy_options::recursive);
    }
    // Cells are stored row by row, so a cell's index is row * 5 + column. The draw area at column
    // 2, row 2 is entry 12 and the gap under it entry 17; the start (1) is entry 2 of the
    // attributes and the goal (5) entry 22.
    dir.Write("StageJson/Stage01.json", R"({
      "MapWidth": 5, "MapHeight": 6,
      "MapData": [0,0,1,0,0, 0,0,1,0,0, 0,2,8,2,0, 0,0,0,0,0, 0,0,1,0,0, 0,0,1,0,0],
      "AttributeData": [0,0,1,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,5,0,0, 0,0,0,0,0],
      "DrawAreaAnchor": [{"m_cAnchorL": [true], "m_cAnchorR": [true], "m_cAnchorT": [true], "m_cAnchorB": [true]}]})");
    const auto run = RunTool("solve --assets " + Quote(dir.Path()) + " Stage01");
    EXPECT_FALSE(stagetool_test::Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "no solution\n");

    // A well-formed name without a stage behind it exits with 1, like a stage without a solution,
    // and not with the 2 of a usage error; the message tells the two apart.
    const auto unknown = RunTool("solve Stage199");
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.all.find("Stage199 cannot be built"), std::string::npos) << unknown.all;
}

// A 29 x 3 board: one train running east through 14 two-line draw areas between
// crossings, each with three ways to pair its anchors (4.8 million drawings in all).
// Following the route decides one line at a time, so it solves in a few dozen steps;
// with the goal moved off the line it proves there is no solution as quickly.
std::string LongRowOfAreas(bool goalOnTheLine) {
    constexpr int kWidth = 29;
    nlohmann::json map;
    std::vector<int> tiles(3 * kWidth, 7), attributes(3 * kWidth, 0);
    // Only the middle row, entries 29 to 57, gets the line: draw areas on the 14 odd columns and
    // fixed tiles on the 15 even ones, so the row starts and ends on fixed track. With three
    // pairings for each area that makes 3^14 = 4,782,969 drawings.
    for (int c = 0; c < kWidth; ++c) tiles[kWidth + c] = c % 2 == 1 ? 9 : 2;
    attributes[kWidth] = 1;
    // Entry 2 * 29 - 1 = 57 is the east end of the middle row, where the train arrives; entry 29 -
    // 1 = 28 is the cell right above it, which the line misses.
    attributes[goalOnTheLine ? 2 * kWidth - 1 : kWidth - 1] = 5;
    map["MapWidth"] = kWidth;
    map["MapHeight"] = 3;
    map["MapData"] = tiles;
    map["AttributeData"] = attributes;
    map["DrawAreaAnchor"] = nlohmann::json::array();
    // One record per draw area, so this count must follow the number of odd columns if kWidth
    // changes.
    for (int i = 0; i < 14; ++i)
        map["DrawAreaAnchor"].push_back(
            {{"m_cAnchorL", {true}}, {"m_cAnchorR", {true}}, {"m_cAnchorT", {true}}, {"m_cAnchorB", {true}}});
    return map.dump();
}

TEST(SolveCommand, TellsSolvedNoSolutionAndGaveUpApart) {
    test::TempDir dir;
    for (const char* folder : {"Anim", "Image", "Prefabs", "Settings", "StageJson", "Tables", "Tiles"}) {
        fs::copy(stagetool_test::ShippedAssets() / folder, dir.Path() / folder, fs::copy_options::recursive);
    }
    const std::string assets = "--assets " + Quote(dir.Path());

    dir.Write("StageJson/Stage01.json", LongRowOfAreas(true));
    const auto solved = RunTool("solve " + assets + " Stage01");
    ASSERT_EQ(solved.code, 0) << solved.all;
    const nlohmann::json answer = nlohmann::json::parse(solved.out, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << solved.out;
    ASSERT_EQ(answer["lines"].size(), 14u);
    for (const auto& area : answer["lines"]) {
        // The first pair of each area is the train's way through. Arrays compare in order, so it
        // must run from the left anchor to the right one; the area's second pair is left
        // unchecked.
        const auto& through = area.at(0);
        EXPECT_EQ(through, nlohmann::json::array({"Anchor_L0", "Anchor_R0"})) << area.dump();
    }

    dir.Write("StageJson/Stage01.json", LongRowOfAreas(false));
    const auto none = RunTool("solve " + assets + " Stage01");
    EXPECT_EQ(none.code, 1) << none.all;
    EXPECT_EQ(none.out, "no solution\n");

    // Any budget too short to finish the search ends it with its own answer and code.
    const auto gaveUp = RunTool("solve " + assets + " --max-seconds 0.001 Stage01");
    // The board without a solution is still in place, so the search cannot end early by finding
    // one. Code 3 keeps "ran out of time" apart from "proved there is none", which is 1.
    EXPECT_EQ(gaveUp.code, 3) << gaveUp.all;
    EXPECT_EQ(gaveUp.out.rfind("gave up after ", 0), 0u) << gaveUp.out;

    // The last entry has no value of its own, so the option takes "Stage01" as its number and no
    // stage is left.
    for (const char* bad : {"--max-seconds 0", "--max-seconds -2", "--max-seconds ten", "--max-seconds"}) {
        SCOPED_TRACE(bad);
        const auto run = RunTool(std::string("solve ") + bad + " Stage01");
        EXPECT_EQ(run.code, 2) << run.all;
    }
}

// Losing is a valid result of play, so the exit code is 0 and only the printed word differs from a
// clear. The file also has no "stage" field, which play accepts.
TEST(PlayCommand, AWrongDrawingPlaysAsLost) {
    test::TempDir dir;
    const fs::path file = dir.Write("lines.json", R"({"lines": [[["Anchor_L0", "Anchor_B0"]]]})");
    const auto run = RunTool("play Stage02 " + Quote(file));
    EXPECT_EQ(run.code, 0) << run.all;
    EXPECT_EQ(run.out, "lost\n");
}

// Every drawing is meant for Stage01, whose single draw area takes one line between Anchor_T0 and
// Anchor_B0. The cases go from the file itself to its JSON shape and then to how the drawing fits
// the board.
TEST(PlayCommand, RefusesBadLineFilesWithAReason) {
    const struct {
        const char* name;
        const char* text;  // null: the file does not exist; empty: a folder
        const char* expected;
    } cases[] = {
        {"missing", nullptr, "no such file"},
        {"folder", "", "not a regular file"},
        {"not_json", "{\"lines\": [[", "not valid JSON"},
        {"array", "[[[\"Anchor_T0\", \"Anchor_B0\"]]]", "expected an object with \"lines\""},
        {"no_lines", "{\"stage\": \"Stage01\"}", "\"lines\" must be an array"},
        {"other_stage", "{\"stage\": \"Stage02\", \"lines\": [[[\"Anchor_T0\", \"Anchor_B0\"]]]}",
         "the lines are for Stage02, not Stage01"},
        {"area_not_array", "{\"lines\": [\"Anchor_T0\"]}", "\"lines\"[0] must be an array of anchor pairs"},
        {"pair_of_three", "{\"lines\": [[[\"Anchor_T0\", \"Anchor_B0\", \"Anchor_L0\"]]]}",
         "\"lines\"[0][0] must be a pair of anchor names"},
        {"number_anchor", "{\"lines\": [[[\"Anchor_T0\", 3]]]}",
         "\"lines\"[0][0] must be a pair of anchor names"},
        {"two_areas", "{\"lines\": [[[\"Anchor_T0\", \"Anchor_B0\"]], []]}",
         "the stage has 1 draw area(s), the drawing 2"},
        {"two_lines", "{\"lines\": [[[\"Anchor_T0\", \"Anchor_B0\"], [\"Anchor_T0\", \"Anchor_B0\"]]]}",
         "takes 1 line(s), the drawing has 2"},
        {"unknown_anchor", "{\"lines\": [[[\"Anchor_T0\", \"Anchor_X9\"]]]}",
         "has no anchor \"Anchor_X9\" (it has Anchor_T0, Anchor_B0)"},
        // Kept off by the stage's mask (east) or facing a blank tile (west).
        {"removed_anchor", "{\"lines\": [[[\"Anchor_T0\", \"Anchor_L0\"]]]}", "has no anchor \"Anchor_L0\""},
        {"same_anchor", "{\"lines\": [[[\"Anchor_T0\", \"Anchor_T0\"]]]}",
         "uses Anchor_T0 for two line ends"},
        {"deep", "{\"lines\": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]}", "nests deeper than 16 levels"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The null test has to come first, since *c.text reads the first character to tell an
        // empty string from real text.
        fs::path file = !c.text   ? dir.Path() / "absent.json"
                        : *c.text ? dir.Write(std::string(c.name) + ".json", c.text)
                                  : dir.Path();
        const auto run = RunTool("play Stage01 " + Quote(file));
        EXPECT_FALSE(stagetool_test::Crashed(run)) << run.all;
        EXPECT_EQ(run.code, 1);
        // Nothing may appear on stdout, so the reason matched below must have come from stderr.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.all.find(c.expected), std::string::npos) << run.all;
    }
    // Leaving the file out is a usage error, unlike a file that is named but cannot be used.
    EXPECT_EQ(RunTool("play Stage01").code, 2);
}

}  // namespace
