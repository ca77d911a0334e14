#pragma once

#include "engine/core/Math.h"

namespace eng {

class Camera;
class Canvas;
class GameObject;
class Graphic;

// One UI element under a screen point, as RaycastAll reports it (top-most first).
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    Vector3 worldPosition{0, 0, 0};
    Vector2 screenPosition{0, 0};
    float distance = 0;  // along the event camera's ray; 0 for overlays
    int depth = 0;       // drawing order inside its canvas
    bool IsValid() const { return gameObject != nullptr; }
};

// The pointer (the finger) as the event handlers see it. Positions are screen pixels
// with the origin at the bottom left.
class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    float clickTime = 0;
    int clickCount = 0;

    // The element under the pointer now, and the one under it when it went down.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    GameObject* pointerEnter = nullptr;     // the element the pointer is over
    GameObject* pointerPress = nullptr;     // the object that took the press (or click)
    GameObject* rawPointerPress = nullptr;  // the element hit by the press
    GameObject* lastPress = nullptr;        // pointerPress of the previous press
    GameObject* pointerDrag = nullptr;      // the object that takes drag events
    Camera* pressEventCamera = nullptr;     // camera of the pressed canvas (null: overlay)
    Camera* enterEventCamera = nullptr;

    bool eligibleForClick = false;
    bool dragging = false;
    // Handlers that need every movement (sliders) switch this off on potential drag.
    bool useDragThreshold = true;
    // A handler may mark the event as used; the routing itself does not look at it.
    bool used = false;
    void Use() { used = true; }

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace eng
