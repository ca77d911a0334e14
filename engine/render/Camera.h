#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace eng {

class RenderTexture;
class RenderSystem;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// Sees along its object's +z with +x to the right and +y up. Screen points are pixels
// of its target (the screen, or targetTexture) with the origin at the bottom left; the
// z of a screen or viewport point is the distance in front of the camera, in world units.
// All the projection math works headless; nothing here needs a GPU.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vector4 rect{0, 0, 1, 1};  // normalised viewport: x, y, width, height
    float depth = 0.0f;        // cameras draw by ascending depth
    int cullingMask = -1;      // layer bits drawn
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Vector4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera on an active object tagged "MainCamera" that was enabled first;
    // null when there is none.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // Width and height of the target: targetTexture's, else the screen's.
    Vector2 targetSize() const;
    // The viewport in target pixels (x, y, width, height), rect clamped to the target.
    Vector4 pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().z); }
    int pixelHeight() const { return static_cast<int>(pixelRect().w); }
    // Width over height of the viewport unless set; ResetAspect goes back to that.
    float aspect() const;
    void SetAspect(float value) { aspectOverride_ = value; }
    void ResetAspect() { aspectOverride_ = 0.0f; }

    Matrix4 worldToCameraMatrix() const;  // camera space: x right, y up, z forward
    Matrix4 projectionMatrix() const;     // camera space to GL clip space
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point (z ignored), direction normalised.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0)); }
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws this camera once now into its target (even when disabled); does nothing
    // without a GPU backend.
    void Render();

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspectOverride_ = 0.0f;
    RenderSystem* registeredWith_ = nullptr;
};

}  // namespace eng
