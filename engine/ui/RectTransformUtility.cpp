/*
 * Converts between screen pixels and UI rectangles by casting a ray from the screen point onto the
 * plane of the element. The hit tests build on each other: ray to world point, world point to
 * local point, local point against the rectangle. The way back projects a world point through the
 * camera chosen by EventCameraFor, where null means that world x and y already are pixels. Nothing
 * is stored between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
constexpr float kOverlayRayStart = -100000.0f;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return Vector2(world.x, world.y);
    const Vector3 p = camera->WorldToScreenPoint(world);
    return Vector2(p.x, p.y);
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vector2& screen) {
    if (camera) return camera->ScreenPointToRay(screen);
    Ray ray;
    // Starts far in front so that elements at ordinary depths are hit at a positive distance. An
    // unrotated element at z 0 gives a dot product of -1 and a distance of -100000 / -1 = 100000,
    // so the hit keeps the screen x and y.
    ray.origin = Vector3(screen, kOverlayRayStart);
    ray.direction = Vector3(0, 0, 1);
    return ray;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screen, const Camera* camera,
                                                              Vector3& world) {
    rect.EnsureLayout();
    const Transform* t = rect.transform();
    const Ray ray = ScreenPointToRay(camera, screen);
    const Vector3 normal = t->rotation() * Vector3(0, 0, -1);
    const float denom = glm::dot(ray.direction, normal);
    // Nearly parallel to the plane; dividing by this would give a huge or infinite distance.
    if (std::abs(denom) < 1e-6f) return false;
    const float distance = glm::dot(t->position() - ray.origin, normal) / denom;
    if (distance < 0) return false;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screen, const Camera* camera,
                                                              Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    const Vector3 p = rect.transform()->InverseTransformPoint(world);
    local = Vector2(p.x, p.y);
    // `local` is already written when this returns false, so use it only on true.
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen,
                                                        const Camera* camera) {
    const Vector3 scale = rect.transform()->lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;  // squashed flat: nothing to touch
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    return rect.rect().Contains(local);
}

// Walks to the top of the hierarchy and keeps overwriting, so the outermost enabled canvas decides
// and nested ones don't count.
Camera* RectTransformUtility::EventCameraFor(const RectTransform& rect) {
    const GameObject* go = rect.gameObject();
    const Canvas* canvas = nullptr;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const Canvas* c = t->gameObject()->GetComponent<Canvas>();
        if (c && c->enabled()) canvas = c;
    }
    if (!canvas) return nullptr;
    if (canvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* cam = canvas->worldCamera()) return cam;
    return canvas->renderMode() == Canvas::RenderMode::WorldSpace ? Camera::main() : nullptr;
}

Vector2 RectTransformUtility::GetScreenPosition(const RectTransform& rect) {
    return WorldToScreenPoint(EventCameraFor(rect), rect.GetWorldPosition());
}

Vector2 RectTransformUtility::GetScreenCenter(const RectTransform& rect) {
    const Vector2 c = rect.rect().center();
    const Vector3 world = rect.transform()->TransformPoint(Vector3(c, 0));
    return WorldToScreenPoint(EventCameraFor(rect), world);
}

}  // namespace eng
