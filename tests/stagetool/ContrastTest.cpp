#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/stagetool/StageToolKit.h"
#include "tests/support/SweptStages.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace stagetool_test;

// Every stage that ships, whoever adds it: its drawing phase as the game renders it at
// 720 x 1280, with a line on every draw area, keeps every piece at 3 : 1 or more. One
// case a run of four stages, so the runs render side by side.
class ShippedStageContrast : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(ShippedStageContrast, KeepsItsPiecesApartFromTheirSurroundings) {
    test::TempDir dir;
    const RunResult run =
        RunTool("contrast --save " + Quote(dir.Path()) + " " + test::RunArguments(GetParam()));
    if (run.all.find("no GL available") != std::string::npos) GTEST_SKIP() << run.all;
    ASSERT_FALSE(Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 0) << run.out;

    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), GetParam().size()) << run.all;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string stage = test::StageFileName(GetParam()[i]);
        EXPECT_EQ(line.substr(0, line.find(' ')), stage) << line;
        // Every kind of piece was found and measured.
        for (const char* piece : {"pad=", "anchor=", "goal-frame=", "goal-number=", "train=", "line="}) {
            EXPECT_NE(line.find(piece), std::string::npos) << line;
            EXPECT_EQ(line.find(std::string(piece) + "-"), std::string::npos) << line;
        }
        EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
        EXPECT_TRUE(fs::exists(dir / (stage + ".png"))) << stage;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageContrast,
                         ::testing::ValuesIn(test::StageRuns(test::SweptStages(test::ShippedStageFiles()),
                                                             4)),
                         [](const auto& info) { return test::RunName(info.param); });

// --all measures every map under the asset folder: here a copy that holds two.
TEST(ContrastTest, AllMeasuresEveryStageFileOfTheAssets) {
    test::TempDir dir;
    const fs::path assets = AssetsWithStages(dir / "assets", {"Stage01", "Stage05"});
    const RunResult run = RunTool("contrast --assets " + Quote(assets) + " --all");
    if (run.all.find("no GL available") != std::string::npos) GTEST_SKIP() << run.all;
    ASSERT_FALSE(Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 0) << run.all;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.all;
    EXPECT_EQ(lines[0].rfind("Stage01 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Stage05 ", 0), 0u) << lines[1];
}

TEST(ContrastTest, NamesThatAreNoStageAreRefused) {
    const RunResult run = RunTool("contrast Stage1x");
    EXPECT_EQ(run.code, 2) << run.all;
    EXPECT_NE(run.all.find("not a stage name"), std::string::npos) << run.all;
}

}  // namespace
