/*
 * Checks when routines start, resume and end. A routine runs immediately up to its first wait;
 * after that the engine resumes it in later frames, for as long as its owner lives and has not
 * stopped it. The small routines here report through pointers to locals of the test, so those must
 * outlive the routine. Frames last 1/60 s at scale 1, which turns each wait into a countable
 * number of steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using test::EngineTest;

// Adds nothing of its own: it only serves as the owner that routines are tied to.
struct Host : eng::Component {};

// Leaves the target untouched unless the wait completes, so the -1 the tests start with means "did
// not resume".
eng::Routine WaitThenMark(float seconds, int64_t* resumedFrame) {
    co_await eng::WaitSeconds{seconds};
    *resumedFrame = eng::Time::FrameCount();
}

class WaitSecondsTest : public EngineTest, public ::testing::WithParamInterface<std::pair<float, int64_t>> {};

// One second of game time at 1/60 s frames: frame 61 at scale 1 (the wait starts in
// frame 1), 13 at scale 5 (1/12 s per frame), never at scale 0.
TEST_P(WaitSecondsTest, ResumesAfterGameTime) {
    const auto [scale, expectedFrame] = GetParam();
    eng::Time::SetTimeScale(scale);
    auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
    int64_t resumed = -1;
    Step();  // frame 1 applies the scale
    host->StartRoutine(WaitThenMark(1.0f, &resumed));
    Step(200);
    EXPECT_EQ(resumed, expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, WaitSecondsTest,
                         ::testing::Values(std::make_pair(1.0f, int64_t{61}), std::make_pair(5.0f, int64_t{13}),
                                           std::make_pair(0.0f, int64_t{-1})));

// Counts before it waits: one on starting, then one per frame.
eng::Routine CountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await eng::NextFrame{};
    }
}

TEST_F(EngineTest, RoutineRunsAtOnceAndEndsWithItsObject) {
    auto* go = eng::GameObject::Create("host");
    auto* host = go->AddComponent<Host>();
    int count = 0;
    host->StartRoutine(CountFrames(&count));
    EXPECT_EQ(count, 1);  // ran up to its first wait
    Step(3);
    // One count from the start and three from the frames.
    EXPECT_EQ(count, 4);
    eng::Destroy(go);
    EXPECT_EQ(engine->RoutineCount(), 0u);  // ends with the request, not at the frame's end
    Step(5);
    EXPECT_EQ(count, 4);
}

// Destruction asked for in an Update of the very frame in which the routine's wait ends:
// the routine must not resume into its half torn down owner.
struct DestroyCase {
    const char* name;
    bool destroyParent;     // the host object's parent instead of the host object
    bool destroyComponent;  // only the component that owns the routine
};

class DestroyInFrameTest : public EngineTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInFrameTest, TheRoutineDoesNotResumeAgain) {
    // Its frame is 0 until the test sets it, so it does nothing in the early steps.
    struct Destroyer : eng::Component {
        eng::Object* target = nullptr;
        int64_t frame = 0;
        void Update() override {
            if (eng::Time::FrameCount() != frame) return;
            // Finds out at run time whether the target is a whole object or a component, to call
            // the matching Destroy.
            if (auto* go = dynamic_cast<eng::GameObject*>(target)) eng::Destroy(go);
            else eng::Destroy(static_cast<eng::Component*>(target));
        }
    };
    const DestroyCase& c = GetParam();
    auto* destroyer = eng::GameObject::Create("destroyer")->AddComponent<Destroyer>();  // updates first
    auto* parent = eng::GameObject::Create("parent");
    auto* go = eng::GameObject::Create("host", parent->transform());
    auto* host = go->AddComponent<Host>();
    int64_t resumed = -1;
    Step();
    // 0.5 s are 30 frames counted from frame 1.
    host->StartRoutine(WaitThenMark(0.5f, &resumed));  // due in frame 31
    destroyer->frame = 31;
    // destroyComponent is looked at first. The casts give the branches one common type, which the
    // conditional operator needs.
    destroyer->target = c.destroyComponent ? static_cast<eng::Object*>(host)
                        : c.destroyParent  ? static_cast<eng::Object*>(parent)
                                           : static_cast<eng::Object*>(go);
    // Goes on to frame 41, well past the one in which the wait would have ended.
    Step(40);
    EXPECT_EQ(resumed, -1);
    EXPECT_EQ(engine->RoutineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Targets, DestroyInFrameTest,
                         ::testing::Values(DestroyCase{"Object", false, false}, DestroyCase{"Parent", true, false},
                                           DestroyCase{"Component", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ARoutineStartedByALeavingObjectStopsAtItsFirstWait) {
    auto* go = eng::GameObject::Create("host");
    auto* host = go->AddComponent<Host>();
    // The object is only marked here and goes at the end of the frame, so the host can still be
    // used below.
    eng::Destroy(go);
    int count = 0;
    host->StartRoutine(CountFrames(&count));
    EXPECT_EQ(count, 1);
    // The body ran to its wait, but the engine keeps no routine for an owner on its way out.
    EXPECT_EQ(engine->RoutineCount(), 0u);
    Step(2);
    EXPECT_EQ(count, 1);
}

eng::Routine Child(std::vector<int>* trace) {
    trace->push_back(1);
    co_await eng::NextFrame{};
    trace->push_back(2);
}

eng::Routine Parent(std::vector<int>* trace) {
    trace->push_back(0);
    // The child starts inside this await, in the same call, not a frame later.
    co_await Child(trace);
    trace->push_back(3);
    co_await eng::NextFrame{};
    trace->push_back(4);
}

TEST_F(EngineTest, AwaitedRoutineRunsInsideItsCaller) {
    auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
    std::vector<int> trace;
    host->StartRoutine(Parent(&trace));
    EXPECT_EQ(trace, (std::vector<int>{0, 1}));
    Step();
    // When the child ends, its caller goes on in the same frame: 2 and 3 arrive together.
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3}));
    Step();
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3, 4}));
}

eng::Routine StopsItself(Host* host, int* after) {
    co_await eng::NextFrame{};
    // Stops the very routine that is running. The call returns normally and the body goes on to
    // its next wait, from which it is not resumed.
    host->StopAllRoutines();
    co_await eng::NextFrame{};
    ++*after;
}

TEST_F(EngineTest, StopAllRoutinesFromInsideARoutineIsSafe) {
    auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
    int after = 0;
    host->StartRoutine(StopsItself(host, &after));
    // More frames than the two waits need, so a routine that survived would have raised the count.
    Step(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(EngineTest, NextFrameStartedInUpdateResumesNextFrame) {
    struct Starter : eng::Component {
        int* count;
        explicit Starter(int* c) : count(c) {}
        void Update() override {
            // Started in an Update, before this frame's routines are resumed; its new wait must
            // not be taken as over in the same frame.
            if (eng::Time::FrameCount() == 2) StartRoutine(CountFrames(count));
        }
    };
    int count = 0;
    eng::GameObject::Create("s")->AddComponent<Starter>(&count);
    Step(2);
    // Only the count made on starting; the next one belongs to frame 3.
    EXPECT_EQ(count, 1);
    Step();
    EXPECT_EQ(count, 2);
}

eng::Routine FixedWaiter(int* n) {
    for (;;) {
        co_await eng::WaitFixedStep{};
        ++*n;
    }
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
    int n = 0;
    host->StartRoutine(FixedWaiter(&n));
    Step(60);  // one second: 50 physics steps
    EXPECT_EQ(n, 50);
    eng::Time::SetTimeScale(0);
    Step(60);
    // At scale 0 no physics step falls due, so the waiting routine stays where it is.
    EXPECT_EQ(n, 50);
    eng::Time::SetTimeScale(5);
    Step(60);  // five seconds of game time
    // 5 s at 50 steps a second add 250 to the 50 so far. The margin of one allows for rounding
    // where the last step falls.
    EXPECT_NEAR(n, 300, 1);
}

TEST_F(EngineTest, DelayedCallByName) {
    struct Caller : eng::Component {
        int calls = 0;
        void Awake() override {
            // Invoke finds functions by text, so a name has to be registered before it can be
            // called.
            RegisterInvoke("Ping", [this] { ++calls; });
        }
    };
    auto* c = eng::GameObject::Create("c")->AddComponent<Caller>();
    c->Invoke("Ping", 0.5f);
    // 0.5 s are 30 frames. 29 must be too few and 31 enough, which leaves the exact frame open.
    Step(29);
    EXPECT_EQ(c->calls, 0);
    Step(2);
    EXPECT_EQ(c->calls, 1);
    c->Invoke("Missing", 0.1f);
    // An unknown name is reported by Invoke itself, without waiting for the delay.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Missing"));
}

}  // namespace
