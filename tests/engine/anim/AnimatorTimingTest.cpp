/*
 * Checks when animator requests take effect and how state time is counted. Each test builds an
 * animator from the "TestBasic" controller, sends it requests such as Play or SetBool, then moves
 * time on with Step, one frame of 1/60 s per count, or with a direct Update. A request made
 * between frames only shows after the next Step, which enters the state without advancing it. That
 * entering frame is why many step counts and expected times below look one frame off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/anim/AnimFixture.h"

namespace {

using test::AnimTest;

// Records what the animator reports in each phase of one chosen frame, after acting on
// it in that frame's Update.
struct PhaseProbe : eng::Component {
    // Set animator, frame and act before the chosen frame comes: Update calls both the pointer and
    // the function unchecked.
    eng::Animator* animator = nullptr;
    int64_t frame = 0;
    std::function<void(eng::Animator&)> act;
    std::string inUpdate, inRoutine, inLateUpdate;
    // Starts at a value the animator does not report here, so a LateUpdate that missed the frame
    // fails the check against 0.
    float lateTime = -1.0f;

    void Start() override { StartRoutine(Watch()); }
    // Acts first and reads afterwards in the same call, so inUpdate shows whether the request
    // changed the state immediately.
    void Update() override {
        if (eng::Time::FrameCount() != frame) return;
        act(*animator);
        inUpdate = animator->GetCurrentAnimatorStateInfo(0).name;
    }
    void LateUpdate() override {
        if (eng::Time::FrameCount() != frame) return;
        inLateUpdate = animator->GetCurrentAnimatorStateInfo(0).name;
        lateTime = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    }
    // Waits before its first look. Started from Start in frame 1, it first compares in frame 2, so
    // the chosen frame must be 2 or later for inRoutine to be filled.
    eng::Routine Watch() {
        for (;;) {
            co_await eng::NextFrame{};
            if (eng::Time::FrameCount() == frame) inRoutine = animator->GetCurrentAnimatorStateInfo(0).name;
        }
    }
};

// One way of asking for a state change, and the state it should lead to from "Wait".
struct DeferredCase {
    const char* label;
    std::function<void(eng::Animator&)> act;
    const char* expectedState;
};

class DeferredChangeTest : public AnimTest, public ::testing::WithParamInterface<DeferredCase> {};

TEST_P(DeferredChangeTest, TakesEffectInTheAnimationPhaseOfTheSameFrame) {
    const DeferredCase& c = GetParam();
    eng::Animator* animator = MakeAnimator("TestBasic");
    auto* probe = eng::GameObject::Create("probe")->AddComponent<PhaseProbe>();
    probe->animator = animator;
    // Frame 3 leaves the probe's Start and its routine's first wait behind, so all three phases
    // are recorded in one ordinary frame.
    probe->frame = 3;
    probe->act = c.act;
    Step(3);
    EXPECT_EQ(probe->inUpdate, "Wait");
    EXPECT_EQ(probe->inRoutine, "Wait");
    EXPECT_EQ(probe->inLateUpdate, c.expectedState);
    EXPECT_FLOAT_EQ(probe->lateTime, 0.0f);  // entered, not yet advanced
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DeferredChangeTest,
    ::testing::Values(DeferredCase{"Play", [](eng::Animator& a) { a.Play("In"); }, "In"},
                      DeferredCase{
                          "PlayByHash",
                          [](eng::Animator& a) { a.Play(eng::Animator::StringToHash("Base Layer.Hold")); },
                          "Hold"},
                      DeferredCase{"SetTrigger", [](eng::Animator& a) { a.SetTrigger("tri_Show"); }, "In"},
                      DeferredCase{"SetBool", [](eng::Animator& a) { a.SetBool("Switch", true); }, "On"}),
    [](const auto& info) { return std::string(info.param.label); });

// A time scale and the number of frames "Hold" then needs to reach its end.
struct ScaleCase {
    float timeScale;
    int64_t framesToEnd;  // frames after the entering one; 0 = never
};

class StateLengthTest : public AnimTest, public ::testing::WithParamInterface<ScaleCase> {};

// "Hold" lasts 0.5 s: 30 frames of 1/60 s at scale 1, 6 frames of 1/12 s at scale 5.
TEST_P(StateLengthTest, ReachesOneAfterItsLengthOfGameTime) {
    const auto [scale, framesToEnd] = GetParam();
    eng::Time::SetTimeScale(scale);
    eng::Animator* animator = MakeAnimator("TestBasic");
    animator->Play("Hold");
    Step();  // enters "Hold"
    // Holds at scale 0 as well: entering a state needs a frame, but no game time.
    ASSERT_EQ(StateOf(animator), "Hold");
    if (framesToEnd == 0) {
        // With game time stopped, even 300 frames must leave the state at its very start.
        Step(300);
        EXPECT_EQ(TimeOf(animator), 0.0f);
        return;
    }
    // Stops one frame short of the end. At scale 1 that is 29 of 30 frames, a normalized time of
    // about 0.967.
    Step(static_cast<int>(framesToEnd) - 1);
    EXPECT_LT(TimeOf(animator), 1.0f);
    Step();
    // An exact comparison on purpose: the summed frame times have to land on 1 itself, not just
    // near it.
    EXPECT_EQ(TimeOf(animator), 1.0f);
    // A non-looping state goes on counting; it never falls back below 1.
    Step(static_cast<int>(framesToEnd));
    EXPECT_FLOAT_EQ(TimeOf(animator), 2.0f);
    EXPECT_EQ(StateOf(animator), "Hold");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, StateLengthTest,
                         ::testing::Values(ScaleCase{1.0f, 30}, ScaleCase{5.0f, 6}, ScaleCase{0.0f, 0}));

TEST_F(AnimTest, LoopingStateCountsItsPasses) {
    eng::Animator* animator = MakeAnimator("TestBasic");  // "Wait", 1 s, looping, from creation
    Step(90);
    // 90 frames are 1.5 s of a 1 s loop. The whole part counts finished passes and the fraction is
    // the place in the current one. No entering frame is lost, as "Wait" runs from creation.
    EXPECT_FLOAT_EQ(TimeOf(animator), 1.5f);
    EXPECT_EQ(StateOf(animator), "Wait");
}

TEST_F(AnimTest, TriggerMovesOnOnceAndIsConsumed) {
    eng::Animator* animator = MakeAnimator("TestBasic");
    animator->SetTrigger("tri_Show");
    animator->SetTrigger("tri_Unused");
    Step();
    EXPECT_EQ(StateOf(animator), "In");
    // GetBool also reads triggers: true while one is set, false once a transition has used it.
    EXPECT_FALSE(animator->GetBool("tri_Show"));
    EXPECT_TRUE(animator->GetBool("tri_Unused"));  // no transition wants it: it waits

    // Set where no transition uses it, it stays set and fires once "Wait" is back.
    Step(31);
    // "In" was entered at time 0 by the Step above. Its 0.5 s take 30 frames, so the 31st is
    // already spent in "Shown".
    ASSERT_EQ(StateOf(animator), "Shown");
    animator->SetTrigger("tri_Show");
    Step(10);
    EXPECT_TRUE(animator->GetBool("tri_Show"));
    animator->Play("Wait");
    Step();  // transitions are looked at right after the entry
    // One Step did both things: it entered "Wait" and let the trigger still pending from "Shown"
    // lead on to "In".
    EXPECT_EQ(StateOf(animator), "In");
    EXPECT_FALSE(animator->GetBool("tri_Show"));

    animator->Play("Wait");
    animator->SetTrigger("tri_Show");
    // Withdrawn before any frame has looked at it, the trigger leaves no trace and "Wait" stays.
    animator->ResetTrigger("tri_Show");
    Step(2);
    EXPECT_EQ(StateOf(animator), "Wait");
}

TEST_F(AnimTest, ExitTimeTransitionFiresWhenTheStateEnds) {
    eng::Animator* animator = MakeAnimator("TestBasic");
    animator->Play("In");  // 0.5 s, exit at 1 into "Shown"
    Step();
    Step(29);
    EXPECT_EQ(StateOf(animator), "In");
    // 29 frames of 1/60 s over a length of 0.5 s give 29/30.
    EXPECT_NEAR(TimeOf(animator), 29.0f / 30.0f, 1e-5);
    Step();
    EXPECT_EQ(StateOf(animator), "Shown");
    // The 30th frame ends "In" exactly, so no time is left over for "Shown".
    EXPECT_NEAR(TimeOf(animator), 0.0f, 1e-5);
    Step();
    EXPECT_NEAR(TimeOf(animator), 1.0f / 60.0f, 1e-5);

    // The time past the exit point goes on in the next state.
    animator->Play("In");
    // A zero step enters "In" without using any time, so the next call's 0.6 s all count.
    animator->Update(0.0);
    animator->Update(0.6);
    EXPECT_EQ(StateOf(animator), "Shown");
    // 0.6 s less the 0.5 s of "In" leaves 0.1 s, which is 0.1 of the 1 s long "Shown".
    EXPECT_NEAR(TimeOf(animator), 0.1f, 1e-5);
}

TEST_F(AnimTest, BoolAndNumberConditions) {
    eng::Animator* animator = MakeAnimator("TestBasic");
    animator->SetBool("Switch", true);
    Step(60);
    // Any State does not re-enter the state it leads to: "On" runs on past its end.
    EXPECT_EQ(StateOf(animator), "On");
    // One frame enters "On" and 59 advance it, about 0.98 s. Passing 2 here means that "On" is
    // shorter than half a second and was not restarted on the way.
    EXPECT_GT(TimeOf(animator), 2.0f);
    animator->SetBool("Switch", false);
    Step();
    EXPECT_EQ(StateOf(animator), "Wait");

    animator->SetInteger("Level", 3);
    // The limit for "Power" lies between this 0.4 and the 0.6 set later; "Level" already fits.
    animator->SetFloat("Power", 0.4f);
    Step(5);
    EXPECT_EQ(StateOf(animator), "Wait");  // both conditions must hold
    animator->SetFloat("Power", 0.6f);
    Step();
    EXPECT_EQ(StateOf(animator), "High");
    // Unlike a trigger, a number is not used up by the transition it allowed.
    EXPECT_EQ(animator->GetInteger("Level"), 3);
}

TEST_F(AnimTest, LastPlayBeforeTheUpdateWinsAndRestartsTheState) {
    eng::Animator* animator = MakeAnimator("TestBasic");
    animator->Play("High");
    Step(30);
    animator->Play("In");
    // Replaces the request for "In" made just before. The last argument is the normalized time to
    // start from.
    animator->Play("High", 0, 0.25f);
    EXPECT_EQ(StateOf(animator), "High");
    // Both requests are still waiting, so the old pass is reported: 29 frames into a 1 s state,
    // after one to enter it.
    EXPECT_NEAR(TimeOf(animator), 29.0f / 60.0f, 1e-5);
    Step();
    EXPECT_EQ(StateOf(animator), "High");
    // Shows the start point unchanged, because the entering frame adds no time of its own, and
    // shows that playing the current state again restarts it.
    EXPECT_FLOAT_EQ(TimeOf(animator), 0.25f);
}

TEST_F(AnimTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    eng::Time::SetTimeScale(0.0f);
    eng::Animator* scaled = MakeAnimator("TestBasic", "scaled");
    eng::Animator* unscaled = MakeAnimator("TestBasic", "ui");
    unscaled->SetUpdateMode(eng::AnimatorUpdateMode::UnscaledTime);
    Step(30);
    EXPECT_EQ(TimeOf(scaled), 0.0f);
    // 30 frames of real time are half of the 1 s "Wait", although game time stands still.
    EXPECT_FLOAT_EQ(TimeOf(unscaled), 0.5f);

    unscaled->SetSpeed(2.0f);
    Step(15);
    // At speed 2, 15 frames count as 0.5 s, which brings 0.5 up to 1.0.
    EXPECT_FLOAT_EQ(TimeOf(unscaled), 1.0f);
    // A disabled animator keeps its place: the next 15 frames add nothing.
    unscaled->SetEnabled(false);
    Step(15);
    EXPECT_FLOAT_EQ(TimeOf(unscaled), 1.0f);
}

}  // namespace
