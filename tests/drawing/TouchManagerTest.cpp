/*
 * Feeds TouchManager with SDL finger events and checks its touch table, the pinch and swipe
 * results it derives, and the direction FlickControl reports after a lift. The finger helpers just
 * hand an event to the engine and the tests then step it, so events sent before the same step
 * count as one frame. A status of -1 means there is no result.
 */
#include "src/drawing/TouchManager.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/input/Input.h"
#include "src/drawing/FlickControl.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Vector2;
using Dir = EnumDefine::eDirType;

// Real fingers, so that two can be down at once; positions in screen pixels
// (bottom-left origin) of the 720 x 1280 headless screen.
void Finger(Uint32 type, SDL_FingerID id, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window with y counted from the top: (360,
    // 600) becomes 0.5 and (1280 - 600) / 1280 = 0.53125.
    e.tfinger.x = at.x / 720.0f;
    e.tfinger.y = (1280.0f - at.y) / 1280.0f;
    eng::Input::HandleSdlEvent(e);
}

class TouchManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This matches the divisors in Finger(), so the fractions turn back into the pixels the
        // tests name.
        eng::Input::SetWindowSize(720, 1280);
        touch = eng::GameObject::Create("TouchManager")->AddComponent<TouchManager>();
        Step();
    }
    void Down(SDL_FingerID id, Vector2 at) { Finger(SDL_FINGERDOWN, id, at); }
    void Move(SDL_FingerID id, Vector2 at) { Finger(SDL_FINGERMOTION, id, at); }
    void Up(SDL_FingerID id, Vector2 at) { Finger(SDL_FINGERUP, id, at); }

    TouchManager* touch = nullptr;
};

TEST_F(TouchManagerTest, FirstFrameSetsTheSwipeDistanceAndEnablesMultiTouch) {
    EXPECT_TRUE(eng::Input::multiTouchEnabled());
    EXPECT_FLOAT_EQ(touch->getMinDir(), 720.0f / 750.0f * 150.0f);
    EXPECT_TRUE(log.Contains(">>> スワイプの有効距離は : 144"));
    EXPECT_FALSE(log.Contains("144."));
    EXPECT_EQ(touch->getPinchStatus(), -1);
    EXPECT_EQ(touch->getSwipeStatus(), -1);
    EXPECT_EQ(touch->getTouchEndStatus(), -1);
}

struct SwipeCase {
    float dx;
    int status;
};

class SwipeTest : public TouchManagerTest, public ::testing::WithParamInterface<SwipeCase> {};

// The swipe flag is set by a one-finger move of either length, but the status needs more than 144
// pixels sideways: 200 gives a direction, 140 leaves -1. At the lift the direction passes to the
// touch end status, and the touch stays in the table as Ended for one frame.
TEST_P(SwipeTest, HorizontalMovementBeyondTheDistanceIsASwipe) {
    const Vector2 start(360, 600);
    Down(1, start);
    Step();
    Move(1, start + Vector2(GetParam().dx, 30));
    Step();
    EXPECT_TRUE(touch->getSwipeFlag());
    EXPECT_FALSE(touch->getPinchFlag());
    EXPECT_EQ(touch->getSwipeStatus(), GetParam().status);
    Up(1, start + Vector2(GetParam().dx, 30));
    Step();
    EXPECT_EQ(touch->getTouchEndStatus(), GetParam().status);
    EXPECT_EQ(touch->getSwipeStatus(), -1);
    EXPECT_EQ(touch->getTouchInfo()[0].touchInfo, TouchManager::TouchInfo::Ended);
    Step();
    EXPECT_TRUE(touch->getTouchInfo()[0].IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SwipeTest,
                         ::testing::Values(SwipeCase{-200, TouchManager::LEFT},
                                           SwipeCase{200, TouchManager::RIGHT}, SwipeCase{140, -1},
                                           SwipeCase{-140, -1}));

TEST_F(TouchManagerTest, TwoFingersPinchOutAndIn) {
    Down(1, {300, 600});
    Down(2, {400, 600});
    Step();
    EXPECT_EQ(touch->getTouchInfo()[1].touchInfo, TouchManager::TouchInfo::Began);
    // The gap grows from 100 to 200 pixels, an expansion, and later shrinks to 40, a reduction.
    // Both touches read Stationary in the pinch frame, although the second one moved.
    Move(2, {500, 600});
    Step();
    EXPECT_TRUE(touch->getPinchFlag());
    EXPECT_EQ(touch->getPinchStatus(), TouchManager::PINCH_EXPANSION);
    EXPECT_EQ(touch->getTouchInfo()[0].touchInfo, TouchManager::TouchInfo::Stationary);
    EXPECT_EQ(touch->getTouchInfo()[1].touchInfo, TouchManager::TouchInfo::Stationary);
    Move(1, {380, 600});
    Move(2, {420, 600});
    Step();
    EXPECT_EQ(touch->getPinchStatus(), TouchManager::PINCH_REDUCTION);

    // The second finger lifting leaves a one-finger move, which ends the pinch.
    Up(2, {420, 600});
    // One step handles the lift and the next clears the ended touch, so the move below meets a
    // table with one finger.
    Step(2);
    Move(1, {390, 600});
    Step();
    EXPECT_FALSE(touch->getPinchFlag());
    EXPECT_TRUE(touch->getSwipeFlag());
}

TEST_F(TouchManagerTest, AThirdFingerEmptiesTheTable) {
    Down(1, {100, 100});
    Down(2, {200, 200});
    Step();
    Down(3, {300, 300});
    Step();
    EXPECT_TRUE(touch->getTouchInfo()[0].IsEmpty());
    EXPECT_TRUE(touch->getTouchInfo()[1].IsEmpty());
}

struct FlickCase {
    Vector2 movement;
    Dir expected;
    const char* logged;
};

class FlickControlTest : public TouchManagerTest, public ::testing::WithParamInterface<FlickCase> {};

// No move is sent before the lift, so the distance is measured from press to lift. With the
// threshold of 50, (120, 40) is east by its larger x, while (45, 10) stays below and gives None.
TEST_P(FlickControlTest, TheDominantAxisBeyondTheThresholdGivesTheDirection) {
    auto* flick = eng::GameObject::Create("FlickControl")->AddComponent<FlickControl>();
    const Vector2 start(360, 640);
    Down(1, start);
    Step();
    Up(1, start + GetParam().movement);
    Step();
    EXPECT_EQ(flick->GetFlickDirection(50), GetParam().expected);
    if (*GetParam().logged) {
        EXPECT_TRUE(log.Contains(GetParam().logged));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, FlickControlTest,
    ::testing::Values(FlickCase{{120, 40}, Dir::E, "東"}, FlickCase{{-120, 40}, Dir::W, "西"},
                      FlickCase{{40, 120}, Dir::N, "北"}, FlickCase{{40, -120}, Dir::S, "南"},
                      FlickCase{{45, 10}, Dir::None, ""}, FlickCase{{10, -45}, Dir::None, ""}));

// The fixture would create a TouchManager, so engine and scene are set up by hand here. Even a
// threshold of 0 then gives None. The log echo is a static setting and is switched back on at the
// end.
TEST(FlickControlWithoutTouchManager, GivesNone) {
    eng::Log::SetEchoToStderr(false);
    eng::Engine engine;
    engine.RegisterScene("S", [] {});
    engine.LoadSceneImmediate("S");
    auto* flick = eng::GameObject::Create("FlickControl")->AddComponent<FlickControl>();
    EXPECT_EQ(flick->GetFlickDirection(0), Dir::None);
    eng::Log::SetEchoToStderr(true);
}

}  // namespace
