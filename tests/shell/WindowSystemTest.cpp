/*
 * Drives the window queue frame by frame: tests request windows by id, step the engine, press
 * buttons by name and check the queue, the overlay and the sounds. The base fixture builds the
 * window system and supplies Open, Until and Answer, and the derived fixtures add an audio
 * manager, leave the templates out or run over parameters. A window has to reach its waiting state
 * before its button reacts, so Answer waits for that, presses, then steps until the window is
 * destroyed. Overlay checks read the state names of its animator, either once or through a hook
 * that Until runs after a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/content/WindowTemplates.h"
#include "src/economy/StorageDataSystem.h"
#include "src/media/AudioManager.h"
#include "src/shell/Window/CoinGetWindowBase.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "src/shell/Window/PauseWindowBase.h"
#include "src/shell/Window/YesNoWindowBase.h"
#include "tests/shell/ShellFixture.h"

namespace {

using Window::WindowBase;
using Window::WindowSystem;
using Id = WindowSystem::eWindowListId;

// Returns the first button whose game object has exactly this name, or null if none matches.
// Answer asserts on the result, while some tests dereference it directly and so count on the
// template having that button.
eng::Button* FindButton(WindowBase* window, const std::string& name) {
    for (eng::Button* button : window->gameObject()->GetComponentsInChildren<eng::Button>(true)) {
        if (button->gameObject()->name() == name) return button;
    }
    return nullptr;
}

// A null animator counts as not being in the state, so a negated check also passes for a window
// without one.
bool InState(const eng::Animator* animator, const char* state) {
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

class WindowSystemTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        shell_test::ShellTest::SetUp();
        // The flag is read here, so a derived fixture has to change it before calling this SetUp.
        if (registerTemplates) WindowTemplates::Register(engine->prefabs());
        system = WindowTemplates::BuildWindowSystem();
        overlay = system->_ScreenOutManager.Get();
        // This frame takes the system past its start. Without it a request would be held back and
        // Open would return null, as ARequestBeforeTheFirstFrameIsCreatedLater shows.
        Step();
    }

    // Asks for a window and hands back the one just queued.
    WindowBase* Open(Id id, bool isScreenOut = false) {
        system->WindowShow(id, isScreenOut);
        // GetCurrentTopWindow gives the newest request, while GetListTopWindow gives the front of
        // the queue. With two windows queued they differ.
        return system->GetCurrentTopWindow();
    }
    // StepUntil that also runs `eachFrame` after every frame.
    int Until(const std::function<bool()>& done, int limit = 240) {
        return StepUntil(
            [&] {
                // The hook runs before the condition, so `done` already sees what this frame
                // recorded. Frames advanced with Step or StepUntil directly do not run it.
                if (eachFrame) eachFrame();
                return done();
            },
            limit);
    }
    bool WaitUntilWaiting(WindowBase* window) {
        // The Ref turns false once the window is destroyed, so a window that dies early ends in a
        // timeout and false, not in a read through a dead pointer.
        eng::Ref<WindowBase> ref(window);
        return Until([&] { return ref && ref->getIsWaiting_(); }) > 0;
    }
    // Call this while the window is still alive, because the Ref is made from the raw pointer.
    // After it returns true that pointer must not be used again.
    bool WaitUntilGone(WindowBase* window) {
        eng::Ref<WindowBase> ref(window);
        return Until([&] { return !ref; }) > 0;
    }
    // Opens to the wait, taps the named button, and steps until the window is gone.
    void Answer(WindowBase* window, const std::string& button) {
        // A failing ASSERT leaves only this helper. The calling test carries on with its next
        // line, so later failures there may just be follow-ups of this one.
        ASSERT_TRUE(WaitUntilWaiting(window));
        eng::Button* b = FindButton(window, button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->Press());
        ASSERT_TRUE(WaitUntilGone(window));
    }

    bool registerTemplates = true;
    // Empty by default, in which case Until skips it. The tests store lambdas here that capture
    // their locals by reference.
    std::function<void()> eachFrame;
    WindowSystem* system = nullptr;
    ScreenOutManager* overlay = nullptr;
};

TEST_F(WindowSystemTest, TwoRequestsInOneFrameAreShownOneAfterTheOther) {
    WindowBase* first = Open(Id::Popup_Text_Credit);
    WindowBase* second = Open(Id::Popup_ConnectionError);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(system->CreateStorageWindowList().size(), 2u);
    EXPECT_EQ(system->GetListTopWindow(), first);
    // Both windows exist as soon as they are requested, but just the front one is active. The
    // other waits as an inactive object.
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());

    ASSERT_TRUE(WaitUntilWaiting(first));
    EXPECT_FALSE(second->gameObject()->activeSelf());
    ASSERT_TRUE(FindButton(first, "OKButton")->Press());

    // The second opens only once the first has closed and been destroyed.
    eng::Ref<WindowBase> firstRef(first);
    bool secondBeforeFirstGone = false;
    const int frames = StepUntil([&] {
        // Checked after each frame, so even a single frame in which both windows are present sets
        // the flag.
        if (second->gameObject()->activeSelf() && firstRef) secondBeforeFirstGone = true;
        return !firstRef;
    });
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(secondBeforeFirstGone);
    EXPECT_EQ(system->GetListTopWindow(), second);

    Answer(second, "OKButton");
    EXPECT_TRUE(system->CreateStorageWindowList().empty());
    EXPECT_EQ(system->GetListTopWindow(), nullptr);
}

TEST_F(WindowSystemTest, ARequestBeforeTheFirstFrameIsCreatedLater) {
    // The frame after this lets the old system go before a new one is built. From here on `system`
    // is dangling, so the rest of the test uses `fresh`.
    eng::Destroy(system->gameObject());
    Step();
    WindowSystem* fresh = WindowTemplates::BuildWindowSystem();
    ASSERT_EQ(WindowSystem::Instance(), fresh);
    ASSERT_FALSE(fresh->InitEnd());
    // Before its first frame the system remembers the request without creating a window, so the
    // queue stays empty until the Step below.
    fresh->WindowShow(Id::Popup_Text_Credit, false);
    EXPECT_EQ(fresh->GetCurrentTopWindow(), nullptr);
    EXPECT_TRUE(fresh->CreateStorageWindowList().empty());
    Step();
    ASSERT_NE(fresh->GetCurrentTopWindow(), nullptr);
    EXPECT_NE(fresh->GetCurrentTopWindow()->GetComponent<OKWindowBase>(), nullptr);
}

// Records which overlay states were entered, frame by frame.
class OverlayTrace {
public:
    explicit OverlayTrace(const ScreenOutManager* overlay)
        : animator_(overlay->GetComponent<eng::Animator>()) {}
    void Sample() {
        const std::string state = animator_->GetCurrentAnimatorStateInfo(0).name;
        // Repeats of the last state are dropped, so Entries counts visits and not frames. Samples
        // of Disable, In, In, Out, Disable are stored as Disable, In, Out, Disable, which gives
        // one entry for "In" and two for "Disable".
        if (states_.empty() || states_.back() != state) states_.push_back(state);
    }
    int Entries(const std::string& state) const {
        int n = 0;
        for (const std::string& s : states_) n += s == state ? 1 : 0;
        return n;
    }
    const std::vector<std::string>& states() const { return states_; }

private:
    eng::Animator* animator_;
    std::vector<std::string> states_;
};

TEST_F(WindowSystemTest, ABatchDarkensTheScreenOnceAndClearsItAfterItsLastWindow) {
    OverlayTrace trace(overlay);
    // Records the state before any request, so the trace begins with the overlay at rest.
    trace.Sample();
    WindowBase* first = Open(Id::Popup_ConnectionError, true);
    // Queued behind a dimmed batch; its own flag does not matter.
    WindowBase* second = Open(Id::Popup_Quitgame, false);
    eng::Ref<WindowBase> secondRef(second);
    bool outBeforeLastGone = false;
    eachFrame = [&] {
        // Sampling comes first so that an "Out" entered in this very frame is caught while the
        // last window still exists.
        trace.Sample();
        if (secondRef && trace.Entries("Out") > 0) outBeforeLastGone = true;
    };

    Answer(first, "OKButton");
    Answer(second, "YesButton");
    // The fade-out is still running when the last window goes, so the trace continues until the
    // overlay switches off.
    ASSERT_GT(Until([&] { return !overlay->Enable(); }), 0);
    EXPECT_FALSE(outBeforeLastGone) << "the overlay must stay up until the last window is gone";
    EXPECT_EQ(trace.Entries("In"), 1);
    EXPECT_EQ(trace.Entries("Out"), 1);
    EXPECT_EQ(trace.states().back(), "Disable");
}

TEST_F(WindowSystemTest, AWindowWithoutScreenOutLeavesTheOverlayAlone) {
    OverlayTrace trace(overlay);
    Answer(Open(Id::Popup_Text_Credit, false), "OKButton");
    // Gives a fade that was started by mistake time to show. The trace is sampled just once, after
    // these frames, so it holds a single name.
    Step(30);
    trace.Sample();
    EXPECT_EQ(trace.states(), std::vector<std::string>{"Disable"});
    EXPECT_FALSE(overlay->GetComponent<eng::Animator>()->GetBool("Switch"));
}

TEST_F(WindowSystemTest, AnOverlayAlreadyUpIsNotFadedInAgainButStillFadedOut) {
    overlay->StartFadeIn();
    // The fade-in has to be finished before the trace starts, or its "In" state would be counted
    // as one caused by the window.
    ASSERT_GT(StepUntil([&] { return overlay->Enable() && !overlay->IsBusy(); }), 0);
    OverlayTrace trace(overlay);
    eachFrame = [&] { trace.Sample(); };
    Answer(Open(Id::Popup_ConnectionError, true), "OKButton");
    ASSERT_GT(Until([&] { return !overlay->Enable(); }), 0);
    EXPECT_EQ(trace.Entries("In"), 0);
    EXPECT_EQ(trace.Entries("Out"), 1);
}

TEST_F(WindowSystemTest, ABatchOverBeforeTheFadeInEndsStillClearsTheOverlay) {
    // A window without animations is open a frame after it is asked for, long before
    // the overlay has come up; the fade-out asked for then must not be lost.
    engine->prefabs().Register("Window/Popup_Review", [] {
        eng::GameObject* root = eng::GameObject::Create("Bare");
        root->AddComponent<eng::CanvasGroup>();
        return root->AddComponent<OKWindowBase>()->gameObject();
    });
    WindowBase* window = Open(Id::Popup_Review, true);
    ASSERT_TRUE(WaitUntilWaiting(window));
    // The bare object has no button to press, so the handler is called directly.
    window->GetComponent<OKWindowBase>()->OnPushOKButton();
    ASSERT_TRUE(WaitUntilGone(window));
    // Proves that the window closed while the fade was still running, which is the case under
    // test.
    ASSERT_TRUE(overlay->IsBusy());
    ASSERT_GT(Until([&] { return !overlay->Enable(); }), 0);
}

// The connection error's OK reloads the scene; the window system and its window live on.
TEST_F(WindowSystemTest, AWindowWhoseCallbackReloadsTheSceneStillClosesAndClearsTheOverlay) {
    WindowBase* window = Open(Id::Popup_ConnectionError, true);
    window->GetComponent<OKWindowBase>()->SetWindowCloseFunc([this] { engine->LoadScene("TestScene"); });
    Answer(window, "OKButton");
    ASSERT_GT(Until([&] { return !overlay->Enable(); }), 0);
    EXPECT_EQ(WindowSystem::Instance(), system);
    EXPECT_TRUE(system->CreateStorageWindowList().empty());
    // A further window has to open and close normally, which shows that the queue still works
    // after the reload.
    Answer(Open(Id::Popup_Text_Credit), "OKButton");
}

class OKButtonTest : public WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        audio = eng::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }
    bool Playing(const std::string& clip) const {
        // Sources that are null or have no clip are skipped, and a clip that is assigned but not
        // playing does not count.
        for (const auto& source : audio->getSeAudioSources()) {
            if (source && source->clip() && source->clip()->name() == clip && source->isPlaying())
                return true;
        }
        return false;
    }
    AudioManager* audio = nullptr;
};

TEST_F(OKButtonTest, OKPlaysTheClickRunsTheCallbackThenCloses) {
    WindowBase* window = Open(Id::Popup_ConnectionError, true);
    auto* ok = window->GetComponent<OKWindowBase>();
    ASSERT_NE(ok, nullptr);
    bool seenByCallback = false;
    int calls = 0;
    ok->SetWindowCloseFunc([&] {
        ++calls;
        // Still on screen, first in the queue, not yet closing, and the click already sounds.
        seenByCallback = system->GetListTopWindow() == window && window->gameObject()->activeInHierarchy() &&
                         !InState(window->GetAnimator(), WindowBase::CloseStateName) && Playing("puyon1");
    });
    ASSERT_TRUE(WaitUntilWaiting(window));
    eng::Button* button = FindButton(window, "OKButton");
    ASSERT_TRUE(button->Press());
    button->Press();  // a second tap in the same frame changes nothing
    // No frame has passed since the press, so the callback must have run inside Press itself.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seenByCallback);

    // One frame after the tap touches are off and Press returns false. One frame later the close
    // animation is playing.
    Step();
    EXPECT_FALSE(window->_CanvasGroup->blocksRaycasts());
    EXPECT_FALSE(button->Press());
    Step();
    EXPECT_TRUE(InState(window->GetAnimator(), WindowBase::CloseStateName));
    ASSERT_TRUE(WaitUntilGone(window));
    EXPECT_EQ(calls, 1);
}

TEST_F(OKButtonTest, TouchesAreOffWhileTheWindowOpens) {
    WindowBase* window = Open(Id::Popup_Text_Credit);
    Step();
    EXPECT_TRUE(InState(window->GetAnimator(), WindowBase::OpenStateName));
    EXPECT_FALSE(window->_CanvasGroup->blocksRaycasts());
    EXPECT_FALSE(FindButton(window, "OKButton")->Press());
    ASSERT_TRUE(WaitUntilWaiting(window));
    EXPECT_TRUE(window->_CanvasGroup->blocksRaycasts());
    EXPECT_TRUE(window->_CanvasGroup->interactable());
}

// One tap and the number of calls expected from each callback: {"YesButton", 1, 0} means yes runs
// once and no not at all.
struct YesNoCase {
    const char* button;
    int yes;
    int no;
};

// The fixture already derives from the gtest Test class, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class YesNoTest : public OKButtonTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(YesNoTest, EachButtonRunsOnlyItsOwnCallbackSilently) {
    WindowBase* window = Open(Id::Popup_Quitgame, true);
    auto* question = window->GetComponent<YesNoWindowBase>();
    ASSERT_NE(question, nullptr);
    int yes = 0;
    int no = 0;
    question->SetWindowYesFunc([&] { ++yes; });
    question->SetWindowNoFunc([&] { ++no; });
    Answer(window, GetParam().button);
    EXPECT_EQ(yes, GetParam().yes);
    EXPECT_EQ(no, GetParam().no);
    EXPECT_FALSE(Playing("puyon1"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, YesNoTest,
                         ::testing::Values(YesNoCase{"YesButton", 1, 0}, YesNoCase{"NoButton", 0, 1}));

TEST_F(OKButtonTest, AButtonWithoutACallbackOnlyCloses) {
    // Neither callback is set on this window, so the tap has nothing to run before closing.
    WindowBase* window = Open(Id::Popup_Text_QuitGame);
    Answer(window, "NoButton");
    EXPECT_TRUE(system->CreateStorageWindowList().empty());
}

TEST_F(OKButtonTest, TheSkinRewardFillsItselfFromTheHandOverBoxAndSoundsTheFanfare) {
    auto* box = eng::GameObject::Create("StorageDataSystem")->AddComponent<StorageDataSystem>();
    auto skin = std::make_unique<SkinGetWindowData>();
    skin->_SkinID = "4";
    box->DataStorage(StorageDataSystem::eDataType::OK_WINDOWDATA, std::move(skin));

    // Queued behind another window, so the start callback is in place when its turn comes.
    WindowBase* before = Open(Id::Popup_Text_Credit);
    WindowBase* window = Open(Id::Popup_Reward_GetSkin, true);
    auto* reward = window->GetComponent<SkinGetWindowBase>();
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(reward->_SkinImage(), nullptr);
    int started = 0;
    reward->SetWindowStartSetting([&] { ++started; });
    Answer(before, "OKButton");
    bool fanfare = false;
    // Latches to true, because the clip may start and end before the window reaches its waiting
    // state.
    eachFrame = [&] { fanfare = fanfare || Playing("hero1"); };
    ASSERT_TRUE(WaitUntilWaiting(window));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(fanfare);
    Answer(window, "OKButton");

    // Without a skin record the start callback is left out.
    box->DataStorage(StorageDataSystem::eDataType::OK_WINDOWDATA, std::make_unique<CoinGetStorageData>());
    before = Open(Id::Popup_Text_Credit);
    Open(Id::Popup_Reward_GetSkin)->GetComponent<SkinGetWindowBase>()->SetWindowStartSetting([&] {
        ++started;
    });
    Answer(before, "OKButton");
    // The window in front has been destroyed by now, so the front of the queue is the skin window
    // requested above.
    Answer(system->GetListTopWindow(), "OKButton");
    EXPECT_EQ(started, 1);
}

TEST_F(OKButtonTest, TheCoinWindowShowsTheHandedOverCoins) {
    auto* box = eng::GameObject::Create("StorageDataSystem")->AddComponent<StorageDataSystem>();
    auto coins = std::make_unique<CoinGetStorageData>();
    coins->_GetCoinValue = 250;
    box->DataStorage(StorageDataSystem::eDataType::COINGET_WINDOWDATA, std::move(coins));
    WindowBase* window = Open(Id::Window_GetCoin);
    ASSERT_TRUE(WaitUntilWaiting(window));
    // The stored value 250 is shown with a plus sign and a space in front, giving "+ 250".
    EXPECT_EQ(window->GetComponent<CoinGetWindowBase>()->_GetCoinText->text(), "+ 250");
}

class MissingTemplatesTest : public WindowSystemTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which reads the flag.
        registerTemplates = false;
        WindowSystemTest::SetUp();
    }
};

TEST_F(MissingTemplatesTest, AMissingTemplateDropsTheRequestAndIsTriedAgainNextTime) {
    system->WindowShow(Id::Popup_Text_Credit, false);
    EXPECT_TRUE(system->CreateStorageWindowList().empty());
    // The failed lookup is not cached, so the request after the registration below can find the
    // template.
    EXPECT_FALSE(system->IsTemplateCached(Id::Popup_Text_Credit));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Window/Popup_Text_Credit"));
    Step(3);

    WindowTemplates::Register(engine->prefabs());
    WindowBase* window = Open(Id::Popup_Text_Credit);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(system->IsTemplateCached(Id::Popup_Text_Credit));
    Answer(window, "OKButton");
}

TEST_F(MissingTemplatesTest, ATemplateWithoutAWindowIsDroppedAndItsCopyRemoved) {
    engine->prefabs().Register("Window/Popup_Review", [] { return eng::GameObject::Create("NotAWindow"); });
    // This request asks for a dark screen. A dropped request must leave the overlay off, since no
    // window would follow whose closing could clear it, and the last check covers that.
    system->WindowShow(Id::Popup_Review, true);
    EXPECT_TRUE(system->CreateStorageWindowList().empty());
    EXPECT_FALSE(system->IsTemplateCached(Id::Popup_Review));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Window/Popup_Review"));
    // The rejected copy is gone after this frame, so the lookup by name is made only then.
    Step();
    EXPECT_EQ(eng::GameObject::Find("NotAWindow"), nullptr);
    EXPECT_FALSE(overlay->GetComponent<eng::Animator>()->GetBool("Switch"));
}

// Every id has a template that builds cleanly into a window of the expected kind, with
// the two animation states the window system plays.
class TemplateTest : public WindowSystemTest, public ::testing::WithParamInterface<int> {};

TEST_P(TemplateTest, BuildsAWindowWithItsStates) {
    const auto id = static_cast<Id>(GetParam());
    // Drops messages left by the setup, so the counts below concern just this window.
    log.Clear();
    WindowBase* window = Open(id);
    ASSERT_NE(window, nullptr) << WindowSystem::TemplatePath(id);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    ASSERT_NE(window->GetAnimator(), nullptr);
    for (const char* state : {WindowBase::OpenStateName, WindowBase::CloseStateName})
        EXPECT_TRUE(window->GetAnimator()->HasState(0, eng::Animator::StringToHash(state))) << state;
    ASSERT_NE(window->_CanvasGroup.Get(), nullptr);
    ASSERT_NE(window->_Content.Get(), nullptr);

    // Picks the expected component and a button that closes the window. A new id lands in the
    // default case and needs an OKWindowBase and an "OKButton" unless it gets a case of its own.
    switch (id) {
        case Id::Popup_Quitgame:
        case Id::Popup_Text_QuitGame:
            EXPECT_NE(window->GetComponent<YesNoWindowBase>(), nullptr);
            Answer(window, "NoButton");
            break;
        case Id::Popup_Reward_GetSkin:
            EXPECT_NE(window->GetComponent<SkinGetWindowBase>(), nullptr);
            Answer(window, "OKButton");
            break;
        case Id::Popup_Pause:
            EXPECT_NE(window->GetComponent<PauseWindowBase>(), nullptr);
            Answer(window, "ResumeButton");
            break;
        case Id::Popup_Review:  // its later button shows only after a while
            EXPECT_NE(window->GetComponent<OKWindowBase>(), nullptr);
            Answer(window, "RateButton");
            break;
        default:
            EXPECT_NE(window->GetComponent<OKWindowBase>(), nullptr);
            Answer(window, "OKButton");
    }
    // Counted again because opening, answering and closing may log errors that building did not.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// Range leaves out its end value, so the ids run from 0 to the count minus 1 and must have no
// gaps. The names returned below become test names, which gtest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllIds, TemplateTest, ::testing::Range(0, WindowSystem::eWindowListIdCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return WindowSystem::eWindowListIdName(static_cast<Id>(info.param));
                         });

}  // namespace
