#include <gtest/gtest.h>

#include <string>

#include "apps/railsketch/RunSummary.h"
#include "tests/e2e/TitlePlayKit.h"

namespace {

using RunSummaryTest = e2e_test::TitlePlayTest;

// A straight line where Stage02's train needs a curve: a derailment, a loss.
TEST_F(RunSummaryTest, NamesTheLastOutcomeAfterTheResultsHaveReloadedTheTitle) {
    Boot(2);
    PressStart();
    DrawArea* area = AreaAt(2, 3);
    ASSERT_NE(area, nullptr);
    Stroke(*area, "Anchor_B0", "Anchor_T0");
    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 1200));
    EXPECT_NE(railsketch::HeadlessRunSummary().find("outcome=1"), std::string::npos) << railsketch::HeadlessRunSummary();

    // The results go back to the title on their own (or after a tap, where they wait).
    for (int i = 0; i < 900 && Results() && Results()->WinLose_ != ResultManager::eGAMECLEAR_STATUS::NONE; ++i) {
        if (i % 60 == 59) TouchScreen(eng::TouchPhase::Began, eng::Vector2(360, 640));
        if (i % 60 == 59) TouchScreen(eng::TouchPhase::Ended, eng::Vector2(360, 640));
        Step();
    }
    ASSERT_TRUE(!Results() || Results()->WinLose_ == ResultManager::eGAMECLEAR_STATUS::NONE);
    const std::string summary = railsketch::HeadlessRunSummary();
    EXPECT_NE(summary.find("outcome=1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("coins=0"), std::string::npos) << summary;
}

}  // namespace
