#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/sdk/HouseAdSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/services/AdFixture.h"
#include "tests/support/UiTap.h"

namespace {

using eng::sdk::AdFormat;
using eng::sdk::HouseAdSdk;

// The manager over the shipped house ads, driven as a player would.
class HouseAdFlowTest : public services_test::AdTest {
protected:
    std::shared_ptr<HouseAdSdk> House(eng::sdk::HouseAdSettings s) {
        s.loadDelaySeconds = 0.25f;
        s.rewardedSeconds = 2.0f;
        s.interstitialSeconds = 1.0f;
        return std::make_shared<HouseAdSdk>(s);
    }
    template <class Pred>
    bool StepUntil(Pred done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Tap(eng::Component* c) {
        test::TapCentre(c, [this] { Step(); });
    }
};

TEST_F(HouseAdFlowTest, BannerAppearsOnceReadyAndRewardedPaysOnceWhenWatched) {
    auto house = House({});
    AdManager* ads = MakeManager(house);
    ASSERT_TRUE(StepUntil([&] { return ads->IsReady(); }));
    ads->EnableBanner();
    EXPECT_TRUE(StepUntil([&] { return house->screen().IsAdViewVisible(AdFormat::Banner); }));
    EXPECT_EQ(house->sdkKey(), Settings().sdkKey);
    ASSERT_TRUE(StepUntil([&] { return ads->IsLoadRewarded() && ads->IsLoadInterstitial(); }));

    std::vector<std::string> order;
    ads->cbHandleOnRewardedAdReceivedReward = [&](const std::string&, const eng::sdk::AdReward&) {
        order.push_back("reward");
    };
    ads->cbHandleOnRewardedAdDismissed = [&](const std::string&) {
        order.push_back(ads->IsRewarded() ? "dismissed paid" : "dismissed unpaid");
    };

    // Closed early through its close button: nothing paid.
    ads->ShowRewarded();
    ads->ShowRewarded();  // a second press while it shows does nothing
    Step(30);
    ASSERT_TRUE(house->IsCardShowing());
    Tap(house->screen().closeButton());
    Step();
    EXPECT_EQ(order, std::vector<std::string>{"dismissed unpaid"});
    EXPECT_FALSE(ads->IsRewarded());

    // The next one is loaded by itself; watched to the end it pays once.
    ASSERT_TRUE(StepUntil([&] { return ads->IsLoadRewarded(); }));
    order.clear();
    ads->ShowRewarded();
    Step(130);
    Tap(house->screen().closeButton());
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "dismissed paid"}));
    // The flag holds until the next rewarded ad has loaded (0.25 s after the close).
    EXPECT_TRUE(ads->IsRewarded());
    EXPECT_TRUE(StepUntil([&] { return ads->IsLoadRewarded(); }));
    EXPECT_FALSE(ads->IsRewarded()) << "a fresh load clears the flag";
}

TEST_F(HouseAdFlowTest, AnSdkThatFailsEveryLoadKeepsRetryingAndShowsNothing) {
    eng::sdk::HouseAdSettings none;
    none.fillRate = 0;
    none.failureCodes = {503};
    auto house = House(none);
    AdManager* ads = MakeManager(house);
    std::vector<int> codes;
    ads->cbHandleOnInterstitialFailed = [&](const std::string&, int code) { codes.push_back(code); };
    int dismissed = 0;
    ads->cbHandleOnInterstitialDismissed = [&](const std::string&) { ++dismissed; };

    // Loads fail at 0.25 s, then retry after 2, 4 and 8 s: four failures by 16 s.
    Step(60 * 16);
    EXPECT_EQ(ads->RetryAttemptInterstitial(), 4);
    EXPECT_EQ(ads->RetryAttemptRewarded(), 4);
    EXPECT_EQ(codes, (std::vector<int>{503, 503, 503, 503}));
    EXPECT_FALSE(ads->IsLoadInterstitial());
    ads->ShowInterstitial();
    ads->ShowRewarded();
    Step();
    EXPECT_FALSE(house->IsCardShowing());
    EXPECT_EQ(dismissed, 0);
    ads->EnableBanner();
    Step(60);
    EXPECT_FALSE(house->screen().IsAdViewVisible(AdFormat::Banner));
}

}  // namespace
