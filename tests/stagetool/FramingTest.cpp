#include <gtest/gtest.h>

#include <set>

#include "tests/stagetool/StageToolKit.h"

namespace {

using namespace stagetool_test;

// Every shipped stage, in the top and the quarter view, on a phone, a tall phone and a
// square window: every tile in the picture and none under a control.
TEST(FramingTest, EveryShippedStageSitsBetweenTheControlsOnEveryWindowShape) {
    const RunResult run = RunTool("framing --all");
    ASSERT_FALSE(Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 0) << run.out;
    std::set<std::string> sizes;
    int stages = 0;
    for (const std::string& line : Lines(run.out)) {
        if (line.rfind("Stage", 0) != 0) continue;
        ++stages;
        EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
        sizes.insert(line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1));
    }
    EXPECT_EQ(sizes, (std::set<std::string>{"720x1280", "540x1200", "1000x1000"}));
    EXPECT_GE(stages, 3 * 12);
}

}  // namespace
