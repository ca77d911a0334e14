#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Tween;
using eng::Vector3;
using test::EngineTest;

struct Host : eng::Component {};

const Vector3 kFrom{2.0f, -4.0f, 8.0f};
const Vector3 kTo{12.0f, 16.0f, -22.0f};

Vector3 Fraction(float f) { return kFrom + (kTo - kFrom) * f; }

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Records every value and the completion frame of one tween.
struct Recorder {
    std::vector<Vector3> values;
    int64_t completedFrame = -1;
    int completions = 0;

    eng::TweenHandle Start(eng::Component* owner, float seconds, float delay = 0.0f) {
        return Tween::Vector3To(
            owner, kFrom, kTo, seconds, [this](const Vector3& v) { values.push_back(v); },
            [this] {
                ++completions;
                completedFrame = eng::Time::FrameCount();
            },
            delay);
    }
};

TEST(TweenEaseTest, ExponentialEaseOutAtKeyTimes) {
    struct Case {
        float t;
        float fraction;
    };
    const Case cases[] = {{-0.5f, 0.0f},
                          {0.0f, 0.0f},
                          {0.1f, 0.5f},
                          {0.5f, 1.0f - 1.0f / 32.0f},
                          {0.9f, 1.0f - 1.0f / 512.0f},
                          {0.9999f, 1.0f - std::exp2(-9.999f)},
                          {1.0f, 1.0f},
                          {3.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        EXPECT_FLOAT_EQ(Tween::EaseOutExpo(c.t), c.fraction);
        ExpectNear(Tween::Evaluate(kFrom, kTo, c.t), Fraction(c.fraction));
    }
    // The ends are the exact values, not merely close.
    EXPECT_EQ(Tween::Evaluate(kFrom, kTo, 0.0f), kFrom);
    EXPECT_EQ(Tween::Evaluate(kFrom, kTo, 1.0f), kTo);
}

TEST_F(EngineTest, TweenDeliversEasedValuesThenEndsExactlyOnTime) {
    auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
    Recorder rec;
    const eng::TweenHandle handle = rec.Start(host, 1.0f);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(Tween::IsRunning(handle));
    EXPECT_TRUE(rec.values.empty());  // nothing before the first tween step

    Step(30);  // 0.5 s of game time
    ASSERT_EQ(rec.values.size(), 30u);
    ExpectNear(rec.values.back(), Fraction(1.0f - 1.0f / 32.0f));
    ExpectNear(rec.values.front(), Fraction(Tween::EaseOutExpo(1.0f / 60.0f)));

    Step(29);
    EXPECT_EQ(rec.completions, 0);
    EXPECT_NE(rec.values.back(), kTo);
    Step();
    EXPECT_EQ(rec.values.size(), 60u);
    EXPECT_EQ(rec.values.back(), kTo);
    EXPECT_EQ(rec.completions, 1);
    EXPECT_EQ(rec.completedFrame, 60);
    EXPECT_FALSE(Tween::IsRunning(handle));

    Step(10);
    EXPECT_EQ(rec.values.size(), 60u);
    EXPECT_EQ(rec.completions, 1);
}

struct TimingCase {
    float timeScale;
    float seconds;
    float delay;
    int64_t completedFrame;  // -1: never within 200 frames
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.seconds << " s after " << c.delay << " s at time scale " << c.timeScale;
}

class TweenTimingTest : public EngineTest, public ::testing::WithParamInterface<TimingCase> {};

// Frame 1 applies the time scale; the tween starts after it, so frame k is the
// (k-1)-th frame of the tween's life.
TEST_P(TweenTimingTest, EndsAfterGameTime) {
    const TimingCase c = GetParam();
    eng::Time::SetTimeScale(c.timeScale);
    Step();
    auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
    Recorder rec;
    rec.Start(host, c.seconds, c.delay);
    Step(200);
    EXPECT_EQ(rec.completedFrame, c.completedFrame);
    if (c.completedFrame < 0) {
        // Frozen time: every step still delivers, and it is the start value.
        ASSERT_EQ(rec.values.size(), 200u);
        EXPECT_EQ(rec.values.back(), kFrom);
    } else {
        EXPECT_EQ(rec.values.back(), kTo);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TweenTimingTest,
                         ::testing::Values(TimingCase{1.0f, 1.0f, 0.0f, 61},  // 60 frames of 1/60 s
                                           TimingCase{5.0f, 1.0f, 0.0f, 13},  // 12 frames of 1/12 s
                                           TimingCase{0.0f, 1.0f, 0.0f, -1},  // time stands still
                                           TimingCase{1.0f, 0.95f, 0.0f,
                                                      58},                    // a 1 s camera glide's position
                                           TimingCase{1.0f, 0.5f, 0.5f, 61},  // delay then run
                                           TimingCase{1.0f, 0.0f, 0.0f, 2}));  // instant: first step

TEST_F(EngineTest, DelayedTweenIsSilentUntilItsStart) {
    auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
    Recorder rec;
    rec.Start(host, 1.0f, 0.5f);
    Step(29);
    EXPECT_TRUE(rec.values.empty());
    Step();  // the 30th frame ends the delay and the tween begins with it
    ASSERT_EQ(rec.values.size(), 1u);
    ExpectNear(rec.values.back(), kFrom, 1e-3f);
    Step(30);
    ExpectNear(rec.values.back(), Fraction(1.0f - 1.0f / 32.0f));
}

TEST_F(EngineTest, TweenEndsWithItsOwner) {
    auto* go = eng::GameObject::Create("host");
    auto* host = go->AddComponent<Host>();
    auto* other = eng::GameObject::Create("other")->AddComponent<Host>();
    Recorder mine, theirs;
    const eng::TweenHandle handle = mine.Start(host, 1.0f);
    theirs.Start(other, 1.0f);
    Step(10);
    eng::Destroy(go);
    Step();  // still advances this frame: destruction happens at the end of it
    const size_t atDeath = mine.values.size();
    Step(100);
    EXPECT_EQ(mine.values.size(), atDeath);
    EXPECT_EQ(mine.completions, 0);
    EXPECT_FALSE(Tween::IsRunning(handle));
    EXPECT_EQ(theirs.completions, 1);
    EXPECT_EQ(engine->GetSystem<eng::TweenSystem>().ActiveCount(), 0u);
}

TEST_F(EngineTest, StopByHandleOrByOwnerSkipsCompletion) {
    auto* a = eng::GameObject::Create("a")->AddComponent<Host>();
    auto* b = eng::GameObject::Create("b")->AddComponent<Host>();
    Recorder a1, a2, b1, b2;
    a1.Start(a, 1.0f);
    a2.Start(a, 1.0f);
    const eng::TweenHandle b1Handle = b1.Start(b, 1.0f);
    b2.Start(b, 1.0f);
    Step(5);
    Tween::StopAll(a);
    Tween::Stop(b1Handle);
    Tween::Stop(eng::TweenHandle{});  // none: ignored
    Step(100);
    EXPECT_EQ(a1.values.size(), 5u);
    EXPECT_EQ(a2.values.size(), 5u);
    EXPECT_EQ(b1.values.size(), 5u);
    EXPECT_EQ(a1.completions + a2.completions + b1.completions, 0);
    EXPECT_EQ(b2.completions, 1);
}

TEST_F(EngineTest, CallbacksMayStopThemselvesAndChainTweens) {
    auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
    std::vector<int64_t> secondFrames;
    eng::TweenHandle self;
    int selfUpdates = 0;
    self = Tween::Vector3To(host, kFrom, kTo, 1.0f, [&](const Vector3&) {
        if (++selfUpdates == 3) Tween::Stop(self);
    });
    Tween::Vector3To(
        host, kFrom, kTo, 2.0f / 60.0f, [](const Vector3&) {},
        [&] {
            // Started inside the walk: joins from the next frame on.
            Tween::Vector3To(host, kTo, kFrom, 1.0f,
                             [&](const Vector3&) { secondFrames.push_back(eng::Time::FrameCount()); });
        });
    Step(10);
    EXPECT_EQ(selfUpdates, 3);
    ASSERT_FALSE(secondFrames.empty());
    EXPECT_EQ(secondFrames.front(), 3);
}

// Probe system at the animators' order: it must run before the tweens in step 7, and
// the tween's value must be visible to LateUpdate of the same frame but not to Update.
struct AnimatorProbe : eng::System {
    explicit AnimatorProbe(eng::Engine& e) : eng::System(e) {}
    void Animate() override { trace->push_back("animator"); }
    std::vector<std::string>* trace = nullptr;
};

struct PhaseProbe : eng::Component {
    std::vector<std::string>* trace = nullptr;
    void Update() override { trace->push_back("update"); }
    void LateUpdate() override { trace->push_back("late"); }
};

TEST_F(EngineTest, TweensRunAfterAnimatorsAndBeforeLateUpdate) {
    std::vector<std::string> trace;
    auto* probe = eng::GameObject::Create("probe")->AddComponent<PhaseProbe>();
    probe->trace = &trace;
    Step();  // Start runs; from here on Update and LateUpdate are traced
    trace.clear();
    Tween::Vector3To(probe, kFrom, kTo, 1.0f, [&](const Vector3&) { trace.push_back("tween"); });
    engine->GetSystem<AnimatorProbe>().trace = &trace;  // created after the tween system
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "animator", "tween", "late"}));
}

TEST_F(EngineTest, TweenWithoutOwnerIsRefused) {
    const eng::TweenHandle handle = Tween::Vector3To(nullptr, kFrom, kTo, 1.0f, [](const Vector3&) {});
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "owner"));
}

}  // namespace
