/*
 * Checks when animation events fire and who receives them. Recorder components on the animator's
 * object note each event they get, both in their own list and in the shared g_heard, which adds
 * the frame and the owner. Most tests move time with Step(), and one calls Update directly to
 * choose a long time step. The last test swaps the controller from inside an event handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using test::AnimTest;

struct Heard {
    std::string function;
    int64_t frame;
    std::string owner;
};

// Shared by the recorders, so it shows the order across components. It outlives a test, so SetUp
// empties it.
std::vector<Heard> g_heard;

struct Recorder : eng::Component, eng::AnimationEventReceiver {
    std::string label = "recorder";
    std::vector<eng::AnimationEvent> events;
    void OnAnimationEvent(const eng::AnimationEvent& event) override {
        events.push_back(event);
        g_heard.push_back({event.functionName, eng::Time::FrameCount(), label});
    }
};

// A component that is not a receiver, put beside the recorders to show that delivery passes over
// it.
struct Bystander : eng::Component {};

class EventTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        g_heard.clear();
    }
    static std::vector<std::string> Functions() {
        std::vector<std::string> out;
        for (const Heard& h : g_heard) out.push_back(h.function);
        return out;
    }
};

TEST_F(EventTest, NonLoopingStateFiresEachEventOnceAtItsTime) {
    eng::Animator* animator = MakeAnimator("TestEvents");
    animator->gameObject()->AddComponent<Bystander>();
    auto* first = animator->gameObject()->AddComponent<Recorder>();
    auto* second = animator->gameObject()->AddComponent<Recorder>();
    second->label = "second";
    animator->Play("Once");  // 1 s; events at 0, 0.5 and 1
    // 200 steps are over 3 s for a 1 s state, so an event that fired again after the end would
    // show up in the counts.
    Step(200);
    ASSERT_EQ(first->events.size(), 3u);
    EXPECT_EQ(second->events.size(), 3u);
    std::vector<std::pair<std::string, int64_t>> seen;
    for (const Heard& h : g_heard) {
        if (h.owner == "recorder") seen.emplace_back(h.function, h.frame);
    }
    // Frame 1 enters the state at time 0 and fires "Start". Half a second is 30 steps later, so
    // frame 31, and the end is frame 61.
    const std::vector<std::pair<std::string, int64_t>> expected{{"Start", 1}, {"Half", 31}, {"End", 61}};
    EXPECT_EQ(seen, expected);
    const eng::AnimationEvent& half = first->events[1];
    EXPECT_EQ(half.stringParameter, "coin");
    EXPECT_EQ(half.intParameter, 7);
    EXPECT_FLOAT_EQ(half.floatParameter, 2.5f);
    EXPECT_EQ(half.stateName, "Once");
}

TEST_F(EventTest, LoopingStateFiresEveryPass) {
    eng::Animator* animator = MakeAnimator("TestEvents");
    animator->gameObject()->AddComponent<Recorder>();
    animator->Play("Spin");  // 0.5 s loop, "Tick" at 0.25
    Step();
    // The event's 0.25 is a fraction of a pass, and one step is 1/30 of a 0.5 s pass. The third
    // tick, due at 2.25 passes, is therefore crossed between steps 67 (2.233) and 68 (2.267).
    Step(45);  // 1.5 passes: ticks at 0.25 and 1.25
    EXPECT_EQ(g_heard.size(), 2u);
    Step(14);  // 1.967 passes
    EXPECT_EQ(g_heard.size(), 2u);
    Step(1);  // 2 passes exactly
    Step(8);  // 2.267: the third tick
    EXPECT_EQ(g_heard.size(), 3u);
}

TEST_F(EventTest, OneLongStepFiresEveryCrossedEventInOrder) {
    eng::Animator* animator = MakeAnimator("TestEvents");
    animator->gameObject()->AddComponent<Recorder>();
    animator->Play("Once");
    animator->Update(0.0);  // enters the state
    // Five seconds on a 1 s state run past the end in one go. The events crossed must come out in
    // time order, and the next update must find none left.
    animator->Update(5.0);
    EXPECT_EQ(Functions(), (std::vector<std::string>{"Start", "Half", "End"}));
    animator->Update(5.0);
    EXPECT_EQ(g_heard.size(), 3u);

    g_heard.clear();
    animator->Play("Spin");
    animator->Update(0.0);
    // 2 s over a 0.5 s loop cross the tick four times, so each pass covered by one update has to
    // be counted, not just the last.
    animator->Update(2.0);  // four passes
    EXPECT_EQ(Functions(), std::vector<std::string>(4, "Tick"));
}

TEST_F(EventTest, ReplayingFiresAgainAndAnEventWithoutReceiverWarnsOnce) {
    eng::Animator* animator = MakeAnimator("TestEvents");
    animator->Play("Once");
    Step(70);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 3);  // Start, Half, End: once each
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"Half\" of state \"Once\" has no receiver"));
    // Added after the events have already gone out unheard, so the replay shows that a receiver
    // which arrives late is found.
    animator->gameObject()->AddComponent<Recorder>();
    animator->Play("Once");
    Step(70);
    EXPECT_EQ(Functions(), (std::vector<std::string>{"Start", "Half", "End"}));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 3);
}

// A handler that swaps the controller in the middle of an update: the update stops and
// the old controller, owned by nobody else, is not touched after it is gone.
struct Swapper : eng::Component, eng::AnimationEventReceiver {
    std::shared_ptr<const eng::AnimatorController> next;
    void OnAnimationEvent(const eng::AnimationEvent& event) override {
        if (event.functionName == "Start") GetComponent<eng::Animator>()->SetRuntimeAnimatorController(next);
    }
};

TEST_F(EventTest, HandlerMaySwapTheControllerMidUpdate) {
    std::string error;
    // Both events sit at time 0 and so fall due in the same update. "Start" triggers the swap, and
    // "Never" must then be dropped.
    auto own = eng::AnimatorController::ParseText(
        R"({"layers":[{"states":[{"name":"Go","length":1,"events":[{"time":0,"function":"Start"},
           {"time":0,"function":"Never"}]}]}]})",
        "inline", error);
    ASSERT_TRUE(own) << error;
    auto* animator = eng::GameObject::Create("swapped")->AddComponent<eng::Animator>();
    // The move leaves the animator as the owner of this controller, so the swap in the handler
    // releases it while its events are still being delivered.
    animator->SetRuntimeAnimatorController(std::move(own));
    auto* swapper = animator->gameObject()->AddComponent<Swapper>();
    swapper->next = eng::AnimatorController::Load("Anim/TestBasic");
    // Added after the swapper, so even "Start" must not reach it: delivery to the remaining
    // receivers stops along with the update.
    auto* recorder = animator->gameObject()->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(recorder->events.empty());  // the update ended with the swap
    EXPECT_EQ(StateOf(animator), "Wait");
    Step(2);
    EXPECT_EQ(StateOf(animator), "Wait");
}

}  // namespace
