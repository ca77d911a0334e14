/*
 * Defines the finger table and the gesture results that callers poll through getters. The flags
 * tell which kind of gesture the movement was read as, while the statuses hold its direction, with
 * -1 for none.
 */
#pragma once

#include <array>

#include "engine/core/Core.h"
#include "engine/input/Touch.h"

// Two-finger pinch and one-finger horizontal swipe, tracked over a table of two
// fingers. No game flow reads it; the debug tools do. Persistent singleton.
class TouchManager : public eng::Component {
public:
    // None marks a free table entry, which is why IsEmpty tests it instead of the id.
    enum class TouchInfo { None = 99, Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

    struct TouchStetas {
        int id = -1;
        eng::Vector2 startPos{0, 0};
        eng::Vector2 movedPos{0, 0};
        eng::Vector2 endPos{0, 0};
        TouchInfo touchInfo = TouchInfo::None;

        bool IsEmpty() const { return touchInfo == TouchInfo::None; }
    };

    // Pinch and swipe results share the values 0 and 1, so a number has meaning only together with
    // the getter it came from.
    static constexpr int PINCH_REDUCTION = 0;
    static constexpr int PINCH_EXPANSION = 1;
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    // Swipe distance on a 750-pixel-wide screen.
    static constexpr float SWIPE_LONG = 150.0f;
    static constexpr int TouchMax = 2;

    static eng::Ref<TouchManager> _Instance;
    static TouchManager* Instance() { return _Instance.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool getPinchFlag() const { return PinchFlag_; }
    bool getSwipeFlag() const { return SwipeFlag_; }
    int getPinchStatus() const { return PinchStatus_; }
    int getSwipeStatus() const { return SwipeStatus_; }
    int getTouchEndStatus() const { return TouchEndStatus_; }
    // This is a reference to the live table, so a caller that needs an entry after the next Update
    // must copy it.
    const std::array<TouchStetas, TouchMax>& getTouchInfo() const { return touchTable_; }
    float getMinDir() const { return minDir; }

private:
    void ClearTable();
    void ResetPinch();
    void ResetSwipe();
    void TrackTouch(const eng::Touch& touch);
    void OnMoved(const TouchStetas& entry);

    std::array<TouchStetas, TouchMax> touchTable_{};
    bool PinchFlag_ = false;
    bool SwipeFlag_ = false;
    int PinchStatus_ = -1;
    int SwipeStatus_ = -1;
    int TouchEndStatus_ = -1;
    // In screen pixels; Start replaces this default with the scaled distance.
    float minDir = SWIPE_LONG;
};
