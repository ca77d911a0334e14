#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class Canvas;

// Finds the graphics under a screen point. A graphic counts when it is active and
// enabled, a raycast target, not below a canvas group that lets touches through,
// inside every mask above it, and its rectangle holds the point. Results are
// ordered top-most first: overlay canvases above camera and world canvases, then
// higher sorting order, then (camera canvases) the higher camera depth and the
// nearer canvas, then the canvas enabled later, then later in drawing order.
class UiRaycaster {
public:
    // `roots` in the order they were enabled.
    static std::vector<RaycastResult> RaycastAll(const std::vector<Canvas*>& roots, const Vector2& screen);
};

}  // namespace eng
