#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Camera;

// The root of a UI tree. A root canvas (one without an enabled canvas above it)
// lays out its own RectTransform from the screen: in the two screen modes its size
// is the covered pixels divided by the scale factor, and it is placed either in
// screen pixels (overlay: world x/y are screen pixels) or in front of its camera at
// the plane distance, filling that camera's view. A world canvas is laid out like
// any other RectTransform. Adds its RectTransform when the object has none.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // Camera of ScreenSpaceCamera (without one the canvas behaves as an overlay) and
    // the event camera of a world canvas.
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    // The scale from canvas units to screen pixels: the CanvasScaler's when the
    // object has an enabled one, otherwise the value set here (1 by default).
    float scaleFactor() const;
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // The canvas's current size in canvas units (its rectangle's size).
    Vector2 size() const;
    // The screen pixels the canvas covers: the whole screen for overlays, the
    // camera's pixel rectangle for ScreenSpaceCamera.
    Rect pixelRect() const;
    // The size in pixels that the scaler divides by (pixelRect's size).
    Vector2 renderingDisplaySize() const;
    // Null when screen points map to the canvas without a camera (overlay).
    Camera* eventCamera() const;
    // True when the canvas draws in screen space through its camera.
    bool usesCamera() const;

    // Internal: whether this canvas lays out its own rectangle, and doing so.
    bool DrivesRootRect() const;
    void DriveRoot(const RectTransform& rect) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace eng
