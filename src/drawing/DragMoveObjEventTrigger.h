#pragma once

#include <functional>

#include "engine/core/Core.h"
#include "engine/ui/PointerEventData.h"

// A debug-tools button that can be dragged around the screen: a click calls the
// callback, a drag only moves it. Needs an EventTrigger on its object (added by Init
// when missing) and a RectTransform to move.
class DragMoveObjEventTrigger : public eng::Component {
public:
    // Stores the callback and replaces the object's event entries by a click entry
    // (PointerUpTouchAction) and a drag entry without a handler. An empty callback is
    // refused with a log line and leaves everything as it was.
    void Init(std::function<void()> callback);

    // Moves the button to the pointer, kept inside the screen, and marks a drag.
    void DragCursorMove(eng::PointerEventData& eventData);
    // Calls the callback unless the pointer was dragging; after a drag it only clears
    // the mark.
    void PointerUpTouchAction();

    bool IsInitialized() const { return initialized_; }
    bool IsDragging() const { return isDrag_; }

private:
    std::function<void()> touchAction_;
    bool initialized_ = false;
    bool isDrag_ = false;
};
