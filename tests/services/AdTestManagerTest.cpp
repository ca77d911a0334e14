/*
 * Works the buttons of an ad test screen in both directions: the manager's state decides which
 * buttons can be pressed, and presses travel through the manager to the scripted SDK. The screen
 * updates its buttons as frames pass, so a Step is needed between a change of state and a look at
 * interactable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/services/AdTestManager.h"
#include "tests/services/AdFixture.h"

namespace {

using eng::sdk::AdFormat;
using services_test::AdTest;

TEST_F(AdTest, TestScreenOffersOnlyWhatCanHappenAndDrivesTheManager) {
    AdTestManager* screen = AdTestManager::Create();
    Step();
    EXPECT_FALSE(screen->m_cCreateBanner->interactable()) << "no manager yet";

    // The manager appears after the screen, which has to pick it up by itself in a later frame.
    AdManager* ads = ReadyManager();
    Step();
    EXPECT_TRUE(screen->m_cCreateBanner->interactable());
    EXPECT_FALSE(screen->m_cDeleteBanner->interactable());
    EXPECT_TRUE(screen->m_cCreateMrec->interactable());
    EXPECT_FALSE(screen->m_cShowInterstitial->interactable());
    EXPECT_FALSE(screen->m_cShowRewarded->interactable());

    // Only the rewarded ad is made ready, so the interstitial button must stay off below.
    sdk->SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(screen->m_cCreateBanner->Press());
    ASSERT_TRUE(screen->m_cCreateMrec->Press());
    Step();
    EXPECT_TRUE(ads->IsEnableBanner());
    EXPECT_FALSE(screen->m_cCreateBanner->interactable());
    EXPECT_TRUE(screen->m_cDeleteBanner->interactable());
    EXPECT_FALSE(screen->m_cCreateMrec->interactable());
    EXPECT_TRUE(screen->m_cDeleteMrec->interactable());
    EXPECT_TRUE(screen->m_cShowRewarded->interactable());
    EXPECT_FALSE(screen->m_cShowInterstitial->interactable());

    sdk->ClearCalls();
    screen->m_cShowRewarded->Press();
    screen->m_cDeleteBanner->Press();
    // The button index equals the manager's position number: 3 is CenterLeft, 4 Centered, 8
    // BottomRight. No frame is stepped before the comparison, so each press has to act at once.
    screen->m_cBannerPosButtons[3]->Press();  // LC
    screen->m_cMrecPosButtons[4]->Press();    // CC
    screen->m_cMrecPosButtons[8]->Press();    // RB
    EXPECT_EQ(sdk->calls(), (std::vector<std::string>{
                                "ShowAd Rewarded " + Reward(),
                                "HideAdView Banner " + Banner(),
                                "UpdateAdViewPosition Banner " + Banner() + " CenterLeft",
                                "UpdateAdViewPosition MRec " + Mrec() + " Centered",
                                "UpdateAdViewPosition MRec " + Mrec() + " BottomRight",
                            }));
}

}  // namespace
