/*
 * RaycastAll walks each usable root canvas with a fresh Walker, gathers the hits together with
 * their canvas's sort keys, and sorts them into one list. The Walker goes depth first in child
 * order, handing the combined canvas-group effect and the mask state down to the children. Its
 * running depth number records drawing order within that canvas.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace eng {

namespace {

// Pairs a result with the canvas-level sort keys, which are the same for all hits of one canvas.
struct Hit {
    RaycastResult result;
    int overlay = 0;
    int sortingOrder = 0;
    float cameraDepth = 0;
    int canvasIndex = 0;
};

// Disabled mask components do not count, so switching a mask off also stops it from limiting
// touches.
bool ClipsChildren(const GameObject* go) {
    for (const Mask* m : go->GetComponents<Mask>())
        if (m->enabled()) return true;
    for (const RectMask2D* m : go->GetComponents<RectMask2D>())
        if (m->enabled()) return true;
    return false;
}

// State of one canvas's walk. Depth restarts with each Walker, so its numbers can be compared only
// within the same canvas.
struct Walker {
    Vector2 screen;
    const Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    int depth = 0;
    std::vector<RaycastResult> out;

    void Visit(GameObject* go, const CanvasGroup::Effect& inherited, bool insideMasks) {
        if (!go->activeInHierarchy()) return;
        // Groups are combined before the graphics are tested, so a group on this object also
        // governs the object's own graphics.
        const CanvasGroup::Effect effect = CanvasGroup::Combine(inherited, go);
        const RectTransform* rt = go->GetComponent<RectTransform>();
        for (Graphic* g : go->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            // Counted before the filters below, so a graphic that cannot be hit still uses up a
            // number and the values keep following the drawing order.
            ++depth;
            if (!rt || !g->raycastTarget() || !effect.blocksRaycasts || !insideMasks) continue;
            Vector3 world;
            if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screen, camera, world))
                continue;
            if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, camera)) continue;
            const Vector3 local = go->transform()->InverseTransformPoint(world);
            if (!g->IsRaycastLocationValid(Vector2(local.x, local.y))) continue;
            RaycastResult r;
            r.gameObject = go;
            r.graphic = g;
            r.canvas = canvas;
            r.worldPosition = world;
            r.screenPosition = screen;
            r.depth = depth;
            if (camera)
                r.distance =
                    glm::length(world - RectTransformUtility::ScreenPointToRay(camera, screen).origin);
            out.push_back(r);
        }
        // A mask limits the children and not the graphics on its own object. Once the point is
        // outside one mask the flag stays false for the whole subtree, but the walk goes on so
        // that depth keeps counting.
        bool childrenInside = insideMasks;
        if (childrenInside && rt && ClipsChildren(go))
            childrenInside = RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, camera);
        for (Transform* child : go->transform()->children())
            Visit(child->gameObject(), effect, childrenInside);
    }
};

}  // namespace

std::vector<RaycastResult> UiRaycaster::RaycastAll(const std::vector<Canvas*>& roots, const Vector2& screen) {
    std::vector<Hit> hits;
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas* canvas = roots[i];
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (RectTransform* rt = canvas->rectTransform()) rt->UpdateLayoutTree();
        Walker walker;
        walker.screen = screen;
        walker.canvas = canvas;
        // A null camera stands for overlay coordinates. A world canvas without its own camera
        // falls back to the main one and is skipped if there is none; a canvas of another mode
        // that has no camera is handled and ranked like an overlay.
        walker.camera =
            canvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->worldCamera();
        if (canvas->renderMode() == Canvas::RenderMode::WorldSpace && !walker.camera)
            walker.camera = Camera::main();
        if (canvas->renderMode() == Canvas::RenderMode::WorldSpace && !walker.camera) continue;
        // The canvas's own parents may carry groups too.
        const Transform* parent = canvas->transform()->parent();
        // The walk starts at the canvas, so the effect of groups above it has to be gathered here
        // and passed in.
        const CanvasGroup::Effect inherited =
            parent ? CanvasGroup::EffectAt(parent->gameObject()) : CanvasGroup::Effect{};
        walker.Visit(canvas->gameObject(), inherited, true);
        for (RaycastResult& r : walker.out) {
            Hit h;
            h.result = r;
            h.overlay = walker.camera ? 0 : 1;
            h.sortingOrder = canvas->sortingOrder();
            h.cameraDepth = walker.camera ? walker.camera->depth : 0.0f;
            // The position in `roots` rises in enabling order, and skipped canvases leave gaps
            // that do no harm to the comparison.
            h.canvasIndex = static_cast<int>(i);
            hits.push_back(h);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // The overlay flag outranks the sorting order: an overlay canvas of order 0 comes before a
        // camera canvas of order 100.
        if (a.overlay != b.overlay) return a.overlay > b.overlay;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (!a.overlay && a.result.canvas != b.result.canvas) {
            if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
            if (a.result.distance != b.result.distance) return a.result.distance < b.result.distance;
        }
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.result.depth > b.result.depth;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.result);
    return out;
}

}  // namespace eng
