/*
 * Feeds the command-line tool one bad option value per case, across its generate, solve, render
 * and play commands, and checks the exit code and the wording of the refusal. Each table row at
 * the end becomes a test of its own, so a new limit needs only a new row. The bounds are spelled
 * out in the expected texts, so changing a limit in the tool means changing its rows here too.
 */
#include <gtest/gtest.h>

#include "tests/stagetool/StageToolKit.h"

namespace {

using namespace stagetool_test;

// A refused option value is a usage error whose message says what the option takes,
// bounds included, and what it got.
struct RefusedValue {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits or underscores, as GoogleTest requires.
    const char* label;
    const char* args;
    // Matched as a substring of the output, so text around it may change freely, but the quoted
    // value and bounds must match exactly.
    const char* says;
};

class OptionLimitsTest : public ::testing::TestWithParam<RefusedValue> {};

TEST_P(OptionLimitsTest, NamesWhatTheOptionTakes) {
    const RunResult run = RunTool(GetParam().args);
    // Stops the case here, since an exit code means little after a crash.
    ASSERT_FALSE(Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 2) << run.all;
    EXPECT_NE(run.all.find(GetParam().says), std::string::npos) << run.all;
}

// Rows keep their other options within the limits, so only one value can be refused: 17x8 has one
// column too many for 16, while its 8 rows fit 6 to 16. The "none given" rows put the option last,
// leaving no word after it to be read as its value.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionLimitsTest,
    ::testing::Values(
        RefusedValue{"TrainsAbove", "generate --seed 1 --size 8x8 --trains 9 out",
                     "--trains takes a whole number from 1 to 4 (got '9')"},
        RefusedValue{"TrainsNone", "generate --seed 1 --size 8x8 out --trains",
                     "--trains takes a whole number from 1 to 4 (none given)"},
        RefusedValue{"AreasAbove", "generate --seed 1 --size 8x8 --trains 2 --areas 9 out",
                     "--areas takes a whole number from 1 to 8 (got '9')"},
        RefusedValue{"CountZero", "generate --seed 1 --size 8x8 --trains 2 --count 0 out",
                     "--count takes a whole number from 1 to 99 (got '0')"},
        RefusedValue{"CountText", "generate --seed 1 --size 8x8 --trains 2 --count many out",
                     "--count takes a whole number from 1 to 99 (got 'many')"},
        RefusedValue{"SeedNegative", "generate --seed -1 --size 8x8 --trains 2 out",
                     "--seed takes a whole number from 0 to 4611686018427387904 (got '-1')"},
        RefusedValue{"SizeTooWide", "generate --seed 1 --size 17x8 --trains 2 out",
                     "--size takes WxH with 5 to 16 columns and 6 to 16 rows (got '17x8')"},
        RefusedValue{"MaxSecondsAbove", "solve --max-seconds 1e9 Stage01",
                     "--max-seconds takes a number of seconds above 0 and at most 86400 (a day) (got '1e9')"},
        RefusedValue{
            "MaxSecondsNone", "solve Stage01 --max-seconds",
            "--max-seconds takes a number of seconds above 0 and at most 86400 (a day) (none given)"},
        RefusedValue{"ScaleBelow", "render --scale 4 Stage01 out.png",
                     "--scale takes a whole number from 8 to 256 pixels per tile (got '4')"},
        RefusedValue{"SpeedOther", "play --speed 3 Stage01 lines.json", "--speed takes 1 or 5 (got '3')"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
