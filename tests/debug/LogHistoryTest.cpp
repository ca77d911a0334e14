/*
 * Writes lines through the global eng::Log and checks what a LogHistory keeps of them. A history
 * collects lines simply by existing while they are logged, so each test creates it first. Filters
 * select among the kept lines, whereas the counts per type also include lines already dropped.
 * Echoing to stderr is a global switch, turned off for the test and on again afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/debug/LogHistory.h"

namespace {

// Sets all four fields, so no case depends on the defaults of Filter.
LogHistory::Filter Only(bool info, bool warning, bool error, const char* text = "") {
    LogHistory::Filter filter;
    filter.info = info;
    filter.warning = warning;
    filter.error = error;
    filter.text = text;
    return filter;
}

// The expected lines are in logging order, and the comparison is sensitive to that order.
struct FilterCase {
    const char* name;
    LogHistory::Filter filter;
    std::vector<std::string> shown;
};

class LogHistoryFilterTest : public ::testing::TestWithParam<FilterCase> {
protected:
    void SetUp() override { eng::Log::SetEchoToStderr(false); }
    void TearDown() override { eng::Log::SetEchoToStderr(true); }
};

TEST_P(LogHistoryFilterTest, ShowsTheLinesOfTheCheckedTypesThatHoldTheText) {
    LogHistory history;
    eng::Log::Info("Stage01 loaded");
    eng::Log::Warning("no ad ready");
    eng::Log::Error("stage table: bad row");
    eng::Log::Info("ボタン押下");
    std::vector<std::string> shown;
    // Filtered returns positions in lines(), not texts. They are used at once, because dropping
    // the oldest line or clearing would make them point elsewhere.
    for (size_t i : history.Filtered(GetParam().filter)) shown.push_back(history.lines()[i].text);
    EXPECT_EQ(shown, GetParam().shown);
}

// Type and text must both match: "stage" finds an info and an error line, but with only info
// checked just "Stage01 loaded" remains.
INSTANTIATE_TEST_SUITE_P(
    Filters, LogHistoryFilterTest,
    ::testing::Values(
        FilterCase{"Everything", Only(true, true, true), {"Stage01 loaded", "no ad ready", "stage table: bad row", "ボタン押下"}},
        FilterCase{"ErrorsOnly", Only(false, false, true), {"stage table: bad row"}},
        FilterCase{"NoInfo", Only(false, true, true), {"no ad ready", "stage table: bad row"}},
        FilterCase{"TextAnyCase", Only(true, true, true, "STAGE"), {"Stage01 loaded", "stage table: bad row"}},
        FilterCase{"TextAndType", Only(true, false, false, "stage"), {"Stage01 loaded"}},
        FilterCase{"Japanese", Only(true, true, true, "押下"), {"ボタン押下"}},
        FilterCase{"Nothing", Only(false, false, false), {}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(LogHistoryTest, CountsPerTypeSurviveTheLimitAndClearStartsAfresh) {
    eng::Log::SetEchoToStderr(false);
    LogHistory history(3);
    for (int i = 0; i < 5; ++i) eng::Log::Info("line " + std::to_string(i));
    eng::Log::Error("boom");
    ASSERT_EQ(history.lines().size(), 3u);
    EXPECT_EQ(history.lines().front().text, "line 3");
    EXPECT_EQ(history.Count(eng::LogLevel::Info), 5);
    EXPECT_EQ(history.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(history.Count(eng::LogLevel::Warning), 0);
    history.Clear();
    EXPECT_TRUE(history.lines().empty());
    EXPECT_EQ(history.Count(eng::LogLevel::Info), 0);
    // Clearing resets lines and counts but does not stop the collecting.
    eng::Log::Warning("after");
    EXPECT_EQ(history.Count(eng::LogLevel::Warning), 1);
    eng::Log::SetEchoToStderr(true);
}

}  // namespace
