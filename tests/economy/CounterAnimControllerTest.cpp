/*
 * Checks how a counter walks from the number it shows to its target: the size of the steps, the
 * frames between them, the label's pulse and the font. The fixture builds the counter, and Run
 * advances the engine frame by frame, recording changes until the target is reached and the pulse
 * has ended. A test calls Setup first, then sets a target, then compares the recorded trace.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "src/economy/CounterAnimController.h"
#include "tests/support/EngineFixture.h"

namespace {

using ECOLOR = CounterAnimController::ECOLOR;

// A counter with its label and its pulse animator among its children, as the screens
// build it.
class CounterTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        eng::GameObject* go = eng::GameObject::Create("Counter");
        counter = go->AddComponent<CounterAnimController>();
        eng::GameObject* child = eng::GameObject::Create("Number", go->transform());
        label = child->AddComponent<eng::Text>();
        animator = child->AddComponent<eng::Animator>();
        ASSERT_TRUE(animator->LoadController("Anim/CounterScaleUp"));
        // One frame passes here, so the counter's first-frame work is over before a test starts
        // counting frames.
        Step();
    }

    // What each step did, with the frame it came in, until the target is reached.
    struct Trace {
        std::vector<int> steps;
        std::vector<int> frames;
        int pulses = 0;
    };
    // The limit ends the run even if the target is not reached, so a stuck counter fails the
    // checks instead of hanging the test.
    Trace Run(int limit = 400) {
        Trace trace;
        bool pulsing = false;
        for (int frame = 1; frame <= limit; ++frame) {
            const int before = counter->CurrentParam();
            Step();
            if (counter->CurrentParam() != before) {
                // PlusOne is read after the change and gives the signed size of the step just
                // taken.
                trace.steps.push_back(counter->PlusOne());
                trace.frames.push_back(frame);
            }
            const bool nowPulsing = animator->GetCurrentAnimatorStateInfo(0).IsName("ScaleUp");
            // A pulse counts when ScaleUp is entered, and also when it is found back at time 0
            // while already playing. Without the second condition, a pulse restarted by the next
            // step would merge with the one before.
            if (nowPulsing && (!pulsing || animator->GetCurrentAnimatorStateInfo(0).normalizedTime == 0.0f))
                ++trace.pulses;
            pulsing = nowPulsing;
            // Waiting for the pulse to end as well keeps the next Run from starting in the middle
            // of it.
            if (counter->CurrentParam() == counter->TargetParam() && !nowPulsing) break;
        }
        return trace;
    }

    CounterAnimController* counter = nullptr;
    eng::Text* label = nullptr;
    eng::Animator* animator = nullptr;
};

struct CountCase {
    int from;
    int to;
    std::vector<int> steps;
};

class CountTest : public CounterTest, public ::testing::WithParamInterface<CountCase> {};

// 0.12 s between steps is 8 frames of 1/60 s; every step pulses the label once.
TEST_P(CountTest, StepsShrinkOnePerDelayAndEachPulses) {
    const CountCase& c = GetParam();
    counter->Setup(c.from, true, ECOLOR::WHITE);
    counter->TargetParam(c.to);
    const Trace trace = Run();
    EXPECT_EQ(trace.steps, c.steps);
    ASSERT_FALSE(trace.frames.empty());
    EXPECT_EQ(trace.frames.front(), 8);
    // The delay is 7.2 frames long, so it is passed on the eighth. Gaps of exactly 8 also show
    // that the surplus is dropped at a step: carried over, it would put the second step on frame
    // 15.
    for (size_t i = 1; i < trace.frames.size(); ++i) EXPECT_EQ(trace.frames[i] - trace.frames[i - 1], 8);
    EXPECT_EQ(trace.pulses, static_cast<int>(c.steps.size()));
    EXPECT_EQ(counter->CurrentParam(), c.to);
    EXPECT_EQ(label->text(), std::to_string(c.to));
}

// Each step is a third of the remaining gap, rounded down but at least 1. From 0 to 100 the gap of
// 100 gives 33, the remaining 67 gives 22, then 45 gives 15; once the gap is 5 or less, the steps
// are 1.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountTest,
    ::testing::Values(CountCase{0, 100, {33, 22, 15, 10, 6, 4, 3, 2, 1, 1, 1, 1, 1}},
                      CountCase{100, 0, {-33, -22, -15, -10, -6, -4, -3, -2, -1, -1, -1, -1, -1}},
                      CountCase{7, 8, {1}}));

TEST_F(CounterTest, ATargetAlreadyShownGathersNoTimeAndNeverPulses) {
    counter->Setup(50, true, ECOLOR::WHITE);
    // Had time gathered during these idle frames, the step towards 80 would come at once and not
    // on frame 8.
    Step(100);
    EXPECT_NE(animator->GetCurrentAnimatorStateInfo(0).name, "ScaleUp");
    // The first step of a new target still waits the whole delay.
    counter->TargetParam(80);
    const Trace trace = Run();
    ASSERT_FALSE(trace.frames.empty());
    EXPECT_EQ(trace.frames.front(), 8);
    EXPECT_EQ(trace.steps.front(), 10);
}

TEST_F(CounterTest, WithoutAnimationItCountsButDoesNotPulse) {
    counter->Setup(0, false, ECOLOR::WHITE);
    counter->TargetParam(10);
    const Trace trace = Run();
    EXPECT_FALSE(trace.steps.empty());
    EXPECT_EQ(trace.pulses, 0);
    counter->EnableAnimation(true);
    counter->TargetParam(500);
    // FixCurrent jumps to the target without counting, yet still gives one pulse, which the
    // following Run picks up.
    counter->FixCurrent();
    EXPECT_EQ(counter->CurrentParam(), 500);
    EXPECT_EQ(Run().pulses, 1);
}

// A divisor whose integer part is not at least 1 closes the whole gap in one step.
TEST_F(CounterTest, ATimeLimitBelowOneClosesTheGapAtOnce) {
    // The integer part of 0.5 is 0, so it behaves like 0 itself; -2 covers the negative side.
    for (float limit : {0.0f, -2.0f, 0.5f}) {
        SCOPED_TRACE(limit);
        counter->m_fTimeLimit = limit;
        counter->Setup(0, true, ECOLOR::WHITE);
        counter->TargetParam(1234);
        EXPECT_EQ(Run().steps, std::vector<int>{1234});
    }
}

TEST_F(CounterTest, TheFontFollowsTheColourAskedFor) {
    eng::GameObject* go = eng::GameObject::Create("Counter2");
    auto* other = go->AddComponent<CounterAnimController>();
    auto* text = eng::GameObject::Create("Number", go->transform())->AddComponent<eng::Text>();
    // The first font belongs to the colour the counter starts with, the second to yellow.
    other->m_mFontAssets = {eng::Font::Default(), eng::Font::DefaultBold()};
    Step();
    EXPECT_EQ(text->font(), eng::Font::Default()) << "the first frame applies the current colour";
    other->SetFontColor(ECOLOR::YELLOW);
    EXPECT_EQ(text->font(), eng::Font::DefaultBold());
    EXPECT_EQ(other->FontColor(), ECOLOR::YELLOW);
    // Setup records the colour but leaves the font alone.
    other->Setup(3, true, ECOLOR::WHITE);
    EXPECT_EQ(other->FontColor(), ECOLOR::WHITE);
    EXPECT_EQ(text->font(), eng::Font::DefaultBold());
}

}  // namespace
