/*
 * Draws the look shared by symbols and buttons as stacks of fills on a Canvas. Each layer partly
 * covers the one before it, so the order of the Fill calls decides what stays visible. Sizes are
 * in pixels, and Button takes its extent from the canvas.
 */
#include "tools/sprites/lib/Style.h"

namespace assetgen::style {

using namespace shape;

glm::vec4 White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

glm::vec4 Ink(float alpha) { return paint::Rgb(kInk, alpha); }

void Glyph(Canvas& canvas, const Shape& shape, glm::vec4 fill, float outline, glm::vec2 shadowOffset) {
    Glyph(canvas, shape, paint::Solid(fill), outline, shadowOffset);
}

void Glyph(Canvas& canvas, const Shape& shape, const Paint& fill, float outline, glm::vec2 shadowOffset) {
    // Growing the shape puts the outline outside it, so the symbol needs free space of at least
    // the outline width around it.
    const Shape outer = Grow(shape, outline);
    // A zero offset means no shadow at all, not one hidden behind the outline.
    if (shadowOffset != glm::vec2(0.0f))
        canvas.Fill(Move(outer, shadowOffset), glm::vec4(0, 0, 0, 0.28f), 2.0f);
    canvas.Fill(outer, Ink());
    canvas.Fill(shape, fill);
}

void Button(Canvas& canvas, const ButtonColours& colours, float margin, float cornerRadius) {
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    const float border = 4.0f;
    const float lip = h * 0.08f;
    const float left = margin + border;
    const float right = w - margin - border;
    const float top = margin + border;
    const float bottom = h - margin - border;
    const glm::vec2 centre((left + right) * 0.5f, (top + bottom) * 0.5f);
    const Shape whole = Box(centre, glm::vec2((right - left) * 0.5f, (bottom - top) * 0.5f), cornerRadius);
    // The face keeps the top of the whole shape but ends one lip higher. On a 128 pixel high
    // canvas with margin 4, whole spans 8 to 120 and face 8 to 109.76, leaving 10.24 pixels of
    // lip.
    const Shape face = Box(centre - glm::vec2(0.0f, lip * 0.5f),
                           glm::vec2((right - left) * 0.5f, (bottom - top - lip) * 0.5f), cornerRadius);
    canvas.Fill(Grow(whole, border), paint::Rgb(colours.border));
    canvas.Fill(whole, paint::Rgb(colours.lip));
    canvas.Fill(face,
                paint::Vertical(top, paint::Rgb(colours.light), bottom - lip, paint::Rgb(colours.base)));
    // Gloss strip along the top of the face.
    const float inset = cornerRadius * 0.55f;
    const float glossTop = top + (bottom - top) * 0.09f;
    const float glossBottom = top + (bottom - top) * 0.3f;
    const Shape gloss = Box(glm::vec2(centre.x, (glossTop + glossBottom) * 0.5f),
                            glm::vec2((right - left) * 0.5f - inset, (glossBottom - glossTop) * 0.5f),
                            (glossBottom - glossTop) * 0.5f);
    canvas.Fill(gloss, glm::vec4(1.0f, 1.0f, 1.0f, 0.3f));
}

}  // namespace assetgen::style
