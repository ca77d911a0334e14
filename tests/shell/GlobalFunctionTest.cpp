/*
 * Plays a small three-state animator on a headless engine to pin down the frames at which the
 * animation waits call back and end, then checks the connectivity test, the offline switches and
 * the filter on web addresses. The waits are coroutines started on a component of the animated
 * object, so they advance only as the test steps frames, and they leave the frame numbers of the
 * callback and the end in the fixture. The network tests steer the result through the fixture's
 * reachability value or a settings file and read it back from the return value and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/storage/AssetPaths.h"
#include "src/shell/GlobalFunctionManager.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Status = eng::NetworkReachability::Status;

// "Done" is short and already over after a few frames; "Long" lasts half a second.
constexpr const char* kController = R"({
  "name": "Waits",
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Done",
    "states": [
      {"name": "Done", "length": 0.05},
      {"name": "Long", "length": 0.5},
      {"name": "Other", "length": 1.0, "loop": true}
    ],
    "transitions": []
  }]
})";

// Adds nothing to a component; it exists so that a routine has an owner to be started on.
class Host : public eng::Component {};

// Puts the animator and the host on one object. Each test gets a fresh pair, with the animator in
// "Done", its default state, until a test plays another.
class GlobalFunctionTest : public shell_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        std::string error;
        auto controller = eng::AnimatorController::ParseText(kController, "test", error);
        // A parse error in the JSON above ends the set-up here, so the animator never receives a
        // null controller.
        ASSERT_TRUE(controller) << error;
        eng::GameObject* go = eng::GameObject::Create("Animated");
        animator = go->AddComponent<eng::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        host = go->AddComponent<Host>();
    }

    // Runs the wait on the host and notes the frames of the callback and of the end.
    eng::Routine Watch(std::string state, bool change) {
        // Written by the wait itself through its callback, whereas endFrame is written after the
        // wait has returned; the tests compare the two to see how long the wait lingers after
        // calling back.
        auto note = [this] { callbackFrame = eng::Time::FrameCount(); };
        if (change) {
            co_await GlobalFunctionManager::ChangeAnimCheckRoutine(animator, std::move(state), note);
        } else {
            co_await GlobalFunctionManager::WaitEndAnimRoutine(animator, std::move(state), note);
        }
        endFrame = eng::Time::FrameCount();
    }

    eng::Animator* animator = nullptr;
    Host* host = nullptr;
    // Both use -1 for "not yet", which no real frame number can be. A test that starts a second
    // wait has to set them back first.
    int64_t callbackFrame = -1;
    int64_t endFrame = -1;
};

// Ten frames at 60 a second are about 0.17 seconds, well past the 0.05 of "Done", so the wait
// starts on a finished state. The exact offsets of 1 and 3 frames are the contract here.
TEST_F(GlobalFunctionTest, WaitOnAStateAlreadyAtItsEndCallsBackAfterOneFrameAndEndsAfterThree) {
    Step(10);
    ASSERT_TRUE(GlobalFunctionManager::IsEndAnim(animator, "Done"));
    const int64_t start = eng::Time::FrameCount();
    host->StartRoutine(Watch("Done", false));
    Step(5);
    EXPECT_EQ(callbackFrame, start + 1);
    EXPECT_EQ(endFrame, start + 3);
}

// "Long" needs 0.5 seconds, or 30 frames. Nothing may happen while it is not playing, nor 20
// frames into it; the next 30 bring it to 50 frames, past its end.
TEST_F(GlobalFunctionTest, WaitEndsOnlyAfterTheNamedStateHasPlayedThrough) {
    host->StartRoutine(Watch("Long", false));
    Step(20);
    EXPECT_EQ(endFrame, -1) << "the state was never entered";
    animator->Play("Long");
    Step(20);  // a third of a second: still short of its end
    EXPECT_FALSE(GlobalFunctionManager::IsEndAnim(animator, "Long"));
    EXPECT_EQ(callbackFrame, -1);
    Step(30);
    EXPECT_TRUE(GlobalFunctionManager::IsEndAnim(animator, "Long"));
    EXPECT_GT(callbackFrame, 0);
    EXPECT_GT(endFrame, callbackFrame);
}

// Whatever waits (a button lock, a touch blocker) is never held for good.
TEST_F(GlobalFunctionTest, AWaitOnAMissingOrNeverPlayedStateGivesUpWithAWarning) {
    // No frame is stepped between here and the checks: the routine runs at once up to its first
    // suspension, and with a missing state it gets to its end without suspending, so both frames
    // equal the start.
    const int64_t start = eng::Time::FrameCount();
    host->StartRoutine(Watch("SurpriseOut", false));
    EXPECT_EQ(endFrame, start) << "no such state: nothing to wait for";
    EXPECT_EQ(callbackFrame, start);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "SurpriseOut"));

    // "Long" exists but is never played: its half second and the margin, then no more.
    callbackFrame = endFrame = -1;
    host->StartRoutine(Watch("Long", false));
    // The clip's length plus the margin, turned into frames at 60 a second. The checks sit 5
    // frames before and 5 after this limit, which leaves room for rounding and for the few frames
    // between callback and end.
    const int limit = static_cast<int>((0.5 + GlobalFunctionManager::kAnimWaitMarginSeconds) * 60);
    Step(limit - 5);
    EXPECT_EQ(endFrame, -1);
    Step(10);
    EXPECT_GT(endFrame, 0);
    EXPECT_GT(callbackFrame, 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Long"));
}

// "Other" loops, so it has no end that could release the wait; only playing another state does.
// Here the end follows the callback by one frame.
TEST_F(GlobalFunctionTest, ChangeCheckEndsOnceTheAnimatorHasLeftTheState) {
    animator->Play("Other");
    Step(2);
    host->StartRoutine(Watch("Other", true));
    Step(10);
    EXPECT_EQ(callbackFrame, -1);
    animator->Play("Long");
    Step(3);
    EXPECT_GT(callbackFrame, 0);
    EXPECT_EQ(endFrame, callbackFrame + 1);
}

TEST_F(GlobalFunctionTest, ConnectivityCheckLogsHowTheNetworkIsReached) {
    struct Case {
        Status status;
        bool online;
        const char* line;
    };
    const Case cases[] = {
        {Status::NotReachable, false, "ネットワークには到達不可"},
        {Status::ReachableViaCarrierDataNetwork, true, "キャリアデータネットワーク経由で到達可能"},
        {Status::ReachableViaLocalAreaNetwork, true, "Wifiまたはケーブル経由で到達可能"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.Clear();
        reachability = c.status;
        EXPECT_EQ(GlobalFunctionManager::InternetConditionCheck(), c.online);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, c.line));
    }
    log.Clear();
    // A value outside the three statuses above. It must count as offline and be logged as an
    // error, not fall through to online.
    reachability = static_cast<Status>(7);
    EXPECT_FALSE(GlobalFunctionManager::InternetConditionCheck());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "エラー発生　"));
}

// The log line is the same as for a network that really is unreachable, so the log does not tell
// the two apart.
TEST_F(GlobalFunctionTest, TheDebugSwitchForcesOfflineOverAWorkingNetwork) {
    reachability = Status::ReachableViaLocalAreaNetwork;
    GlobalFunctionManager::SetDebugForceOffline(true);
    EXPECT_FALSE(GlobalFunctionManager::InternetConditionCheck());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "ネットワークには到達不可"));
    GlobalFunctionManager::SetDebugForceOffline(false);
    EXPECT_TRUE(GlobalFunctionManager::InternetConditionCheck());
}

TEST_F(GlobalFunctionTest, TheNetworkSettingForcesOfflineAndIgnoresAnythingButABoolean) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Settings");
    const std::filesystem::path previous = eng::AssetPaths::AssetRoot();
    eng::AssetPaths::SetAssetRoot(dir.Path());
    // The stream is a temporary that closes at the end of its own statement, so the text is on
    // disk before the settings are reloaded.
    auto write = [&](const char* text) {
        std::ofstream(dir.Path() / "Settings" / "Network.json") << text;
        GlobalFunctionManager::ReloadNetworkSettings();
    };
    write(R"({"ForceOffline": true})");
    EXPECT_FALSE(GlobalFunctionManager::InternetConditionCheck());
    // The previous text forced offline. Being online now shows that a value of the wrong type
    // falls back to "not forced" and does not keep the earlier setting.
    write(R"({"ForceOffline": "yes"})");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "ForceOffline"));
    EXPECT_TRUE(GlobalFunctionManager::InternetConditionCheck());
    write("{not json");
    EXPECT_TRUE(GlobalFunctionManager::InternetConditionCheck());
    // A top-level array (the setting wrapped by mistake) is said to be ignored.
    write(R"([{"ForceOffline": true}])");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Settings/Network is not a JSON object (it is array)"));
    EXPECT_TRUE(GlobalFunctionManager::InternetConditionCheck());
    // The asset root outlives the test, and the setting is read only on a reload. Both steps are
    // needed, root first, or later tests would see the temporary folder or its last setting.
    eng::AssetPaths::SetAssetRoot(previous);
    GlobalFunctionManager::ReloadNetworkSettings();
    EXPECT_FALSE(GlobalFunctionManager::SettingForceOffline());
}

// Refused are the empty string, other schemes and an address with a space in its host. The two
// http and https addresses must arrive unchanged and in order.
TEST_F(GlobalFunctionTest, OnlyWebAddressesReachTheBrowser) {
    for (const char* url : {"", "javascript:alert(1)", "file:///etc/passwd", "https://a b.example/",
                            "https://railsketch.example/terms/policy.html", "http://example.org/x"}) {
        GlobalFunctionManager::OpenURL(url);
    }
    EXPECT_EQ(app->OpenedUrls(), (std::vector<std::string>{"https://railsketch.example/terms/policy.html",
                                                           "http://example.org/x"}));
}

}  // namespace
