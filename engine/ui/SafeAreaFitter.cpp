/*
 * Turns the safe area from pixels into anchor fractions of the area the canvas covers. Update
 * compares both inputs with the values stored by the last Apply and fits again only when one
 * differs.
 */
#include "engine/ui/SafeAreaFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// The outermost enabled canvas decides; with a world canvas or none, the whole screen counts.
Rect CoveredPixels(const GameObject* go) {
    const Canvas* root = nullptr;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const Canvas* c = t->gameObject()->GetComponent<Canvas>();
        if (c && c->enabled()) root = c;
    }
    if (root && root->renderMode() != Canvas::RenderMode::WorldSpace) return root->pixelRect();
    return Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}
}  // namespace

void SafeAreaFitter::Awake() { RectTransform::Of(gameObject()); }

void SafeAreaFitter::OnEnable() { Apply(); }

void SafeAreaFitter::Update() {
    const Vector4 area = Screen::SafeArea();
    const Rect pixels = CoveredPixels(gameObject());
    const Vector4 p(pixels.x, pixels.y, pixels.width, pixels.height);
    if (area != lastArea_ || p != lastPixels_) Apply();
}

void SafeAreaFitter::Apply() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Vector4 area = Screen::SafeArea();
    const Rect pixels = CoveredPixels(gameObject());
    // Stored before the size check, so an empty canvas is not fitted again until its pixels or the
    // safe area change.
    lastArea_ = area;
    lastPixels_ = Vector4(pixels.x, pixels.y, pixels.width, pixels.height);
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // With 1000x2000 pixels and a safe area from y 100 to 1900, the anchors become (0, 0.05) and
    // (1, 0.95).
    const Vector2 lo = (Vector2(area.x, area.y) - pixels.min()) / pixels.size();
    const Vector2 hi = (Vector2(area.x + area.z, area.y + area.w) - pixels.min()) / pixels.size();
    rt->SetAnchors(glm::clamp(lo, Vector2(0), Vector2(1)), glm::clamp(hi, Vector2(0), Vector2(1)));
    rt->SetSizeDelta(Vector2(0, 0));
    rt->SetAnchoredPosition(Vector2(0, 0));
}

}  // namespace eng
