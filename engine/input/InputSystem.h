#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace eng {

// The input state of one engine. Events (SDL, injected, scripted) queue up between
// frames and become the frame's state in the SampleInput phase, so every reader in a
// frame sees the same touches. A finger or button changes state at most once per
// frame: a press and release inside one frame are Began in this frame and Ended in
// the next. Created on demand; Input is the static door to it.
class InputSystem final : public System {
public:
    static constexpr int kMouseButtons = 3;

    explicit InputSystem(Engine& engine);
    int Order() const override { return -100; }
    void SampleInput() override;

    // Feeding.
    void HandleSdlEvent(const SDL_Event& event);
    void InjectTouch(TouchPhase phase, Vector2 screenPosition);
    // Down in the next frame, up in the one after.
    void InjectKey(KeyCode key);
    // Entries are applied in the frame they name (late ones at once).
    void SetScript(InputScript script);
    void ClearScript();
    void StartRecording();
    // The first touch's changes and the key presses since StartRecording.
    InputScript StopRecording();
    bool recording() const { return recording_; }

    // Window pixels (top-left origin) to screen pixels: screen = (window - offset) / scale,
    // then flipped so that y grows upwards from the bottom of Screen::Height().
    void SetWindowToScreenTransform(float scale, Vector2 offset);
    // For SDL finger events, whose positions are fractions of the window. Without it
    // the window is asked from SDL, else the screen size times the scale is assumed.
    void SetWindowSize(int width, int height);
    Vector2 WindowToScreen(Vector2 windowPixels) const;

    // The frame's state.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Out of range gives a default Touch (and a logged error).
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector3 mousePosition() const { return Vector3(mousePosition_, 0); }
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

    // An overlay drawn above the game (the debug tools) may claim touches: a touch that
    // begins where `claims` answers true is kept out of touches() until it ends and
    // shows in claimedTouches() instead. Empty: nothing is claimed.
    void SetTouchClaimant(std::function<bool(Vector2 screenPosition)> claims);
    const std::vector<Touch>& claimedTouches() const { return claimedTouches_; }

private:
    enum class RawKind { Down, Move, Up, Cancel };
    struct RawEvent {
        RawKind kind;
        Vector2 position;
    };
    enum class Source { Mouse, Finger, Script };
    struct Contact {
        Source source = Source::Mouse;
        int64_t sourceId = 0;
        int fingerId = -1;
        bool down = false;
        bool ignored = false;
        bool finished = false;
        bool claimed = false;
        Vector2 position{0, 0};
        Vector2 lastPosition{0, 0};
        std::deque<RawEvent> pending;
    };
    struct ButtonTrack {
        bool held = false;
        bool down = false;
        bool up = false;
        std::deque<bool> pending;
        void Sample();
    };

    Contact& ContactFor(Source source, int64_t id);
    void Queue(Source source, int64_t id, RawKind kind, Vector2 position);
    void ApplyScript();
    void SampleContacts();
    bool SampleContact(Contact& contact, Touch& out);
    int FreeFingerId() const;
    bool AnotherContactDown(const Contact& self) const;
    Vector2 WindowSizeFor(uint32_t windowId) const;
    void CancelEverything();
    void Record();

    std::vector<Contact> contacts_;
    std::vector<Touch> touches_;
    std::vector<Touch> claimedTouches_;
    std::function<bool(Vector2)> claimant_;
    std::array<ButtonTrack, kMouseButtons> mouseButtons_;
    std::array<ButtonTrack, kKeyCodeCount> keys_;
    Vector2 mousePosition_{0, 0};
    std::optional<Vector2> pendingMousePosition_;
    bool multiTouchEnabled_ = true;

    float windowScale_ = 1.0f;
    Vector2 windowOffset_{0, 0};
    std::optional<Vector2> windowSize_;

    InputScript script_;
    size_t scriptNext_ = 0;
    bool recording_ = false;
    InputScript recorded_;
};

}  // namespace eng
