/*
 * Checks how raw SDL events, injected touches and scripts become the per-frame touch, mouse and
 * key state that a game reads. The tests queue events first and then call Step, since a frame's
 * state changes only when the engine steps; they then read phases and positions through
 * eng::Input. Mouse and fingers feed the same list of touches, in screen pixels with the origin at
 * the bottom left. The last tests cover the text form of scripts: its error messages, its number
 * formats and its ordering.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::TouchPhase;
using test::EngineTest;

// The which value tells a real mouse from SDL's own copies of finger events, which carry
// SDL_TOUCH_MOUSEID; the default 0 stands for a real mouse.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike mouse events, finger events carry x and y as fractions of the window from 0 to 1, again
// with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// The mouse is the finger: window y grows downwards, screen y upwards from 1280.
TEST_F(EngineTest, MouseDragIsOneTouchFromBeganToEnded) {
    eng::Input::HandleSdlEvent(MouseButton(true, 100, 200));
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 1);
    eng::Touch t = eng::Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, eng::Vector2(100, 1080));
    EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(eng::Input::GetMouseButton(0));

    // With no new event the held touch turns Stationary, and the button's down edge is gone after
    // its single frame.
    Step();
    EXPECT_EQ(eng::Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(eng::Input::GetMouseButtonDown(0));

    // Two motions in one frame merge into one Moved touch at the last point. The delta spans the
    // whole frame: from (100, 1080) to (130, 1110) is (30, 30), not just the last motion's (20,
    // 20).
    eng::Input::HandleSdlEvent(MouseMotion(110, 190));
    eng::Input::HandleSdlEvent(MouseMotion(130, 170));
    Step();
    t = eng::Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, eng::Vector2(130, 1110));
    EXPECT_EQ(t.deltaPosition, eng::Vector2(30, 30));
    EXPECT_EQ(eng::Input::mousePosition(), eng::Vector3(130, 1110, 0));

    eng::Input::HandleSdlEvent(MouseButton(false, 140, 160));
    // The ended touch still counts during this frame, so that a game can see where it was lifted;
    // the next Step drops it.
    Step();
    t = eng::Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, eng::Vector2(140, 1120));
    EXPECT_TRUE(eng::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(eng::Input::GetMouseButton(0));

    Step();
    EXPECT_EQ(eng::Input::touchCount(), 0);
}

// Press and release arrive before the same Step, yet a touch shows one phase a frame. The release
// is therefore held back: the first frame reports Began at x 50, the second Ended at x 70. Without
// this, a quick tap on a slow frame would be lost or would end without having begun.
TEST_F(EngineTest, AClickInsideOneFrameStillBeginsAndEnds) {
    eng::Input::HandleSdlEvent(MouseButton(true, 50, 50));
    eng::Input::HandleSdlEvent(MouseMotion(60, 50));
    eng::Input::HandleSdlEvent(MouseButton(false, 70, 50));
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(eng::Input::GetTouch(0).position.x, 50);  // where it went down
    EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(eng::Input::GetTouch(0).position.x, 70);
    EXPECT_TRUE(eng::Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(eng::Input::touchCount(), 0);
}

TEST_F(EngineTest, LosingFocusMidTouchCancelsIt) {
    eng::Input::HandleSdlEvent(MouseButton(true, 10, 10));
    Step();
    // Once focus is gone the release may never reach the window, so the touch is closed here as
    // Canceled and the button no longer reads as held.
    eng::Input::HandleSdlEvent(FocusLost());
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(eng::Input::GetMouseButton(0));
    // The release that arrives after the window comes back changes nothing.
    eng::Input::HandleSdlEvent(MouseButton(false, 10, 10));
    Step();
    EXPECT_EQ(eng::Input::touchCount(), 0);
}

TEST_F(EngineTest, RealFingersCountOnceAndMultiTouchCanBeSwitchedOff) {
    // SDL's mouse copies of finger events (SDL_TOUCH_MOUSEID) must not add a touch.
    eng::Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // This is the copy of the finger above: 0.5 of 720 is 360 and 0.25 of 1280 is 320 from the
    // top, which is 960 from the bottom. Counted as well, it would make two touches at one spot.
    eng::Input::HandleSdlEvent(MouseButton(true, 360, 320, SDL_TOUCH_MOUSEID));
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).position, eng::Vector2(360, 960));
    EXPECT_TRUE(eng::Input::GetMouseButton(0));

    eng::Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 2);
    // SDL's finger ids 7 and 8 are mapped to small ids in order of landing, 0 and 1.
    EXPECT_EQ(eng::Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(eng::Input::GetTouch(1).phase, TouchPhase::Began);
    eng::Input::HandleSdlEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    // The first frame shows the second finger's end, the second one drops it, leaving finger 7
    // alone.
    Step(2);

    // From here a new finger is ignored while another is down; finger 7, already tracked, keeps
    // its touch.
    eng::Input::SetMultiTouchEnabled(false);
    eng::Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 9, 0.2f, 0.2f));
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).fingerId, 0);
    // The first finger lifts; the ignored one stays ignored until it lifts too.
    eng::Input::HandleSdlEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    Step(2);
    EXPECT_EQ(eng::Input::touchCount(), 0);
    eng::Input::HandleSdlEvent(Finger(SDL_FINGERUP, 9, 0.2f, 0.2f));
    Step();
    EXPECT_EQ(eng::Input::touchCount(), 0);
}

TEST_F(EngineTest, ScaledWindowMapsToScreenPixels) {
    // The 720 x 1280 screen drawn at half size, 10 px from the left, 20 from the top.
    eng::Input::SetWindowToScreenTransform(0.5f, eng::Vector2(10, 20));
    // The offset comes off before the scale is undone: x is (60 - 10) / 0.5 = 100, and y is (120 -
    // 20) / 0.5 = 200 from the top, or 1080 from the bottom.
    eng::Input::HandleSdlEvent(MouseButton(true, 10 + 50, 20 + 100));
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).position, eng::Vector2(100, 1080));
    // Finger fractions are of the whole window: 360 + 20 wide, 640 + 40 high.
    engine->GetSystem<eng::InputSystem>().SetWindowSize(380, 680);
    // The middle of the window is (190, 340), giving (190 - 10) / 0.5 = 360 and (340 - 20) / 0.5 =
    // 640 from the top, which is also 640 from the bottom. The mouse touch is still held, so this
    // one is at index 1.
    eng::Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 190.0f / 380, 340.0f / 680));
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 2);
    EXPECT_EQ(eng::Input::GetTouch(1).position, eng::Vector2(360, 640));
}

TEST_F(EngineTest, BackKeyIsEscapeForOneFrame) {
    eng::Input::HandleSdlEvent(Key(true, SDL_SCANCODE_AC_BACK));
    Step();
    EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Escape));
    // An auto-repeat keeps the key held but must not raise a second down edge, or one long press
    // would go back several times.
    eng::Input::HandleSdlEvent(Key(true, SDL_SCANCODE_AC_BACK, true));  // auto-repeat
    Step();
    EXPECT_FALSE(eng::Input::GetKeyDown(eng::KeyCode::Escape));
    EXPECT_TRUE(eng::Input::GetKey(eng::KeyCode::Escape));
    eng::Input::HandleSdlEvent(Key(false, SDL_SCANCODE_AC_BACK));
    // Both scancodes drive the same Escape key. A release and a new press in one frame would
    // cancel out, so the release shows in the next frame and the press in the one after.
    eng::Input::HandleSdlEvent(Key(true, SDL_SCANCODE_ESCAPE));
    Step();
    EXPECT_TRUE(eng::Input::GetKeyUp(eng::KeyCode::Escape));
    Step();
    EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Escape));
}

// Steps `frames` frames; the first touch's phase of each frame that has one.
std::vector<TouchPhase> Phases(int frames, std::vector<int>* counts) {
    std::vector<TouchPhase> phases;
    for (int i = 0; i < frames; ++i) {
        eng::Engine::Current().Step();
        if (counts) counts->push_back(eng::Input::touchCount());
        // Frames without a touch add no phase, so the result can be shorter than the number of
        // frames; counts has an entry for each frame and shows where the gaps were.
        if (eng::Input::touchCount() > 0) phases.push_back(eng::Input::GetTouch(0).phase);
    }
    return phases;
}

TEST_F(EngineTest, ScriptedTouchPlaysOnItsFramesAndRecordsBackTheSame) {
    eng::InputScript script;
    // Script frames count from 1 at the first Step below: the touch lands on the second of the
    // eight frames and ends on the sixth. Frames 3 and 5 have no entry, so the held touch reads
    // Stationary there.
    script.Down(2, {100, 100});
    script.Move(4, {120, 100});
    script.Up(6, {130, 100});
    script.AddKey(7, eng::KeyCode::Escape);
    auto& input = engine->GetSystem<eng::InputSystem>();
    input.SetScript(script);
    input.StartRecording();

    std::vector<int> counts;
    const auto phases = Phases(8, &counts);
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                               TouchPhase::Stationary, TouchPhase::Ended}));
    // The recording holds the four scripted changes only; the Stationary frames in between add no
    // entries, or the two scripts would differ.
    EXPECT_EQ(input.StopRecording(), script);

    // Replaying the text of a recording gives the same frames again.
    std::string error;
    const auto parsed = eng::InputScript::Parse(script.ToText(), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, script);
}

TEST_F(EngineTest, InjectedTouchIsForTheNextFrame) {
    eng::Input::InjectTouch(TouchPhase::Began, {5, 6});
    // Injecting only queues the touch, so the current frame's state does not change under code
    // that is already reading it.
    EXPECT_EQ(eng::Input::touchCount(), 0);
    Step();
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).position, eng::Vector2(5, 6));
    eng::Input::InjectTouch(TouchPhase::Canceled, {5, 6});
    Step();
    EXPECT_EQ(eng::Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(InputScriptTest, MalformedLinesAreNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 Began 1 2\nx Moved 1 2\n", "line 2: expected a frame number"},
        {"3 Stationary 1 2\n", "line 1: expected Began, Moved, Ended, Canceled or Key"},
        {"# ok\n\n4 Moved 1\n", "line 3: expected \"<frame> <phase> <x> <y>\""},
        {"5 Key Home\n", "line 1: expected \"<frame> Key <key name>\""},
        {"-1 Began 0 0\n", "line 1: expected a frame number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::InputScript::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
    }
    std::string error;
    // Also accepted are a trailing comment, a Windows line end, fractions and exponents: -3e2
    // reads as -300.
    const auto script = eng::InputScript::Parse("2 Ended 1.5 -3e2  # up\r\n1 Began 1.5 2\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Entries().size(), 2u);
    EXPECT_EQ(script->Entries()[0].frame, 1);  // kept in frame order
    EXPECT_EQ(script->Entries()[1].position, eng::Vector2(1.5f, -300.0f));
}

// Lines out of frame order are sorted by frame; one frame's entries keep the file's order.
TEST(InputScriptTest, OutOfOrderLinesSortByFrameAndKeepTheirOrderWithinAFrame) {
    std::string error;
    const auto script = eng::InputScript::Parse(
        "5 Began 1 1\n3 Key Escape\n5 Moved 2 2\n3 Began 0 0\n9 Ended 4 4\n5 Ended 3 3\n", error);
    ASSERT_TRUE(script) << error;
    eng::InputScript expected;
    expected.AddKey(3, eng::KeyCode::Escape);
    expected.Down(3, {0, 0});
    expected.Down(5, {1, 1});
    expected.Move(5, {2, 2});
    expected.Up(5, {3, 3});
    expected.Up(9, {4, 4});
    EXPECT_EQ(*script, expected) << script->ToText();
}

}  // namespace
