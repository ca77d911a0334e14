/*
 * Converts points between world, viewport and screen space for a camera, and keeps the camera
 * registered with the render system while it is enabled. A world point passes through the view and
 * projection matrices to a viewport point, and pixelRect then places it in target pixels. The way
 * back uses no matrix inverse: it scales by the field of view or orthographic size and applies the
 * transform. targetSize feeds pixelRect and pixelRect feeds aspect, so a change of texture, rect
 * or screen size shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace eng {

namespace {
// Null when no engine is current, which the static lookups and Render accept quietly.
RenderSystem* CurrentSystem() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<RenderSystem>() : nullptr;
}
}  // namespace

Camera* Camera::main() {
    RenderSystem* system = CurrentSystem();
    if (!system) return nullptr;
    for (Camera* c : system->cameras()) {
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* system = CurrentSystem();
    if (!system) return {};
    std::vector<Camera*> out;
    for (Camera* c : system->cameras()) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

void Camera::OnEnable() {
    // Remembered so that OnDisable unregisters from this same system, even if another engine, or
    // none, is current by then.
    registeredWith_ = &Engine::Current().GetSystem<RenderSystem>();
    registeredWith_->RegisterCamera(this);
}

void Camera::OnDisable() {
    if (registeredWith_) registeredWith_->UnregisterCamera(this);
    registeredWith_ = nullptr;
}

Vector2 Camera::targetSize() const {
    if (targetTexture) return Vector2(targetTexture->width(), targetTexture->height());
    return Vector2(Screen::Width(), Screen::Height());
}

Vector4 Camera::pixelRect() const {
    const Vector2 size = targetSize();
    // Clamps the edges, not the size, so a rect that sticks out keeps just its visible part: x
    // -0.25 with width 0.5 on an 800 pixel target gives x 0 and width 200.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return Vector4(x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x,
                   std::max(y1 - y0, 0.0f) * size.y);
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Vector4 r = pixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    if (!t) return Matrix4(1.0f);
    // Built from rotation and position alone, so the object's scale does not affect the view. The
    // inverse turns camera-to-world into world-to-camera.
    Matrix4 m = glm::mat4_cast(t->rotation());
    m[3] = Vector4(t->position(), 1.0f);
    return glm::inverse(m);
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    // Both projections divide by far minus near, so far is pushed past near when the fields are
    // equal or swapped.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), a, n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    // In perspective, clip.w is the distance in front, near zero for a point level with the
    // camera. The result carries view.z, not clip depth, so ViewportToWorldPoint can take it back.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    const float a = aspect();
    Vector3 local;
    if (orthographic) {
        local = Vector3(nx * orthographicSize * a, ny * orthographicSize, viewport.z);
    } else {
        // Half the view height at distance 1. At 90 degrees it is 1, so a viewport y of 1 at
        // distance 10 lies 10 units up.
        const float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = Vector3(nx * halfH * a * viewport.z, ny * halfH * viewport.z, viewport.z);
    }
    const Transform* t = transform();
    if (!t) return local;
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Vector4 r = pixelRect();
    return Vector3(r.z > 0 ? (screen.x - r.x) / r.z : 0.0f, r.w > 0 ? (screen.y - r.y) / r.w : 0.0f,
                   screen.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Vector4 r = pixelRect();
    return Vector3(r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z);
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const float n = std::max(nearClipPlane, 1e-4f);
    const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, n));
    Vector3 direction;
    if (orthographic) {
        direction = transform() ? transform()->forward() : kForward;
    } else {
        // Perspective rays fan out from the camera, so the direction comes from a second point one
        // unit deeper at the same viewport position.
        direction = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, n + 1.0f)) - onNear;
    }
    return Ray{onNear, glm::normalize(direction)};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    // Takes the current system because registeredWith_ is null while the camera is disabled.
    if (RenderSystem* system = CurrentSystem()) system->RenderCameraNow(*this);
}

}  // namespace eng
