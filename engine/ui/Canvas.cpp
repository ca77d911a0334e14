/*
 * Places and sizes a root canvas from the pixels it covers, and answers scale and event camera
 * queries on nested canvases through their root. DriveRoot divides the pixel size by the scale
 * factor, sets the transform's position, rotation and scale, then hands the size to the
 * RectTransform. Awake links that RectTransform to this canvas and OnDestroy undoes the link,
 * while enabling and disabling register the canvas with the UiSystem and remove it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace eng {

Camera* Canvas::worldCamera() const { return worldCamera_.Get(); }

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = Ref<Camera>(camera); }

float Canvas::scaleFactor() const {
    // An enabled scaler counts only on a screen-space root; a world-space root uses its own
    // scaleFactor_.
    if (renderMode_ != RenderMode::WorldSpace && isRootCanvas()) {
        const CanvasScaler* scaler = GetComponent<CanvasScaler>();
        if (scaler && scaler->enabled()) return scaler->ComputeScaleFactor(renderingDisplaySize());
    }
    // The recursion goes one step deep, since rootCanvas returns a canvas with no enabled canvas
    // above it.
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
}

bool Canvas::isRootCanvas() const {
    const Transform* t = transform();
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) {
        const Canvas* c = p->gameObject()->GetComponent<Canvas>();
        if (c && c->enabled()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    const Transform* t = transform();
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) {
        Canvas* c = p->gameObject()->GetComponent<Canvas>();
        // Climbs on after a match, so the topmost enabled canvas wins. With none above, the result
        // is this canvas, even if it is disabled itself.
        if (c && c->enabled()) root = c;
    }
    return root;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

Vector2 Canvas::size() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().size() : Vector2(0, 0);
}

bool Canvas::usesCamera() const {
    return renderMode_ == RenderMode::ScreenSpaceCamera && worldCamera_.Get() != nullptr;
}

Rect Canvas::pixelRect() const {
    if (usesCamera()) {
        const Vector4 r = worldCamera_.Get()->pixelRect();
        return Rect{r.x, r.y, r.z, r.w};
    }
    return Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 Canvas::renderingDisplaySize() const { return pixelRect().size(); }

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    // Also null for a ScreenSpaceCamera root without a camera, which matches its fallback to
    // overlay placement.
    return root->worldCamera_.Get();
}

bool Canvas::DrivesRootRect() const {
    return enabled() && renderMode_ != RenderMode::WorldSpace && isRootCanvas();
}

void Canvas::DriveRoot(const RectTransform& rect) const {
    Transform* t = transform();
    const Rect pixels = pixelRect();
    const float scale = scaleFactor();
    // A 1080 x 1920 screen at scale 1.5 gives a canvas of 720 x 1280 units. scaleFactor falls back
    // to 1 for zero or negative values, so this does not divide by zero.
    const Vector2 canvasSize = pixels.size() / scale;

    if (usesCamera()) {
        const Camera& cam = *worldCamera_.Get();
        const Transform& camTransform = *cam.transform();
        const float distance = planeDistance_;
        // Height of the camera's view at the plane distance. A 60 degree field of view at distance
        // 100 gives 2 * 100 * tan(30 degrees), about 115.5 world units; a canvas 1280 units high
        // then gets about 0.09 world units per canvas unit.
        const float worldHeight = cam.orthographic
                                      ? 2.0f * cam.orthographicSize
                                      : 2.0f * distance * std::tan(glm::radians(cam.fieldOfView) * 0.5f);
        const float unitsPerCanvasUnit = canvasSize.y > 0 ? worldHeight / canvasSize.y : 1.0f;
        const Quaternion rotation = camTransform.rotation();
        t->SetPositionAndRotation(camTransform.position() + rotation * (kForward * distance), rotation);
        const Transform* parent = t->parent();
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1, 1, 1);
        // Dividing by the parent's world scale cancels it, so the canvas ends up with the wanted
        // size in the world.
        t->SetLocalScale(Vector3(unitsPerCanvasUnit) / parentScale);
    } else {
        t->SetPositionAndRotation(Vector3(pixels.center(), 0.0f), Quaternion(1, 0, 0, 0));
        const Transform* parent = t->parent();
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1, 1, 1);
        t->SetLocalScale(Vector3(scale) / parentScale);
    }
    rect.ApplyDriven(canvasSize);
}

void Canvas::Awake() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    rt->SetDrivingCanvas(this);
}

void Canvas::OnEnable() { Engine::Current().GetSystem<UiSystem>().RegisterCanvas(this); }

void Canvas::OnDisable() {
    // Skips unregistering when there is no current engine or it has no UiSystem.
    if (Engine* e = Engine::TryCurrent()) {
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->UnregisterCanvas(this);
    }
}

void Canvas::OnDestroy() {
    // Clears the link only while it still points here, so a rectangle driven by another canvas
    // keeps its driver.
    if (RectTransform* rt = GetComponent<RectTransform>(); rt && rt->drivingCanvas() == this) {
        rt->SetDrivingCanvas(nullptr);
    }
}

}  // namespace eng
