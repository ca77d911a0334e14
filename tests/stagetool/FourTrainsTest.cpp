/*
 * Runs the stage tool on a stage with four trains and checks validation, rendering, and solving
 * followed by playing. The fixture installs the stage in a temporary folder before each test, and
 * the tests point the tool there through --assets. Results are judged by exit code and printed
 * output; the render test also reads back the picture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/ImageFile.h"
#include "tests/stagetool/StageToolKit.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace stagetool_test;

// Four lanes side by side, each start - straight - draw area - straight - goal, with
// trains 1 to 4 in blue, green, red and yellow, all heading south.
class FourTrainStage : public ::testing::Test {
protected:
    void SetUp() override { test::InstallStageFixture(dir.Path(), "four_trains"); }
    std::string Assets() const { return "--assets " + Quote(dir.Path()) + " "; }
    test::TempDir dir;
};

TEST_F(FourTrainStage, Validates) {
    const RunResult run = RunTool("validate " + Assets() + Quote(dir / "StageJson/Stage01.json"));
    EXPECT_EQ(run.code, 0) << run.all;
    EXPECT_EQ(run.out, "");
}

TEST_F(FourTrainStage, RendersTheFourthStartArrowInItsColour) {
    constexpr int scale = 32;
    const fs::path png = dir / "four.png";
    const RunResult run = RunTool("render " + Assets() + "--scale 32 Stage01 " + Quote(png));
    // The skip has to come before the exit code check, or a machine without GL would report a
    // failure.
    if (run.all.find("no GL available") != std::string::npos) GTEST_SKIP() << run.all;
    ASSERT_EQ(run.code, 0) << run.all;
    const auto image = eng::ImageFile::LoadPng(png);
    ASSERT_TRUE(image);
    // Starts on row 0; one tile of margin around the board.
    auto at = [&](int column) { return image->GetPixel((column + 1) * scale + scale / 2, scale + scale / 2); };
    // Column 0 is sampled at pixel (48, 48) and column 6 at (240, 48), since (6 + 1) * 32 + 16 =
    // 240.
    const eng::Vector4 blue = at(0), yellow = at(6);
    EXPECT_GT(blue.b, blue.r + 0.3f) << blue.r << " " << blue.g << " " << blue.b;
    // Yellow is strong in red and green alike, so both are compared with blue; red alone would
    // also accept a red arrow.
    EXPECT_GT(yellow.r, yellow.b + 0.4f) << yellow.r << " " << yellow.g << " " << yellow.b;
    EXPECT_GT(yellow.g, yellow.b + 0.4f) << yellow.r << " " << yellow.g << " " << yellow.b;
}

TEST_F(FourTrainStage, SolvesAndPlaysToAClear) {
    const RunResult solved = RunTool("solve " + Assets() + "Stage01");
    ASSERT_FALSE(Crashed(solved)) << solved.all;
    ASSERT_EQ(solved.code, 0) << solved.all;
    // The solver's output is stored unchanged, so play must accept exactly what solve prints.
    const fs::path lines = dir.Write("lines.json", solved.out);
    const RunResult played = RunTool("play " + Assets() + "Stage01 " + Quote(lines));
    ASSERT_EQ(played.code, 0) << played.all;
    // The one coin lies on lane 4.
    EXPECT_EQ(played.out, "clear coins=1 tickets=0\n");
    EXPECT_EQ(played.all.find("StartTrainDir"), std::string::npos) << played.all;
}

}  // namespace
