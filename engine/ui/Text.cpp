/*
 * Turns a string and its style into textured quads. Populate takes pen positions from
 * CachedLayout, which runs the best-fit search and TextLayout again when the key built by KeyNow
 * differs from the stored one. Layout and the preferred sizes bypass that cache and compute
 * afresh. The cache is mutable, so drawing a const label still writes to it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace eng {

std::shared_ptr<Font> Text::font() const { return font_ ? font_ : Font::Default(); }

TextLayout::Settings Text::SettingsFor(float size) const {
    TextLayout::Settings s;
    // The layout borrows this raw pointer; the temporary shared_ptr ends with the statement, so
    // another owner has to keep the font alive.
    s.font = font().get();
    s.fontSize = size;
    s.alignment = alignment_;
    s.horizontalOverflow = horizontal_;
    s.verticalOverflow = vertical_;
    s.lineSpacing = lineSpacing_;
    if (const RectTransform* rt = rectTransform()) s.rect = rt->rect();
    return s;
}

// Holds what SettingsFor and EffectiveFontSize read. A new layout input must be added here too, or
// a change to it would leave the old layout on screen.
Text::CacheKey Text::KeyNow() const {
    CacheKey k;
    k.text = text_;
    k.font = font().get();
    k.fontSize = fontSize_;
    k.alignment = alignment_;
    k.horizontal = horizontal_;
    k.vertical = vertical_;
    k.lineSpacing = lineSpacing_;
    k.bestFit = bestFit_;
    k.minSize = minSize_;
    k.maxSize = maxSize_;
    if (const RectTransform* rt = rectTransform()) k.rect = rt->rect();
    return k;
}

const TextLayout::Result& Text::CachedLayout(int& size) const {
    CacheKey key = KeyNow();
    if (!cached_ || !(key == cacheKey_)) {
        cacheKey_ = std::move(key);
        cachedSize_ = EffectiveFontSize();
        cachedLayout_ = TextLayout::Layout(text_, SettingsFor(static_cast<float>(cachedSize_)));
        cached_ = true;
    }
    size = cachedSize_;
    // The reference points into the cache and its contents change when a later call lays out
    // again, so callers should not keep it.
    return cachedLayout_;
}

int Text::EffectiveFontSize() const {
    if (!bestFit_) return fontSize_;
    const int lo = std::min(minSize_, maxSize_);
    const int hi = std::max(minSize_, maxSize_);
    TextLayout::Settings s = SettingsFor(static_cast<float>(hi));
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Fitting only gets harder as the size grows, so the largest fitting size is a bisection away.
    int best = lo;
    // With sizes 10 to 40 the first try is 25, then 33 if it fits or 17 if not. When nothing fits,
    // the smaller bound is returned.
    int a = lo, b = hi;
    while (a <= b) {
        const int mid = (a + b) / 2;
        s.fontSize = static_cast<float>(mid);
        if (TextLayout::Layout(text_, s).fits) {
            best = mid;
            a = mid + 1;
        } else {
            b = mid - 1;
        }
    }
    return best;
}

TextLayout::Result Text::Layout() const {
    return TextLayout::Layout(text_, SettingsFor(static_cast<float>(EffectiveFontSize())));
}

float Text::preferredWidth() const {
    TextLayout::Settings s = SettingsFor(static_cast<float>(fontSize_));
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return TextLayout::Layout(text_, s).width;
}

float Text::preferredHeight() const {
    TextLayout::Settings s = SettingsFor(static_cast<float>(fontSize_));
    // Truncation would drop lines from the block and report the height of what is left, not of the
    // whole text.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return TextLayout::Layout(text_, s).height;
}

void Text::Populate(std::vector<UiQuad>& out, const DrawContext& context) const {
    std::shared_ptr<Font> f = font();
    if (!f || text_.empty()) return;
    int size = 0;
    const TextLayout::Result& layout = CachedLayout(size);
    // Rasterise at the screen's pixel size so scaled canvases stay sharp.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * context.pixelScale)));
    // Converts glyph pixels back to layout units. Size 20 at scale 1.5 is rasterised at 30 pixels,
    // so an 18 pixel wide glyph covers 12 units. The floor of 1 above keeps the divisor from being
    // zero.
    const float unitsPerPixel = static_cast<float>(size) / static_cast<float>(pixelSize);
    for (const TextLayout::Glyph& g : layout.glyphs) {
        const Font::GlyphImage& image = f->Glyph(g.codePoint, pixelSize);
        // A glyph without an image adds no quad, and its advance is already in the pens of the
        // glyphs after it.
        if (!image.texture) continue;
        UiQuad q;
        q.texture = image.texture;
        const Vector2 pMin = g.pen + image.boxMin * unitsPerPixel;
        const Vector2 pMax = g.pen + image.boxMax * unitsPerPixel;
        q.position[0] = {pMin.x, pMin.y};
        q.position[1] = {pMax.x, pMin.y};
        q.position[2] = {pMax.x, pMax.y};
        q.position[3] = {pMin.x, pMax.y};
        q.uv[0] = {image.uvMin.x, image.uvMin.y};
        q.uv[1] = {image.uvMax.x, image.uvMin.y};
        q.uv[2] = {image.uvMax.x, image.uvMax.y};
        q.uv[3] = {image.uvMin.x, image.uvMax.y};
        q.color = context.color;
        out.push_back(q);
    }
}

}  // namespace eng
