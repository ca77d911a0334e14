#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/stagetool/StageToolKit.h"
#include "tests/support/SweptStages.h"
#include "tests/support/TempDir.h"

namespace {

using namespace stagetool_test;

// Every shipped stage, in the top and the quarter view, on a phone, a tall phone and a
// square window: every tile in the picture and none under a control. One case a run of
// ten stages, so the runs are framed side by side.
class ShippedStageFraming : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(ShippedStageFraming, SitsBetweenTheControlsOnEveryWindowShape) {
    const RunResult run = RunTool("framing " + test::RunArguments(GetParam()));
    ASSERT_FALSE(Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 0) << run.out;
    std::map<std::string, std::set<std::string>> sizes;
    for (const std::string& line : Lines(run.out)) {
        if (line.rfind("Stage", 0) != 0) continue;
        EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
        sizes[line.substr(0, line.find(' '))].insert(
            line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1));
    }
    EXPECT_EQ(sizes.size(), GetParam().size()) << run.out;
    for (const int number : GetParam())
        EXPECT_EQ(sizes[test::StageFileName(number)],
                  (std::set<std::string>{"720x1280", "540x1200", "1000x1000"}))
            << test::StageFileName(number);
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageFraming,
                         ::testing::ValuesIn(test::StageRuns(test::SweptStages(test::ShippedStageFiles()),
                                                             10)),
                         [](const auto& info) { return test::RunName(info.param); });

// With no stage named, or with --all, every map of the assets is framed: here a copy
// that holds two.
TEST(FramingTest, AllFramesEveryStageFileOfTheAssets) {
    test::TempDir dir;
    const auto assets = AssetsWithStages(dir / "assets", {"Stage01", "Stage05"});
    for (const char* all : {"", " --all"}) {
        const RunResult run = RunTool("framing --assets " + Quote(assets) + all);
        ASSERT_FALSE(Crashed(run)) << run.all;
        EXPECT_EQ(run.code, 0) << run.all;
        std::set<std::string> stages;
        for (const std::string& line : Lines(run.out))
            if (line.rfind("Stage", 0) == 0) stages.insert(line.substr(0, line.find(' ')));
        EXPECT_EQ(stages, (std::set<std::string>{"Stage01", "Stage05"})) << run.all;
    }
}

}  // namespace
