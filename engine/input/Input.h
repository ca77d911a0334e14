#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace eng {

// The static door to the current engine's InputSystem, named as game code expects.
// Reads without a running engine give "no input". Main thread only.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    // Buttons: 0 left (also the finger on a touch screen), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom left; z is 0.
    static Vector3 mousePosition();
    static bool multiTouchEnabled();
    // Off: only the first finger counts; others are ignored until they lift.
    static void SetMultiTouchEnabled(bool enabled);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static void HandleSdlEvent(const SDL_Event& event);
    // A scripted finger for the next frame (headless runs and tests).
    static void InjectTouch(TouchPhase phase, Vector2 screenPosition);
    static void InjectKey(KeyCode key);
    static void SetScript(InputScript script);
    static void SetWindowToScreenTransform(float scale, Vector2 offset);
    static void SetWindowSize(int width, int height);
    // --record: the first touch's changes and the key presses from now on.
    static void StartRecording();
    static InputScript StopRecording();
};

}  // namespace eng
