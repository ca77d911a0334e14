/*
 * Works on scene objects and the UI canvases above them. GetWorldPos asks GetParentCanvas for the
 * nearest canvas and lets its render mode decide how the position is worked out. A null object is
 * accepted by all three functions.
 */
#include "src/common/SceneObjectExtensions.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

void SceneObjectExtensions::SetLayerRecursively(eng::GameObject* object, int layer, bool includeChildren) {
    if (!object) return;
    object->SetLayer(layer);
    if (!includeChildren) return;
    for (eng::Transform* child : object->transform()->children())
        SetLayerRecursively(child->gameObject(), layer, true);
}

eng::Canvas* SceneObjectExtensions::GetParentCanvas(eng::GameObject* object) {
    return object ? object->GetComponentInParent<eng::Canvas>() : nullptr;
}

eng::Vector3 SceneObjectExtensions::GetWorldPos(eng::GameObject* object, eng::Camera* camera) {
    if (!object) return eng::Vector3(0.0f);
    const eng::Vector3 plain = object->transform()->position();
    auto* rect = object->GetComponent<eng::RectTransform>();
    eng::Canvas* canvas = GetParentCanvas(object);
    if (!rect || !canvas) return plain;

    // Projects the element to the screen and then back onto the plane of its own rectangle, both
    // times with the same camera; the overlay case passes null.
    auto throughScreen = [&](const eng::Camera* cam) {
        const eng::Vector2 screen =
            eng::RectTransformUtility::WorldToScreenPoint(cam, rect->GetWorldPosition());
        eng::Vector3 world(0.0f);
        eng::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screen, cam, world);
        return world;
    };
    switch (canvas->renderMode()) {
        case eng::Canvas::RenderMode::ScreenSpaceOverlay:
            return throughScreen(nullptr);
        case eng::Canvas::RenderMode::ScreenSpaceCamera:
            return throughScreen(camera ? camera : canvas->worldCamera());
        case eng::Canvas::RenderMode::WorldSpace:
            return plain;
    }
    // Reached only if the render mode is none of the three values above.
    return eng::Vector3(0.0f);
}
