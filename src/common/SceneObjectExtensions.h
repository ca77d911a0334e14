#pragma once

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

// Small helpers on scene objects used by the screens and the window system.
class SceneObjectExtensions {
public:
    // Sets the object's layer and, only when `includeChildren` is set, that of the whole
    // hierarchy below it. Nothing for no object.
    static void SetLayerRecursively(eng::GameObject* object, int layer, bool includeChildren);
    // The nearest canvas on the object or above it, or null.
    static eng::Canvas* GetParentCanvas(eng::GameObject* object);
    // Where a UI element stands in the world as its canvas shows it (overlay: screen
    // pixels; camera canvas: in front of `camera`, or of the canvas's own camera when
    // null; world canvas: its position). Anything else gives its world position.
    static eng::Vector3 GetWorldPos(eng::GameObject* object, eng::Camera* camera = nullptr);
};
