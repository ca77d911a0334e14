#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/stagetool/StageToolKit.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace stagetool_test;

// Every stage that ships, whoever adds it: its drawing phase as the game renders it at
// 720 x 1280, with a line on every draw area, keeps every piece at 3 : 1 or more.
TEST(ContrastTest, EveryShippedStageKeepsItsPiecesApartFromTheirSurroundings) {
    test::TempDir dir;
    const RunResult run = RunTool("contrast --all --save " + Quote(dir.Path()));
    if (run.all.find("no GL available") != std::string::npos) GTEST_SKIP() << run.all;
    ASSERT_FALSE(Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 0) << run.out;

    std::set<std::string> stages;
    for (const auto& entry : fs::directory_iterator(ShippedAssets() / "StageJson")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && stem.rfind("Stage", 0) == 0) stages.insert(stem);
    }
    ASSERT_FALSE(stages.empty());
    std::set<std::string> reported;
    for (const std::string& line : Lines(run.out)) {
        const std::string stage = line.substr(0, line.find(' '));
        reported.insert(stage);
        // Every kind of piece was found and measured on every stage.
        for (const char* piece : {"pad=", "anchor=", "goal-frame=", "goal-number=", "train=", "line="}) {
            EXPECT_NE(line.find(piece), std::string::npos) << line;
            EXPECT_EQ(line.find(std::string(piece) + "-"), std::string::npos) << line;
        }
        EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
        EXPECT_TRUE(fs::exists(dir / (stage + ".png"))) << stage;
    }
    EXPECT_EQ(reported, stages);
}

TEST(ContrastTest, NamesThatAreNoStageAreRefused) {
    const RunResult run = RunTool("contrast Stage1x");
    EXPECT_EQ(run.code, 2) << run.all;
    EXPECT_NE(run.all.find("not a stage name"), std::string::npos) << run.all;
}

}  // namespace
