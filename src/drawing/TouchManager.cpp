/*
 * Matches the engine's touches to a two-entry table by finger id and derives gestures from the
 * movement of its entries. Update first frees the entries that ended, then passes each touch to
 * TrackTouch, which files arrivals, moves and lifts. OnMoved reads a move as a pinch when both
 * entries are taken and as a swipe otherwise.
 */
#include "src/drawing/TouchManager.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

eng::Ref<TouchManager> TouchManager::_Instance;

void TouchManager::Awake() { eng::ClaimPersistentInstance(this, _Instance); }

void TouchManager::Start() {
    eng::Input::SetMultiTouchEnabled(true);
    ClearTable();
    PinchStatus_ = -1;
    SwipeStatus_ = -1;
    TouchEndStatus_ = -1;
    // A screen 1080 pixels wide gives 1080 / 750 * 150 = 216 pixels.
    minDir = static_cast<float>(eng::Screen::Width()) / 750.0f * SWIPE_LONG;
    std::ostringstream text;
    text << ">>> スワイプの有効距離は : " << minDir;
    eng::Log::Info(text.str());
}

void TouchManager::OnDestroy() {
    if (_Instance == this) _Instance.Reset();
}

void TouchManager::Update() {
    // Ended entries are freed at the start of the next Update, which leaves readers time to see
    // the end state and endPos.
    for (TouchStetas& entry : touchTable_) {
        if (entry.touchInfo == TouchInfo::Ended || entry.touchInfo == TouchInfo::Canceled)
            entry = TouchStetas{};
    }
    const int count = eng::Input::touchCount();
    // Three fingers drop the tracking altogether. Once fewer remain, those still down are filed as
    // arrivals, with their position at that moment as the new start.
    if (count >= 3) {
        ClearTable();
        return;
    }
    for (int i = 0; i < count; ++i) TrackTouch(eng::Input::GetTouch(i));
}

void TouchManager::ClearTable() { touchTable_.fill(TouchStetas{}); }

void TouchManager::ResetPinch() {
    PinchFlag_ = false;
    PinchStatus_ = -1;
}

void TouchManager::ResetSwipe() {
    SwipeFlag_ = false;
    SwipeStatus_ = -1;
}

void TouchManager::TrackTouch(const eng::Touch& touch) {
    int index = -1;
    for (int i = 0; i < TouchMax; ++i) {
        const TouchStetas& entry = touchTable_[static_cast<size_t>(i)];
        if (!entry.IsEmpty() && entry.id == touch.fingerId) index = i;
    }
    const bool lifting = touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled;
    // A finger the table never saw (it was emptied by a third one) has nothing to end.
    if (index < 0 && lifting) return;
    // An unknown finger counts as arriving in whatever phase it is seen, as after the table was
    // cleared. A known id that begins again restarts its own entry.
    const bool arriving = index < 0 || touch.phase == eng::TouchPhase::Began;
    if (arriving) {
        for (int i = 0; i < TouchMax && index < 0; ++i) {
            if (touchTable_[static_cast<size_t>(i)].IsEmpty()) index = i;
        }
        // Both entries are taken (one of them lifting this frame): the finger waits.
        if (index < 0) return;
        TouchStetas& entry = touchTable_[static_cast<size_t>(index)];
        entry = TouchStetas{};
        entry.id = touch.fingerId;
        entry.startPos = touch.position;
        entry.movedPos = touch.position;
        entry.touchInfo = TouchInfo::Began;
        ResetPinch();
        // The swipe belongs to entry 0, so a finger landing in entry 1 leaves its status alone.
        if (index == 0) ResetSwipe();
        return;
    }

    TouchStetas& entry = touchTable_[static_cast<size_t>(index)];
    switch (touch.phase) {
        case eng::TouchPhase::Began:  // handled as an arrival above
        case eng::TouchPhase::Stationary:
            entry.touchInfo = TouchInfo::Stationary;
            break;
        case eng::TouchPhase::Moved:
            entry.movedPos = touch.position;
            entry.touchInfo = TouchInfo::Moved;
            OnMoved(entry);
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Canceled:
            entry.endPos = touch.position;
            entry.touchInfo = touch.phase == eng::TouchPhase::Ended ? TouchInfo::Ended : TouchInfo::Canceled;
            if (index == 0) {
                // The result is handed over before the reset, so it can be read after the lift and
                // stays until entry 0 lifts again.
                TouchEndStatus_ = SwipeStatus_;
                SwipeStatus_ = -1;
            }
            break;
    }
}

void TouchManager::OnMoved(const TouchStetas& entry) {
    TouchStetas& first = touchTable_[0];
    TouchStetas& second = touchTable_[1];
    if (!first.IsEmpty() && !second.IsEmpty()) {
        const float startDistance = glm::length(first.startPos - second.startPos);
        const float nowDistance = glm::length(first.movedPos - second.movedPos);
        PinchFlag_ = true;
        // The distance is compared with the one at the start, not with the last frame's: fingers
        // that began 200 pixels apart and are now 150 apart give a reduction. An equal distance
        // counts as expansion.
        PinchStatus_ = nowDistance < startDistance ? PINCH_REDUCTION : PINCH_EXPANSION;
        first.touchInfo = TouchInfo::Stationary;
        second.touchInfo = TouchInfo::Stationary;
        return;
    }
    PinchFlag_ = false;
    SwipeFlag_ = true;
    const float dx = entry.movedPos.x - entry.startPos.x;
    // Vertical travel is ignored. With minDir 216, a dx of -230 sets LEFT, and sliding back to
    // -100 keeps it, since nothing is written below the distance.
    if (std::fabs(dx) > minDir) SwipeStatus_ = dx < 0 ? LEFT : RIGHT;
}
