/*
 * Drives an AdManager against a scripted SDK that records each call as text and fires ad events on
 * demand, so the tests compare exact call lists, retry waits and the state the manager reports.
 * Many tests start from ReadyManager, which has already reported the SDK's start and cleared the
 * recorded calls, so their counts begin at zero. The retry tests run once per full-screen format
 * and measure waits in game time, one frame of 1/60 s after another. The last tests cover
 * lifetimes: destroyed screens and managers, a second manager, and scene loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "tests/services/AdFixture.h"

namespace {

using eng::sdk::AdEventKind;
using eng::sdk::AdFormat;
using eng::sdk::AdViewPosition;
using services_test::AdTest;

TEST_F(AdTest, StartsOnItsFirstFrameAndPreparesThePlacementsOnceTheSdkIsUp) {
    AdManager* ads = MakeManager(sdk);
    EXPECT_FALSE(ads->IsInit());
    EXPECT_TRUE(sdk->calls().empty());
    Step();
    // The start callback is registered before InitializeSdk, so a start reported straight away
    // would still be heard. Comparing whole vectors checks the order and that nothing else was
    // called.
    EXPECT_EQ(sdk->calls(), (std::vector<std::string>{"SetOnSdkInitialized", "SetSdkKey " + Settings().sdkKey,
                                                      "InitializeSdk"}));
    EXPECT_TRUE(ads->IsInit());
    EXPECT_FALSE(ads->IsReady());

    // Before the SDK is up nothing that needs it happens.
    sdk->ClearCalls();
    // With the ad marked ready in the script, the refusals below can only come from the manager's
    // own check that the SDK is up.
    sdk->SetReady(AdFormat::Interstitial, true);
    ads->EnableBanner();
    ads->DisableBanner();
    ads->EnableMRec();
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->IsLoadInterstitial());
    EXPECT_FALSE(ads->IsEnableBanner());
    EXPECT_TRUE(sdk->calls().empty());

    ads->InitialiseSdk();  // a second start is refused
    Step(3);
    EXPECT_EQ(sdk->CountCalls("InitializeSdk"), 0);

    sdk->FireSdkInitialized();
    EXPECT_TRUE(ads->IsReady());
    // Consent flags come before any ad view or load, and each format's events are set before its
    // view or first load, so no report can arrive unheard. No ShowAdView appears although
    // EnableMRec was called earlier: a request made before the SDK is up is dropped, not queued.
    EXPECT_EQ(sdk->calls(), (std::vector<std::string>{
                                "SetHasUserConsent false",
                                "SetIsAgeRestrictedUser false",
                                "SetDoNotSell false",
                                "SetEvents Banner",
                                "CreateAdView Banner " + Banner() + " BottomCenter",
                                "SetAdViewBackgroundColor Banner " + Banner() + " 0 0 0 1",
                                "SetEvents MRec",
                                "CreateAdView MRec " + Mrec() + " CenterLeft",
                                "SetEvents Interstitial",
                                "LoadAd Interstitial " + Inter(),
                                "SetEvents Rewarded",
                                "LoadAd Rewarded " + Reward(),
                            }));
    // The readiness scripted before the start counts from now on, without a Loaded event having
    // been fired.
    EXPECT_TRUE(ads->IsLoadInterstitial());
    EXPECT_FALSE(ads->IsEnableBanner()) << "the banner stays hidden until a screen shows it";
}

TEST_F(AdTest, BannerAndMrecShowAndHideOnce) {
    AdManager* ads = ReadyManager();
    ads->EnableBanner();
    ads->EnableBanner();
    EXPECT_TRUE(ads->IsEnableBanner());
    EXPECT_EQ(sdk->calls(), std::vector<std::string>{"ShowAdView Banner " + Banner()});
    ads->DisableBanner();
    ads->DisableBanner();
    ads->EnableMRec();
    ads->DisableMRec();
    EXPECT_FALSE(ads->IsEnableBanner());
    EXPECT_FALSE(ads->IsEnableMrec());
    // The list has grown since ReadyManager cleared it, so it still holds the first show. Two
    // enables and two disables of the banner leave one ShowAdView and one HideAdView, because the
    // manager drops a request that changes nothing.
    EXPECT_EQ(sdk->calls(),
              (std::vector<std::string>{"ShowAdView Banner " + Banner(), "HideAdView Banner " + Banner(),
                                        "ShowAdView MRec " + Mrec(), "HideAdView MRec " + Mrec()}));
}

// The manager's position is kept as a plain int so that the table can also hold numbers outside 0
// to 8.
struct PosCase {
    int ours;
    AdViewPosition sdk;
};

class AdPositionTest : public AdTest, public ::testing::WithParamInterface<PosCase> {};

TEST_P(AdPositionTest, MapsToTheSdksNumbering) {
    EXPECT_EQ(AdManager::ToSdkPosition(static_cast<AdManager::ADPOS>(GetParam().ours)), GetParam().sdk);
}

// 0 to 8 run row by row from the top left. The numbers just outside that range, -1 and 9, both
// fall back to Centered, the same result as 4.
INSTANTIATE_TEST_SUITE_P(
    All, AdPositionTest,
    ::testing::Values(PosCase{0, AdViewPosition::TopLeft}, PosCase{1, AdViewPosition::TopCenter},
                      PosCase{2, AdViewPosition::TopRight}, PosCase{3, AdViewPosition::CenterLeft},
                      PosCase{4, AdViewPosition::Centered}, PosCase{5, AdViewPosition::CenterRight},
                      PosCase{6, AdViewPosition::BottomLeft}, PosCase{7, AdViewPosition::BottomCenter},
                      PosCase{8, AdViewPosition::BottomRight}, PosCase{9, AdViewPosition::Centered},
                      PosCase{-1, AdViewPosition::Centered}));

TEST_F(AdTest, PositionUpdatesNeedNoReadiness) {
    AdManager* ads = MakeManager(sdk);
    // No frame has been stepped, so the manager has not even started, yet both positions go
    // straight to the SDK. Showing and hiding, by contrast, wait for the SDK to be up.
    ads->UpdateBannerPos(AdManager::ADPOS::CenterLeft);
    ads->UpdateMRecPos(AdManager::ADPOS::Center);
    EXPECT_EQ(sdk->calls(),
              (std::vector<std::string>{"UpdateAdViewPosition Banner " + Banner() + " CenterLeft",
                                        "UpdateAdViewPosition MRec " + Mrec() + " Centered"}));
}

// Runs the same retry checks for both full-screen formats. The helpers treat every parameter other
// than Interstitial as rewarded, so another format would need its own branch here.
class AdRetryTest : public AdTest, public ::testing::WithParamInterface<AdFormat> {
protected:
    std::string Unit() const { return GetParam() == AdFormat::Interstitial ? Inter() : Reward(); }
    int Attempts(AdManager* ads) const {
        return GetParam() == AdFormat::Interstitial ? ads->RetryAttemptInterstitial()
                                                    : ads->RetryAttemptRewarded();
    }
};

TEST_P(AdRetryTest, FailedLoadsWait248GameSecondsAndASuccessResetsTheWait) {
    AdManager* ads = ReadyManager();
    std::vector<int> codes;
    if (GetParam() == AdFormat::Interstitial) {
        ads->cbHandleOnInterstitialFailed = [&](const std::string&, int code) { codes.push_back(code); };
    } else {
        ads->cbHandleOnRewardedAdFailed = [&](const std::string&, int code) { codes.push_back(code); };
    }
    const double frame = 1.0 / 60.0;
    for (int n = 1; n <= 3; ++n) {
        sdk->Fire(GetParam(), AdEventKind::LoadFailed, Unit(), 200 + n);
        EXPECT_EQ(Attempts(ads), n);
        // The wait is measured from this call, so it has to follow the failure directly, with no
        // frame stepped in between.
        const double waited = SecondsUntilLoad(GetParam());
        // Failures 1, 2 and 3 wait 2, 4 and 8 s. A load can only be seen at the end of a frame, so
        // it may come up to one frame late but never early; 1e-6 absorbs rounding.
        EXPECT_GE(waited, std::pow(2.0, n) - 1e-6) << "failure " << n;
        EXPECT_LT(waited, std::pow(2.0, n) + frame + 1e-6) << "failure " << n;
    }
    EXPECT_EQ(codes, (std::vector<int>{201, 202, 203})) << "codes reach the screens unchanged";

    sdk->Fire(GetParam(), AdEventKind::Loaded, Unit());
    // With the count back at 0, the next failure is attempt 1 again and waits 2^1 = 2 s instead of
    // 2^4 = 16 s.
    EXPECT_EQ(Attempts(ads), 0);
    sdk->Fire(GetParam(), AdEventKind::LoadFailed, Unit(), 1);
    EXPECT_NEAR(SecondsUntilLoad(GetParam()), 2.0, frame + 1e-6);
    // Only a success resets it: the next failure doubles again.
    sdk->Fire(GetParam(), AdEventKind::LoadFailed, Unit(), 1);
    EXPECT_NEAR(SecondsUntilLoad(GetParam()), 4.0, frame + 1e-6);

    // The wait is game time: at half speed two game seconds take four real ones.
    sdk->Fire(GetParam(), AdEventKind::Loaded, Unit());
    // The success just fired puts the count back to 0, so the failure below waits 2 s. At half
    // scale a frame adds 1/120 s of game time, which makes 240 frames.
    eng::Time::SetTimeScale(0.5f);
    Step();
    sdk->Fire(GetParam(), AdEventKind::LoadFailed, Unit(), 1);
    const int64_t startFrame = eng::Time::FrameCount();
    EXPECT_NEAR(SecondsUntilLoad(GetParam()), 2.0, 1.0 / 60);
    EXPECT_NEAR(static_cast<double>(eng::Time::FrameCount() - startFrame), 240, 2);
}

// The wait doubles per failure up to its cap; 2^128 and beyond would be infinite.
TEST(AdRetryDelay, DoublesUpToTheCap) {
    // Attempt 10 gives 2^10 = 1024, which is cut to 64 under the low cap but passes under 3600.
    // Attempts 200 and 2000 go beyond what a float can hold and must still give the cap. Exact
    // comparison works because these powers of two and both caps have exact float values.
    const struct {
        int attempt;
        float cap, seconds;
    } cases[] = {{1, 64, 2},      {10, 64, 64},     {31, 64, 64},     {64, 64, 64}, {200, 64, 64},
                 {10, 3600, 1024}, {31, 3600, 3600}, {2000, 3600, 3600}};
    for (const auto& c : cases) EXPECT_EQ(AdManager::RetryDelay(c.attempt, c.cap), c.seconds) << c.attempt;
}

TEST_P(AdRetryTest, TheWaitStopsGrowingAtTheSettingsCap) {
    // Built by hand instead of through ReadyManager, so that the changed cap is in place before
    // the manager starts.
    AdManager* ads = MakeManager(sdk);
    eng::sdk::AdSettings settings = Settings();
    settings.maxRetryDelaySeconds = 3;
    ads->SetSettings(settings);
    Step();
    sdk->FireSdkInitialized();
    sdk->ClearCalls();
    // The uncapped waits would be 2, 4 and 8 s; the cap of 3 cuts the second and third.
    const double expected[] = {2, 3, 3};
    for (double seconds : expected) {
        sdk->Fire(GetParam(), AdEventKind::LoadFailed, Unit(), 204);
        EXPECT_NEAR(SecondsUntilLoad(GetParam()), seconds, 1.0 / 60 + 1e-6);
    }
}

// The last argument names each case after its format, so a failure shows which placement broke.
INSTANTIATE_TEST_SUITE_P(Placements, AdRetryTest,
                         ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded), [](const auto& info) {
                             return std::string(eng::sdk::AdSdk::FormatName(info.param));
                         });

TEST_F(AdTest, RewardFlagFollowsTheRewardAndLoadsClearIt) {
    AdManager* ads = ReadyManager();
    std::vector<std::string> order;
    // Both callbacks note the flag as a screen would read it from inside the call, which is where
    // its timing matters.
    ads->cbHandleOnRewardedAdReceivedReward = [&](const std::string& unit, const eng::sdk::AdReward& r) {
        order.push_back("reward " + unit + " " + r.label + " " + std::to_string(r.amount) +
                        (ads->IsRewarded() ? " flag" : " noflag"));
    };
    ads->cbHandleOnRewardedAdDismissed = [&](const std::string&) {
        order.push_back(std::string("dismissed") + (ads->IsRewarded() ? " flag" : " noflag"));
    };

    // Closed early: no reward.
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Loaded, Reward());
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Displayed, Reward());
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Hidden, Reward());
    EXPECT_FALSE(ads->IsRewarded());
    // Watched to the end: the flag is set after the reward callback has run.
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Loaded, Reward());
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Displayed, Reward());
    sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, Reward(), 0, {"coins", 5});
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Hidden, Reward());
    // A screen that wants to know whether the ad paid must read IsRewarded when the ad is
    // dismissed; inside the reward callback it still reads false.
    EXPECT_EQ(order, (std::vector<std::string>{"dismissed noflag", "reward " + Reward() + " coins 5 noflag",
                                               "dismissed flag"}));
    EXPECT_TRUE(ads->IsRewarded());
    // Every close loads the next one at once.
    EXPECT_EQ(sdk->CountCalls("LoadAd Rewarded"), 2);
    // Asking for the next ad at the close leaves the flag alone; it is the Loaded event that
    // clears it. A screen therefore has until then to read it.
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Loaded, Reward());
    EXPECT_FALSE(ads->IsRewarded());
}

TEST_F(AdTest, MutesWhileAFullScreenAdIsOnScreenButNotWhenItFailsToDisplay) {
    AdManager* ads = ReadyManager();
    auto mixer = eng::AudioMixer::Create("Main");
    auto group = mixer->AddGroup("Ads", nullptr, std::string(AdManager::kMixerVolumeParameter));
    ads->SetAudioMixerGroup(mixer, group);
    // Starts at a value that neither the muted nor the unmuted state gives, so a read that fills
    // in nothing cannot pass for 0 dB.
    float db = 1;
    int dismissed = 0;
    ads->cbHandleOnInterstitialDismissed = [&](const std::string&) {
        ++dismissed;
        EXPECT_EQ(sdk->CountCalls("LoadAd Interstitial"), 0) << "the slot runs before the next load";
    };

    sdk->Fire(AdFormat::Interstitial, AdEventKind::FailedToDisplay, Inter(), 9);
    EXPECT_EQ(sdk->calls(), std::vector<std::string>{"LoadAd Interstitial " + Inter()})
        << "loaded again at once";
    ASSERT_TRUE(mixer->GetFloat(AdManager::kMixerVolumeParameter, db));
    EXPECT_EQ(db, 0.0f);

    // Drops the load that followed the failed display; otherwise the zero count expected inside
    // the dismissed callback could not hold.
    sdk->ClearCalls();
    sdk->Fire(AdFormat::Interstitial, AdEventKind::Displayed, Inter());
    mixer->GetFloat(AdManager::kMixerVolumeParameter, db);
    EXPECT_EQ(db, -80.0f);
    sdk->Fire(AdFormat::Interstitial, AdEventKind::Hidden, Inter());
    mixer->GetFloat(AdManager::kMixerVolumeParameter, db);
    EXPECT_EQ(db, 0.0f);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(sdk->CountCalls("LoadAd Interstitial"), 1);

    // Without a mixer group muting does nothing (and nothing breaks).
    ads->SetAudioMixerGroup(mixer, nullptr);
    // The parameter still exists in the mixer, so a mute that did not go through the group would
    // read -80 here.
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Displayed, Reward());
    mixer->GetFloat(AdManager::kMixerVolumeParameter, db);
    EXPECT_EQ(db, 0.0f);
}

TEST_F(AdTest, CreateRoutesTheMuteThroughTheMixersAdsControlGroup) {
    auto mixer = eng::AudioMixer::Create("Game");
    AdManager* ads = AdManager::Create(nullptr, mixer);
    ads->SetSdk(sdk);
    ads->SetSettings(Settings());
    EXPECT_EQ(ads->gameObject()->name(), "AdManager");
    EXPECT_EQ(ads->audioMixerGroup(), AdManager::AdsControlGroup(*mixer)) << "found again, not added twice";
    // Hangs a group below the ads control group to show that the mute reaches children: -80 dB is
    // a gain of 10^(-80/20) = 0.0001, under the 0.001 limit.
    auto effects = mixer->AddGroup("SE", AdManager::AdsControlGroup(*mixer));
    Step();
    sdk->FireSdkInitialized();

    sdk->Fire(AdFormat::Rewarded, AdEventKind::Displayed, Reward());
    EXPECT_LT(effects->Gain(), 0.001f);
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Hidden, Reward());
    EXPECT_FLOAT_EQ(effects->Gain(), 1.0f);
}

TEST_F(AdTest, RepeatedSdkReportsPrepareOnceAndPayOnce) {
    AdManager* ads = ReadyManager();
    // ReadyManager has already reported the start once and cleared the calls, so any view or load
    // counted below would come from this repeat.
    sdk->FireSdkInitialized();
    EXPECT_EQ(sdk->CountCalls("CreateAdView"), 0);
    EXPECT_EQ(sdk->CountCalls("LoadAd"), 0);

    int paid = 0;
    ads->cbHandleOnRewardedAdReceivedReward = [&](const std::string&, const eng::sdk::AdReward&) { ++paid; };
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Loaded, Reward());
    sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, Reward(), 0, {"coins", 1});
    // A second reward for the same ad, with no new load in between, must not reach the callback,
    // or the player would be paid twice.
    sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, Reward(), 0, {"coins", 1});
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Hidden, Reward());
    EXPECT_EQ(paid, 1);
    // The next ad pays again.
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Loaded, Reward());
    sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, Reward(), 0, {"coins", 1});
    EXPECT_EQ(paid, 2);
}

// A screen that counts what reaches it.
class CountingScreen : public eng::Component {
public:
    int calls = 0;
};

TEST_F(AdTest, EventsForAGoneScreenReachNothing) {
    AdManager* ads = ReadyManager();
    int emptied = 0;
    ads->cbHandleOnRewardedAdDismissed = [&](const std::string&) { ++emptied; };
    // An emptied slot must be skipped when the Hidden event below arrives.
    ads->cbHandleOnRewardedAdDismissed = nullptr;

    CountingScreen* screen = eng::GameObject::Create("Screen")->AddComponent<CountingScreen>();
    // The inner lambda holds a raw pointer that dangles once the screen is destroyed. WhileAlive
    // keeps it from running after that, so screens need not clear their slots.
    ads->cbHandleOnRewardedAdReceivedReward = AdManager::WhileAlive(
        screen, [screen](const std::string&, const eng::sdk::AdReward&) { ++screen->calls; });
    ads->cbHandleOnInterstitialFailed =
        AdManager::WhileAlive(screen, [screen](const std::string&, int) { ++screen->calls; });
    sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, Reward(), 0, {"coins", 1});
    EXPECT_EQ(screen->calls, 1);
    eng::Destroy(screen->gameObject());
    Step();

    sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, Reward(), 0, {"coins", 1});
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Hidden, Reward());
    sdk->Fire(AdFormat::Interstitial, AdEventKind::LoadFailed, Inter(), 3);
    EXPECT_EQ(emptied, 0);
    EXPECT_TRUE(ads->IsRewarded()) << "the manager's own bookkeeping goes on";

    // A callback that empties its own slot while it runs finishes safely.
    std::string seen;
    // Emptying the slot could destroy the running lambda together with its captures, which the
    // next line still uses. The manager must keep the callable alive during the call, for example
    // by calling a copy.
    ads->cbHandleOnInterstitialLoaded = [ads, &seen](const std::string& unit) {
        ads->cbHandleOnInterstitialLoaded = nullptr;
        seen = unit;
    };
    sdk->Fire(AdFormat::Interstitial, AdEventKind::Loaded, Inter());
    EXPECT_EQ(seen, Inter());
    EXPECT_FALSE(ads->cbHandleOnInterstitialLoaded);
}

TEST_F(AdTest, EventsAfterTheManagerIsGoneAreIgnored) {
    AdManager* ads = ReadyManager();
    eng::Destroy(ads->gameObject());
    Step();
    EXPECT_EQ(AdManager::Instance(), nullptr);
    // The fixture still owns the SDK, so events can be fired after their receiver has been
    // destroyed.
    sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, Reward(), 0, {"coins", 1});
    sdk->Fire(AdFormat::Interstitial, AdEventKind::LoadFailed, Inter(), 3);
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Hidden, Reward());
    // 200 frames are about 3.3 s, longer than the 2 s first retry wait, so a retry that outlived
    // the manager would show up as a load.
    Step(200);
    EXPECT_EQ(sdk->CountCalls("LoadAd"), 0);
}

TEST_F(AdTest, ASecondCopyVanishesWithoutTouchingTheSdk) {
    engine->RegisterScene("Other", [] {});
    AdManager* first = MakeManager(sdk);
    Step();
    // The copy gets an SDK of its own, so a single call from it would be visible.
    auto other = std::make_shared<eng::sdk::ScriptedAdSdk>();
    // Ref turns false once its object is destroyed, which lets the test ask about the copy without
    // touching a dead pointer.
    eng::Ref<AdManager> copy(MakeManager(other));
    EXPECT_EQ(AdManager::Instance(), first);
    Step(2);
    EXPECT_TRUE(other->calls().empty());
    EXPECT_FALSE(copy);
    EXPECT_EQ(sdk->CountCalls("InitializeSdk"), 1);

    // A root manager survives scene loads; one under another object does not.
    eng::Ref<AdManager> kept(first);
    engine->LoadScene("Other");
    Step(2);
    EXPECT_TRUE(kept);
    EXPECT_EQ(AdManager::Instance(), first);
}

TEST_F(AdTest, AManagerUnderAnotherObjectIsNotKeptAcrossScenes) {
    engine->RegisterScene("Other", [] {});
    eng::GameObject* parent = eng::GameObject::Create("Holder");
    // The manager goes down with its parent when the scene changes. Until then it is the instance
    // like any other, and afterwards Instance returns null, not a stale pointer.
    eng::Ref<AdManager> ads(MakeManager(sdk, parent->transform()));
    Step();
    EXPECT_EQ(AdManager::Instance(), ads.Get());
    engine->LoadScene("Other");
    Step(2);
    EXPECT_FALSE(ads);
    EXPECT_EQ(AdManager::Instance(), nullptr);
}

}  // namespace
