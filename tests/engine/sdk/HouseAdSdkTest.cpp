/*
 * Drives the house ad SDK through whole ad lifecycles: start, load, show, tap, close and failure.
 * Callbacks write their events as text into one list, and the tests compare that list, so order
 * and number of events are checked as well as content. Time passes only by stepping frames at 60
 * per second, and taps go through the UI like a player's touch. Calls return before their events
 * arrive, so a test has to step frames between a request and its check. Settings are changed
 * before the SDK is made, since they are handed over in its constructor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/sdk/HouseAdSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiTap.h"

namespace {

using eng::sdk::AdEventKind;
using eng::sdk::AdEvents;
using eng::sdk::AdFormat;
using eng::sdk::AdViewPosition;
using eng::sdk::HouseAdSdk;

// The three ids differ, so an event reported for the wrong unit fails the comparison. This one
// ends in four distinct characters, which the masking test looks for in the log.
const std::string kBanner = "0123456789abcdef";
const std::string kInter = "1111111111111111";
const std::string kReward = "2222222222222222";

class HouseAdSdkTest : public test::EngineTest {
protected:
    // Short times keep the frame counts small: 30 frames to load, 60 for an interstitial, 120 for
    // a rewarded ad.
    void SetUp() override {
        EngineTest::SetUp();
        settings.loadDelaySeconds = 0.5f;
        settings.interstitialSeconds = 1.0f;
        settings.rewardedSeconds = 2.0f;
        settings.rewardLabel = "coins";
        settings.rewardAmount = 3;
    }

    // An SDK whose every event lands in `events` as "<Format> <Event> <unit> <code>".
    std::shared_ptr<HouseAdSdk> Make() {
        auto sdk = std::make_shared<HouseAdSdk>(settings);
        sdk->SetOnSdkInitialized([this] { events.push_back("SdkInitialized"); });
        for (AdFormat f : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded}) {
            const std::string name = eng::sdk::AdSdk::FormatName(f);
            // Two steps: the outer lambda takes the event's name and returns the callback that
            // records it. The format name is captured by value because the callbacks outlive this
            // turn of the loop, while the event name is a string literal and can stay a pointer.
            auto unit = [this, name](const char* what) {
                return [this, name, what](const std::string& id) {
                    events.push_back(name + " " + what + " " + id);
                };
            };
            auto error = [this, name](const char* what) {
                return [this, name, what](const std::string& id, int code) {
                    events.push_back(name + " " + what + " " + id + " " + std::to_string(code));
                };
            };
            AdEvents e;
            e.loaded = unit("Loaded");
            e.loadFailed = error("LoadFailed");
            e.failedToDisplay = error("FailedToDisplay");
            e.displayed = unit("Displayed");
            e.clicked = unit("Clicked");
            e.hidden = unit("Hidden");
            e.receivedReward = [this, name](const std::string& id, const eng::sdk::AdReward& r) {
                events.push_back(name + " Reward " + id + " " + r.label + " " + std::to_string(r.amount));
            };
            sdk->SetEvents(f, std::move(e));
        }
        return sdk;
    }
    // The start completes on the first frame. Its event is dropped, so that tests see just what
    // they cause themselves.
    std::shared_ptr<HouseAdSdk> Started() {
        auto sdk = Make();
        sdk->InitializeSdk();
        Step();
        events.clear();
        return sdk;
    }
    // Frames until `what` has happened, or -1 within `limit` frames.
    template <class Pred>
    int FramesUntil(Pred what, int limit = 2000) {
        // The step comes before the check, so the result is the number of frames run and is at
        // least 1. Callers can treat a result above 0 as success.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (what()) return i;
        }
        return -1;
    }
    bool Saw(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    // The tap needs frames to pass for press and release to be seen, so it is given a way to step
    // them. These frames count towards ad times as well.
    void Tap(eng::Component* c) {
        test::TapCentre(c, [this] { Step(); });
    }

    eng::sdk::HouseAdSettings settings;
    std::vector<std::string> events;
};

TEST_F(HouseAdSdkTest, EventsArriveFromTheFrameLoopOnRealTime) {
    auto sdk = Make();
    sdk->InitializeSdk();
    EXPECT_TRUE(events.empty()) << "the start must not complete inside the call";
    Step();
    ASSERT_EQ(events, std::vector<std::string>{"SdkInitialized"});
    events.clear();

    // A stopped game does not hold ads up: they run on real time.
    eng::Time::SetTimeScale(0);
    sdk->LoadAd(AdFormat::Interstitial, kInter);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sdk->IsAdReady(AdFormat::Interstitial, kInter));
    const int frames = FramesUntil([&] { return !events.empty(); });
    EXPECT_NEAR(frames, 30, 1);  // 0.5 s at 60 frames per second
    EXPECT_EQ(events, std::vector<std::string>{"Interstitial Loaded " + kInter});
    EXPECT_TRUE(sdk->IsAdReady(AdFormat::Interstitial, kInter));

    // Asking again for a loaded ad answers again, still from the frame loop.
    events.clear();
    // The answer is already known, yet it still waits for a frame, so a caller's handler does not
    // run inside its own LoadAd call.
    sdk->LoadAd(AdFormat::Interstitial, kInter);
    EXPECT_TRUE(events.empty());
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"Interstitial Loaded " + kInter});
}

TEST_F(HouseAdSdkTest, NoFillFailsEveryLoadWithTheCodesInTurn) {
    // A fill rate of 0 makes each load fail, and with no delay one frame is enough to get the
    // answer.
    settings.fillRate = 0;
    settings.loadDelaySeconds = 0;
    settings.failureCodes = {7, -9};
    auto sdk = Started();
    // Three loads against two codes show the list starting over: 7, -9, 7.
    for (int i = 0; i < 3; ++i) {
        sdk->LoadAd(AdFormat::Rewarded, kReward);
        Step();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Rewarded LoadFailed " + kReward + " 7",
                                                "Rewarded LoadFailed " + kReward + " -9",
                                                "Rewarded LoadFailed " + kReward + " 7"}));
    EXPECT_FALSE(sdk->IsAdReady(AdFormat::Rewarded, kReward));

    events.clear();
    // Showing an ad that did not load is reported through an event with its own error code, and no
    // card opens.
    sdk->ShowAd(AdFormat::Rewarded, kReward);
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"Rewarded FailedToDisplay " + kReward + " " +
                                               std::to_string(HouseAdSdk::kErrorNotReady)});
    EXPECT_FALSE(sdk->IsCardShowing());
}

TEST_F(HouseAdSdkTest, RewardedGrantsOnlyWhenWatchedToTheEnd) {
    auto sdk = Started();
    sdk->LoadAd(AdFormat::Rewarded, kReward);
    ASSERT_GT(FramesUntil([&] { return sdk->IsAdReady(AdFormat::Rewarded, kReward); }), 0);

    // Closed after one second of two: no reward, only the hidden event.
    events.clear();
    sdk->ShowAd(AdFormat::Rewarded, kReward);
    EXPECT_FALSE(sdk->IsAdReady(AdFormat::Rewarded, kReward)) << "a shown ad is used up";
    // 60 frames are 1 s of the 2 s set for a rewarded ad.
    Step(60);
    ASSERT_TRUE(sdk->IsCardShowing());
    eng::Button* close = sdk->screen().closeButton();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->gameObject()->activeInHierarchy()) << "a rewarded ad may be closed at any time";
    Tap(close);
    EXPECT_FALSE(sdk->IsCardShowing());
    EXPECT_EQ(events,
              (std::vector<std::string>{"Rewarded Displayed " + kReward, "Rewarded Hidden " + kReward}));

    // Watched to the end: the reward comes once, before the hidden event.
    sdk->LoadAd(AdFormat::Rewarded, kReward);
    ASSERT_GT(FramesUntil([&] { return sdk->IsAdReady(AdFormat::Rewarded, kReward); }), 0);
    events.clear();
    sdk->ShowAd(AdFormat::Rewarded, kReward);
    // 150 frames are 2.5 s, past the 2 s end, where the countdown gives way to the reward text.
    Step(150);
    EXPECT_EQ(sdk->screen().countdownText()->text(), "Reward earned!");
    Tap(sdk->screen().closeButton());
    Step(5);
    // The extra frames after closing would bring out a second reward or hidden event. Label and
    // amount come from the settings in SetUp.
    EXPECT_EQ(events, (std::vector<std::string>{"Rewarded Displayed " + kReward,
                                                "Rewarded Reward " + kReward + " coins 3",
                                                "Rewarded Hidden " + kReward}));
}

TEST_F(HouseAdSdkTest, CardCoversTheGameAndAnInterstitialClosesOnlyAfterItsCountdown) {
    // A game button right where the card's close button will be.
    eng::Canvas* game = eng::UiBuilder::CreateCanvas("Game");
    // The button is as large as the 720 by 1280 screen, so a touch that got through the card
    // anywhere would be counted.
    eng::Button* below =
        eng::UiBuilder::CreateButton("Below", game->transform(), "", eng::Vector2(720, 1280));
    int belowClicks = 0;
    below->onClick.AddListener([&] { ++belowClicks; });

    auto sdk = Started();
    sdk->LoadAd(AdFormat::Interstitial, kInter);
    ASSERT_GT(FramesUntil([&] { return sdk->IsAdReady(AdFormat::Interstitial, kInter); }), 0);
    events.clear();
    sdk->ShowAd(AdFormat::Interstitial, kInter);
    // Refused while another card is open. The failure must carry the rewarded unit's id and leave
    // the interstitial alone.
    sdk->ShowAd(AdFormat::Rewarded, kReward);  // not loaded: refused, the card stays
    Step();
    ASSERT_TRUE(sdk->IsCardShowing());
    eng::Button* close = sdk->screen().closeButton();
    // The button exists from the start but stays inactive during the countdown, and closing from
    // code is refused as well.
    EXPECT_FALSE(close->gameObject()->activeInHierarchy());
    EXPECT_FALSE(sdk->CloseCard());
    // One frame has passed, so about 0.98 s remain; the text shows whole seconds rounded up.
    EXPECT_EQ(sdk->screen().countdownText()->text(), "1");

    Tap(sdk->screen().callToAction());
    EXPECT_EQ(belowClicks, 0) << "the card takes every touch";
    // The frames already spent plus these 60 take the card past its 1 s.
    Step(60);
    ASSERT_TRUE(close->gameObject()->activeInHierarchy());
    Tap(close);
    EXPECT_FALSE(sdk->IsCardShowing());
    EXPECT_EQ(belowClicks, 0);
    // The refusal stands between Displayed and Clicked, since it was asked for before the tap. The
    // tap on the call to action reports a click but does not close the card.
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "Interstitial Displayed " + kInter,
                  "Rewarded FailedToDisplay " + kReward + " " + std::to_string(HouseAdSdk::kErrorNotReady),
                  "Interstitial Clicked " + kInter, "Interstitial Hidden " + kInter}));
    Tap(below);
    EXPECT_EQ(belowClicks, 1) << "once the card is gone the game takes touches again";
}

TEST_F(HouseAdSdkTest, BannerShowsOnceLoadedAtItsPosition) {
    auto sdk = Started();
    // Creating the view also starts its load; there is no LoadAd call here.
    sdk->CreateAdView(AdFormat::Banner, kBanner, AdViewPosition::BottomCenter);
    sdk->SetAdViewBackgroundColor(AdFormat::Banner, kBanner, eng::Vector4(0, 0, 0, 1));
    // Asked for before the ad has loaded, the wish to show is kept: nothing is visible yet, and
    // the banner appears with the load, without a second call.
    sdk->ShowAdView(AdFormat::Banner, kBanner);
    EXPECT_FALSE(sdk->IsAdViewOnScreen(AdFormat::Banner));
    EXPECT_FALSE(sdk->screen().IsAdViewVisible(AdFormat::Banner));
    ASSERT_GT(FramesUntil([&] { return Saw("Banner Loaded " + kBanner); }), 0);
    EXPECT_TRUE(sdk->screen().IsAdViewVisible(AdFormat::Banner));

    // A strip across the bottom of the screen, the whole width.
    auto corners = sdk->screen().adViewRect(AdFormat::Banner)->GetWorldCorners();
    // Corner 0 is the bottom left, 1 the top left and 2 the top right, with y growing upwards. The
    // strip is 720 wide and 100 high.
    EXPECT_NEAR(corners[0].x, 0, 1);
    EXPECT_NEAR(corners[0].y, 0, 1);
    EXPECT_NEAR(corners[2].x, 720, 1);
    EXPECT_NEAR(corners[2].y, 100, 1);

    sdk->UpdateAdViewPosition(AdFormat::Banner, kBanner, AdViewPosition::TopLeft);
    Step();
    corners = sdk->screen().adViewRect(AdFormat::Banner)->GetWorldCorners();
    EXPECT_NEAR(corners[1].x, 0, 1);
    EXPECT_NEAR(corners[1].y, 1280, 1);
    // In a corner position the view is 640 wide instead of filling the 720 of the screen.
    EXPECT_NEAR(corners[2].x, 640, 1);

    sdk->HideAdView(AdFormat::Banner, kBanner);
    EXPECT_FALSE(sdk->screen().IsAdViewVisible(AdFormat::Banner));
}

TEST_F(HouseAdSdkTest, MisuseIsRefusedWithAnErrorThatHidesTheUnitId) {
    auto sdk = Started();
    sdk->ShowAdView(AdFormat::Banner, kBanner);  // never created
    sdk->LoadAd(AdFormat::Banner, kBanner);      // a banner loads by itself
    sdk->CreateAdView(AdFormat::Rewarded, kReward, AdViewPosition::Centered);
    // One second is twice the load delay, so a load started by mistake would have reported by now.
    Step(60);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sdk->screen().IsAdViewVisible(AdFormat::Banner));
    // No MRec view was created, so there is no position to return.
    EXPECT_FALSE(sdk->adViewPosition(AdFormat::MRec));
    // The masked id keeps its last four characters, enough to tell units apart. The loop then
    // looks through the whole log for either id in full.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "************cdef"));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find(kBanner), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(kReward), std::string::npos) << entry.text;
    }
}

TEST_F(HouseAdSdkTest, OutlivesItsEngine) {
    auto sdk = Started();
    sdk->CreateAdView(AdFormat::Banner, kBanner, AdViewPosition::BottomCenter);
    sdk->ShowAdView(AdFormat::Banner, kBanner);
    // 40 frames cover the 30 that the load takes.
    Step(40);
    ASSERT_TRUE(sdk->screen().IsAdViewVisible(AdFormat::Banner));

    // The old engine is destroyed before its successor is built, so the two do not exist side by
    // side. The SDK is kept across the change.
    engine.reset();
    engine = std::make_unique<eng::Engine>(eng::EngineOptions{});
    // The new engine starts without the fixture's scene, so an empty one is registered and loaded
    // before frames run.
    engine->RegisterScene("TestScene", [] {});
    engine->LoadSceneImmediate("TestScene");
    events.clear();
    // A load that completes now shows that the SDK is being driven by the new engine's frames. The
    // banner was asked for under the old engine and must come back without another call.
    sdk->LoadAd(AdFormat::Interstitial, kInter);
    ASSERT_GT(FramesUntil([&] { return !events.empty(); }), 0);
    EXPECT_EQ(events.front(), "Interstitial Loaded " + kInter);
    EXPECT_TRUE(sdk->screen().IsAdViewVisible(AdFormat::Banner)) << "drawn again in the new engine";
}

}  // namespace
