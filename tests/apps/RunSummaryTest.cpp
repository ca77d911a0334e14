/*
 * Plays a lost stage in-process and reads the headless run summary twice: on the results, and
 * after the title has been loaded again. The second reading shows that the outcome outlives the
 * results scene it came from.
 */
#include <gtest/gtest.h>

#include <string>

#include "apps/railsketch/RunSummary.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/UiTap.h"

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

    // The loss panel's TITLE goes back to the title.
    eng::GameObject* title = nullptr;
    // The button is looked up anew each frame until it is active, for 60 frames at most.
    for (int i = 0; i < 60 && !(title && title->activeInHierarchy()); ++i) {
        title = eng::GameObject::Find("TitleButton");
        Step();
    }
    ASSERT_NE(title, nullptr);
    test::TapCentre(title->GetComponent<eng::Button>(), [this] { Step(); });
    for (int i = 0; i < 60 && Results() && Results()->WinLose_ != ResultManager::eGAMECLEAR_STATUS::NONE; ++i) Step();
    // Tells a finished wait from one that ran out of its 60 frames. With no live result left, the
    // outcome=1 below must come from a remembered value.
    ASSERT_TRUE(!Results() || Results()->WinLose_ == ResultManager::eGAMECLEAR_STATUS::NONE);
    const std::string summary = railsketch::HeadlessRunSummary();
    EXPECT_NE(summary.find("outcome=1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("coins=0"), std::string::npos) << summary;
}

}  // namespace
