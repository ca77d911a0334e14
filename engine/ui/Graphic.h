#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Canvas;
class RectTransform;
class Texture;

// A textured quad in the graphic's local rectangle space (origin at the pivot),
// corners bottom left, bottom right, top right, top left; uv (0, 0) is the
// bottom-left corner of the texture.
struct UiQuad {
    const Texture* texture = nullptr;  // null: plain colour
    Vector2 position[4];
    Vector2 uv[4];
    Vector4 color{1, 1, 1, 1};
};

// Base of everything a canvas draws (images, texts). Draws in hierarchy order:
// later siblings and children on top. raycastTarget decides whether it takes
// touches; a graphic with a transparent colour still does.
class Graphic : public Component {
public:
    Vector4 color() const { return color_; }
    virtual void SetColor(const Vector4& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // The state colour of a Selectable using this graphic; multiplies color.
    Vector4 tintColor() const { return tint_; }
    void SetTintColor(const Vector4& tint) { tint_ = tint; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above it; null outside canvases.
    Canvas* canvas() const;

    struct DrawContext {
        Vector4 color{1, 1, 1, 1};  // color x tint x group alpha
        float pixelScale = 1.0f;    // screen pixels per canvas unit (text rasterising)
    };
    // Appends this graphic's quads, in drawing order.
    virtual void Populate(std::vector<UiQuad>& out, const DrawContext& context) const = 0;
    // A further test after the rectangle test of a touch; the point is local.
    virtual bool IsRaycastLocationValid(const Vector2& /*localPoint*/) const { return true; }

    void Awake() override;

private:
    Vector4 color_{1, 1, 1, 1};
    Vector4 tint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

}  // namespace eng
