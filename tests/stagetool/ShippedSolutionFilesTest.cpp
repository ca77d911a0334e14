/*
 * Checks stored solutions from two sides: the shipped ones are drawn and played in an in-process
 * simulator, and the tool's own written one is read back from a copy of the assets. The first side
 * takes one stage number per case and plays it at both speeds. The second runs the tool once,
 * compares its file with its output, then checks the drawing against the board.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/ResourceLoader.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolution.h"
#include "tests/stagetool/StageToolKit.h"
#include "tests/support/SweptStages.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The hint draws the shipped solution; each one must clear its stage when played at
// normal speed and with the finger held (the two speeds players use). Every stage that
// ships, by its map file, whatever its number; one case a stage.
class ShippedSolutionFile : public ::testing::TestWithParam<int> {};

TEST_P(ShippedSolutionFile, ExistsAndClearsAtBothSpeeds) {
    const int number = GetParam();
    eng::Log::SetEchoToStderr(false);
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        // A new simulator for each speed, so the second run does not start from the finished game
        // of the first.
        StageSimulator sim(stagetool_test::ShippedAssets(), number);
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        const auto drawing = StageSolution::Load(number);
        ASSERT_TRUE(drawing) << "no readable " << StageSolution::ResourcePath(number) << ".json";
        ASSERT_EQ(sim.Draw(*drawing), "");
        StageSimulator::RunOptions options;
        options.fastForward = fast;
        const StageSimulator::Outcome outcome = sim.RunToResult(options);
        EXPECT_EQ(outcome.result, StageSimulator::Result::Clear);
    }
    eng::Log::SetEchoToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedSolutionFile,
                         ::testing::ValuesIn(test::SweptStages(test::ShippedStageFiles())),
                         [](const auto& info) { return test::StageFileName(info.param); });

TEST(ShippedSolutionFiles, SolveWritesTheFileTheGameReads) {
    test::TempDir dir;
    // StageSolutions is left out of the copy, so the Stage02.json read below can only come from
    // the tool.
    for (const char* folder : {"Anim", "Image", "Prefabs", "Settings", "StageJson", "Tables", "Tiles"})
        fs::copy(stagetool_test::ShippedAssets() / folder, dir.Path() / folder, fs::copy_options::recursive);
    const auto run =
        stagetool_test::RunTool("solve --write --assets " + stagetool_test::Quote(dir.Path()) + " Stage02");
    ASSERT_EQ(run.code, 0) << run.all;
    std::ifstream in(dir.Path() / "StageSolutions" / "Stage02.json");
    std::stringstream written;
    written << in.rdbuf();
    // With --write the tool still prints the solution, and both texts must match byte for byte.
    EXPECT_EQ(written.str(), run.out);

    StageSimulator sim(dir.Path(), 2);
    ASSERT_TRUE(sim.Ready());
    const auto drawing = StageSolution::Load(2);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(sim.CheckDrawing(*drawing), "");
}

}  // namespace
