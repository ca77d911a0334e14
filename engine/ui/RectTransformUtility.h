#pragma once

#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace eng {

class Camera;
class RectTransform;

// Conversions between screen points (pixels, origin bottom left) and UI elements.
// A null camera stands for screen space without a camera (overlay canvases), where
// world x and y are screen pixels. The same numbers come out headless and windowed.
class RectTransformUtility {
public:
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    // The ray through a screen point: from the camera, or straight along +z.
    static Ray ScreenPointToRay(const Camera* camera, const Vector2& screen);
    // Where the ray through the point meets the element's plane; false when it misses
    // (parallel, or behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                   const Camera* camera, Vector3& world);
    // The same in the element's local space (origin at its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen,
                                             const Camera* camera);

    // The camera through which the element's canvas meets the screen: null for
    // overlays, the canvas camera otherwise (the main camera for a world canvas without one).
    static Camera* EventCameraFor(const RectTransform& rect);
    // Screen position of the element's pivot and of its rectangle's centre, where a
    // finger has to go to touch it.
    static Vector2 GetScreenPosition(const RectTransform& rect);
    static Vector2 GetScreenCenter(const RectTransform& rect);
};

}  // namespace eng
