/*
 * Turns an image into textured quads for its rectangle. Populate picks the routine for the image
 * type, and each routine works out positions and matching texture coordinates before AddQuad
 * appends the result. The active sprite supplies texture, borders and pixel size; without one the
 * quads carry only the colour. pixelsPerUnit links sprite pixels to canvas units for both sliced
 * borders and the native size.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Corners run from (min, min) through (max, min) and (max, max) to (min, max). Positions and
// texture coordinates must keep the same order, or the picture would be twisted.
void AddQuad(std::vector<UiQuad>& out, const Texture* texture, Vector2 pMin, Vector2 pMax, Vector2 uvMin,
             Vector2 uvMax, const Vector4& color) {
    UiQuad q;
    q.texture = texture;
    q.position[0] = {pMin.x, pMin.y};
    q.position[1] = {pMax.x, pMin.y};
    q.position[2] = {pMax.x, pMax.y};
    q.position[3] = {pMin.x, pMax.y};
    q.uv[0] = {uvMin.x, uvMin.y};
    q.uv[1] = {uvMax.x, uvMin.y};
    q.uv[2] = {uvMax.x, uvMax.y};
    q.uv[3] = {uvMin.x, uvMax.y};
    q.color = color;
    out.push_back(q);
}

struct SpriteUv {
    const Texture* texture = nullptr;
    Vector2 min{0, 0};
    Vector2 max{1, 1};
};

// Without a sprite or texture the result is a null texture with the full 0..1 range. The texture
// is a raw pointer, so ownership stays with the sprite.
SpriteUv UvOf(const Sprite* sprite) {
    SpriteUv uv;
    if (!sprite || !sprite->texture) return uv;
    const Vector4 r = sprite->UvRect();
    uv.texture = sprite->texture.get();
    uv.min = {r.x, r.y};
    uv.max = {r.z, r.w};
    return uv;
}

}  // namespace

// Gives sprite pixels per canvas unit, so callers divide pixel lengths by it. A sprite of 200 on a
// canvas of 100 with multiplier 1 gives 2, and 64 pixels become 32 units. A missing sprite or
// canvas counts as 100.
float Image::pixelsPerUnit() const {
    const Sprite* s = activeSprite().get();
    const float spritePpu = s ? s->pixelsPerUnit : 100.0f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    return spritePpu / reference * ppuMultiplier_;
}

void Image::SetNativeSize() {
    const Sprite* s = activeSprite().get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const float ppu = pixelsPerUnit();
    // With both anchors on one point the anchor rectangle has no size, so the size delta set next
    // is the whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(s->rect.z, s->rect.w) / ppu);
}

void Image::Populate(std::vector<UiQuad>& out, const DrawContext& context) const {
    const Sprite* s = activeSprite().get();
    switch (type_) {
        case Type::Sliced:
            // A sliced image without a sprite or a positive border has nothing to slice and is
            // drawn as a simple one, which also brings preserveAspect into effect.
            if (s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0)) {
                PopulateSliced(out, context.color);
                return;
            }
            break;
        case Type::Filled:
            PopulateFilled(out, context.color);
            return;
        case Type::Simple:
            break;
    }
    PopulateSimple(out, context.color);
}

void Image::PopulateSimple(std::vector<UiQuad>& out, const Vector4& color) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Sprite* s = activeSprite().get();
    if (preserveAspect_ && s && s->rect.w > 0 && r.height > 0 && r.width > 0) {
        const float spriteRatio = s->rect.z / s->rect.w;
        const float rectRatio = r.width / r.height;
        const Vector2 pivot = rt->pivot();
        // The sprite is relatively wider than the rectangle, so the width stays and the height
        // shrinks. A 200 x 100 sprite in a 100 x 100 rectangle gets height 50; with pivot 0.5 the
        // bottom edge moves up by 25, so the spare space is split by the pivot.
        if (spriteRatio > rectRatio) {
            const float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            const float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    const SpriteUv uv = UvOf(s);
    AddQuad(out, uv.texture, r.min(), r.max(), uv.min, uv.max, color);
}

void Image::PopulateSliced(std::vector<UiQuad>& out, const Vector4& color) const {
    const RectTransform* rt = rectTransform();
    const Sprite* s = activeSprite().get();
    if (!rt || !s) return;
    const Rect r = rt->rect();
    const float ppu = pixelsPerUnit();
    // Borders in canvas units; shrunk together when the rectangle is smaller than both.
    Vector4 border = s->border / ppu;  // left, bottom, right, top
    const float sumX = border.x + border.z;
    const float sumY = border.y + border.w;
    // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, so the inner cuts
    // meet instead of crossing. The width check also avoids dividing by zero.
    if (sumX > r.width && sumX > 0) {
        const float k = r.width / sumX;
        border.x *= k;
        border.z *= k;
    }
    if (sumY > r.height && sumY > 0) {
        const float k = r.height / sumY;
        border.y *= k;
        border.w *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};

    const SpriteUv uv = UvOf(s);
    const float texW = s->texture ? static_cast<float>(s->texture->width()) : 1.0f;
    const float texH = s->texture ? static_cast<float>(s->texture->height()) : 1.0f;
    // Texture cuts use the border in sprite pixels, not the scaled one, so a shrunken border still
    // shows its whole strip of the sprite.
    const float us[4] = {uv.min.x, uv.min.x + s->border.x / texW, uv.max.x - s->border.z / texW, uv.max.x};
    const float vs[4] = {uv.min.y, uv.min.y + s->border.y / texH, uv.max.y - s->border.w / texH, uv.max.y};

    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The middle cell is the only one that can be left out, giving eight quads instead of
            // nine.
            if (!fillCenter_ && x == 1 && y == 1) continue;
            AddQuad(out, uv.texture, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                    {us[x + 1], vs[y + 1]}, color);
        }
    }
}

void Image::PopulateFilled(std::vector<UiQuad>& out, const Vector4& color) const {
    const RectTransform* rt = rectTransform();
    if (!rt || fillAmount_ <= 0.0f) return;
    const Rect r = rt->rect();
    const SpriteUv uv = UvOf(activeSprite().get());
    Vector2 pMin = r.min(), pMax = r.max();
    Vector2 uMin = uv.min, uMax = uv.max;
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    const float amount = fillAmount_;
    // Position and texture range are cut by the same share, so the picture is cropped and not
    // squeezed. From the left with amount 0.25, a rectangle from -50 to 50 ends at -25 and a 0..1
    // texture range ends at 0.25. Origins other than kOriginRightOrTop take the left or bottom
    // branch.
    if (fillOrigin_ == kOriginRightOrTop) {
        pMin[axis] = pMax[axis] - (pMax[axis] - pMin[axis]) * amount;
        uMin[axis] = uMax[axis] - (uMax[axis] - uMin[axis]) * amount;
    } else {
        pMax[axis] = pMin[axis] + (pMax[axis] - pMin[axis]) * amount;
        uMax[axis] = uMin[axis] + (uMax[axis] - uMin[axis]) * amount;
    }
    AddQuad(out, uv.texture, pMin, pMax, uMin, uMax, color);
}

}  // namespace eng
