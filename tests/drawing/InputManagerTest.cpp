/*
 * Injects touches into InputManager and checks how it tells taps, swipes and flicks apart, which
 * positions it remembers, and how it turns them into directions, speeds and world points. Checks
 * read the component after a touch has been injected and an engine step has run, so press, move
 * and lift take a frame apiece. The late previous state and the one-frame flick direction are
 * tested by counting these frames.
 */
#include "src/drawing/InputManager.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "src/shell/CameraRatioSetting.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::TouchPhase;
using eng::Vector2;
using State = InputManager::STATE;
using Vect = InputManager::VECT;

class InputManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = eng::GameObject::Create("InputManager")->AddComponent<InputManager>();
        Step();  // its first frame
    }
    void Frame(TouchPhase phase, Vector2 at) {
        eng::Input::InjectTouch(phase, at);
        Step();
    }

    InputManager* input = nullptr;
};

TEST_F(InputManagerTest, IsTheInstanceAndCountsOneFingerOnly) {
    EXPECT_EQ(InputManager::Instance(), input);
    EXPECT_FALSE(eng::Input::multiTouchEnabled());
    // A later one does not take over, not even when the first goes.
    eng::GameObject::Create("Second")->AddComponent<InputManager>();
    EXPECT_EQ(InputManager::Instance(), input);
    eng::Destroy(input->gameObject());
    Step();
    EXPECT_EQ(InputManager::Instance(), nullptr);
}

TEST_F(InputManagerTest, TapFromTheFirstFrameThenSwipeAfterHalfASecond) {
    Frame(TouchPhase::Began, {100, 200});
    EXPECT_TRUE(input->IsTouchDown());
    EXPECT_TRUE(input->IsTouch());
    EXPECT_FALSE(input->IsTouchUp());
    EXPECT_EQ(input->m_eCurrentState, State::Tap);
    EXPECT_EQ(input->m_ePrevState, State::None);
    EXPECT_EQ(input->TouchStartPos(), Vector2(100, 200));

    // Movement under the 5-pixel border keeps it a tap; the previous state catches up
    // one frame late.
    Frame(TouchPhase::Moved, {103, 202});
    EXPECT_FALSE(input->IsTouchDown());
    EXPECT_EQ(input->m_eCurrentState, State::Tap);
    EXPECT_EQ(input->m_ePrevState, State::Tap);
    // The press and the move above took two of these frames, so 27 more at 60 frames a second end
    // just short of the half second.
    Step(27);  // 29 frames: 0.483 s
    EXPECT_EQ(input->GetState(), State::Tap);
    // Frame 30 sits at 0.5 s give or take rounding; frame 31 is past it either way.
    Step();
    if (input->m_eCurrentState != State::Swipe) Step();
    EXPECT_EQ(input->m_eCurrentState, State::Swipe);
    EXPECT_EQ(input->m_ePrevState, State::Tap);
    Step();
    EXPECT_EQ(input->m_ePrevState, State::Swipe);

    // In the lift frame the current state is already None while GetState() still answers Swipe, so
    // a caller can learn what kind of touch has just ended.
    Frame(TouchPhase::Ended, {103, 202});
    EXPECT_EQ(input->m_eCurrentState, State::None);
    EXPECT_EQ(input->m_ePrevState, State::Swipe);
    EXPECT_EQ(input->GetState(), State::Swipe);
    EXPECT_EQ(input->FlickVect(), Vect::None);  // a swipe is no flick
    Step();
    EXPECT_EQ(input->m_ePrevState, State::None);
    EXPECT_EQ(input->GetState(), State::None);
}

TEST_F(InputManagerTest, LiftAfterAFlickGivesItsDirectionForThatFrameOnly) {
    Frame(TouchPhase::Began, {100, 200});
    // 40 pixels right and 5 up is past the 5-pixel border well within the half second, which makes
    // it a flick. The direction stays None until the finger lifts.
    Frame(TouchPhase::Moved, {140, 205});
    EXPECT_EQ(input->m_eCurrentState, State::Flick);
    EXPECT_EQ(input->FlickVect(), Vect::None);
    Frame(TouchPhase::Ended, {300, 900});  // where it leaves the glass is not recorded

    EXPECT_FALSE(input->IsTouch());
    EXPECT_TRUE(input->IsTouchUp());
    EXPECT_FALSE(input->IsTouchDown());
    EXPECT_EQ(input->TouchCurrentPos(), Vector2(140, 205));
    EXPECT_EQ(input->GetTouchScreenPos(), Vector2(140, 205));
    EXPECT_EQ(input->m_iSetPosDataCount, 0);
    EXPECT_EQ(input->m_bIsSetPosData, (std::array<bool, 4>{}));
    EXPECT_EQ(input->FlickVect(), Vect::Right);

    Step();
    EXPECT_EQ(input->FlickVect(), Vect::None);
    EXPECT_FALSE(input->IsTouchUp());
    EXPECT_EQ(input->TouchCurrentPos(), Vector2(140, 205));
}

struct FlickCase {
    Vector2 movement;
    Vect expected;
};

class FlickDirectionTest : public InputManagerTest, public ::testing::WithParamInterface<FlickCase> {};

// The lift repeats the position of the move, so both give the same direction. The pairs of 30 and
// 29 sit just inside the sideways range: (30, -29) lies about 134 degrees from screen up, under
// the 135 where Down begins, and gives Right.
TEST_P(FlickDirectionTest, AngleToScreenUpPicksTheDirection) {
    const Vector2 start(360, 640);
    Frame(TouchPhase::Began, start);
    Frame(TouchPhase::Moved, start + GetParam().movement);
    ASSERT_EQ(input->m_eCurrentState, State::Flick);
    Frame(TouchPhase::Ended, start + GetParam().movement);
    EXPECT_EQ(input->FlickVect(), GetParam().expected);
}

// Screen y grows upwards; the diagonals at +/-45 degrees belong to Up, those at
// +/-135 to Down.
INSTANTIATE_TEST_SUITE_P(Directions, FlickDirectionTest,
                         ::testing::Values(FlickCase{{40, 0}, Vect::Right}, FlickCase{{-40, 0}, Vect::Left},
                                           FlickCase{{0, 40}, Vect::Up}, FlickCase{{0, -40}, Vect::Down},
                                           FlickCase{{20, 20}, Vect::Up}, FlickCase{{-20, 20}, Vect::Up},
                                           FlickCase{{20, -20}, Vect::Down},
                                           FlickCase{{-20, -20}, Vect::Down},
                                           FlickCase{{30, -29}, Vect::Right},
                                           FlickCase{{-30, -29}, Vect::Left}));

TEST_F(InputManagerTest, RingKeepsTheLastFourPositionsAndSpeedIsTheLastStep) {
    Frame(TouchPhase::Began, {10, 10});
    EXPECT_EQ(input->FlickSpeed(), Vector2(0, 0));
    const Vector2 path[] = {{20, 12}, {35, 15}, {55, 19}, {80, 24}};
    for (const Vector2& p : path) Frame(TouchPhase::Moved, p);
    // The count runs past the four slots: the press and four moves make 5, and the press position
    // has been overwritten. Index 0 is the newest and 3 the oldest; indexes outside that range are
    // clamped, so 9 reads (20, 12) and -2 reads (80, 24). The speed is (80 - 55, 24 - 19).
    EXPECT_EQ(input->m_iSetPosDataCount, 5);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(input->GetPosData(k), path[3 - k]) << k;
    EXPECT_EQ(input->GetPosData(9), path[0]);
    EXPECT_EQ(input->GetPosData(-2), path[3]);
    EXPECT_EQ(input->FlickSpeed(), Vector2(25, 5));
    EXPECT_EQ(input->TouchStartPos(), Vector2(10, 10));

    // A new touch starts a new record, and its first frame has no speed.
    Frame(TouchPhase::Ended, {80, 24});
    Frame(TouchPhase::Began, {500, 600});
    EXPECT_EQ(input->TouchStartPos(), Vector2(500, 600));
    EXPECT_EQ(input->FlickSpeed(), Vector2(0, 0));
    EXPECT_EQ(input->m_iSetPosDataCount, 1);
}

TEST_F(InputManagerTest, WorldPositionClampsToTheRectangleThroughTheMainCamera) {
    // Without a main camera the call logs an error and returns the zero vector, so this check must
    // precede the camera's creation.
    EXPECT_EQ(input->GetTouchWorldPos(), eng::Vector3(0, 0, 0));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "メインカメラ"));

    auto* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 64;
    cameraObject->transform()->SetPosition({5, 0, -20});

    Frame(TouchPhase::Began, {-50, 700});
    const eng::Vector3 whole = input->GetTouchWorldPos();
    // The x of -50 is raised to the screen's left edge at 0, and y stays at 700. The depth handed
    // on is the camera's own z, -20.
    EXPECT_EQ(whole, camera->ScreenToWorldPoint({0, 700, -20}));
    // The rectangle's width and height are taken as its upper bounds.
    Frame(TouchPhase::Moved, {650, 1250});
    const eng::Vector3 inRect = input->GetTouchWorldPos(eng::Rect{100, 100, 600, 1200});
    EXPECT_EQ(inRect, camera->ScreenToWorldPoint({600, 1200, -20}));
}

class ScaledScreenTest : public test::EngineTest {
protected:
    // The screen size is static state that outlasts the test, so it is put back for the tests that
    // follow.
    void TearDown() override {
        eng::Screen::SetSize(720, 1280);
        EngineTest::TearDown();
    }
};

TEST_F(ScaledScreenTest, BorderAndSpeedFollowTheScreensAspectRatings) {
    eng::Screen::SetSize(1440, 2560);
    // The screen is twice 720 x 1280 in both directions, so the 5-pixel border becomes 10. Size
    // and ratio component must be in place before the input manager's first frame, so this test
    // creates its own instead of using InputManagerTest.
    eng::GameObject::Create("CameraRatioSetting")->AddComponent<CameraRatioSetting>();
    auto* input = eng::GameObject::Create("InputManager")->AddComponent<InputManager>();
    Step();
    EXPECT_FLOAT_EQ(input->m_fFlickBorderDistance, 10.0f);

    eng::Input::InjectTouch(TouchPhase::Began, {100, 100});
    Step();
    eng::Input::InjectTouch(TouchPhase::Moved, {108, 100});
    Step();
    EXPECT_EQ(input->m_eCurrentState, State::Tap);  // 8 pixels here are 4 design pixels
    EXPECT_EQ(input->FlickSpeed(), Vector2(4, 0));
    // This is 20 pixels from the press and 12 from the last move, past the border of 10 either
    // way.
    eng::Input::InjectTouch(TouchPhase::Moved, {120, 100});
    Step();
    EXPECT_EQ(input->m_eCurrentState, State::Flick);
}

}  // namespace
