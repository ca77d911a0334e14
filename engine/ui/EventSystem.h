#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class GameObject;
class UiSystem;

// Routes the first finger to the UI, once per frame in the input phase (the UI
// system runs it right after the input system has sampled). The press goes to the
// top-most raycast target under the finger and from there up to the first object
// that takes pointer-down (or, failing that, click); nothing behind that target
// gets it, so a disabled button or a touch-blocking panel swallows the press. A
// click follows on release when the finger is still over the object that took the
// press and no drag took the touch over. Drags start once the finger has moved
// pixelDragThreshold pixels and go to the first object from the press target
// upwards that takes drags; when that is not the pressed object, the pressed one
// gets its pointer-up at the drag's start and no click. A cancelled touch never
// clicks. The static functions work on the current engine's UI.
class EventSystem {
public:
    static constexpr float kDefaultDragThreshold = 10.0f;

    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    // The current engine's event system (the UI system is created on demand).
    static EventSystem& Current();
    // True when in this frame the finger is on a raycast target (also in the frame
    // it went up). False without an engine.
    static bool IsPointerOverUI();
    // True when some raycast target lies under the screen point now.
    static bool IsPointerOverUI(const Vector2& screenPosition);
    // Every raycast target under the point over every canvas, top-most first.
    static std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition);

    // One frame of routing for the first finger (none: no finger this frame).
    void ProcessTouch(const std::optional<Touch>& touch);
    // Forgets the tracked finger without sending anything (scene change).
    void Reset();

    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }
    bool pointerOverUI() const { return overUI_; }
    // The finger as the handlers last saw it; null when no finger is tracked.
    const PointerEventData* currentPointer() const { return tracking_ ? &data_ : nullptr; }
    GameObject* pressedObject() const { return press_.Get(); }
    GameObject* dragObject() const { return drag_.Get(); }

private:
    void SyncData();
    void Press(const RaycastResult& hit);
    void Move(const RaycastResult& hit);
    void Drag();
    void Release(const RaycastResult& hit, bool cancelled);
    void HandleEnterExit(GameObject* newEnter);

    UiSystem& ui_;
    PointerEventData data_;
    bool tracking_ = false;
    bool overUI_ = false;
    float dragThreshold_ = kDefaultDragThreshold;
    Ref<GameObject> press_;
    Ref<GameObject> rawPress_;
    Ref<GameObject> lastPress_;
    Ref<GameObject> drag_;
    Ref<GameObject> enter_;
    std::vector<Ref<GameObject>> hovered_;
};

}  // namespace eng
