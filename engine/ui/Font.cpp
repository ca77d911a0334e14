/*
 * Reads TrueType data through stb_truetype, scales its metrics to a requested size and packs glyph
 * images into atlas textures. Load goes through a cache shared by the program and hands new file
 * bytes to FromMemory, which sets up the parser. Glyph serves images from a per-font map; on a
 * miss, Rasterise draws the coverage, asks Allocate for a place and copies the pixels into that
 * page. Metrics never touch the atlas, so they work without any page.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/storage/ResourceLoader.h"

namespace eng {

namespace {
constexpr int kPadding = 1;
constexpr float kBoxAdvance = 0.6f;  // em, of the box drawn for missing glyphs

// The transparent std::less<> lets Load search with a string_view without building a string first.
// The map holds a shared_ptr to each loaded font, so these fonts stay alive when their users let
// go.
std::map<std::string, std::shared_ptr<Font>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    return cache;
}
}  // namespace

// Defined here because the unique_ptr member needs the full stbtt_fontinfo type to delete it, and
// the header only declares that type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    // A failure is remembered too: every label asks every frame, and one error is enough.
    std::optional<std::string> bytes = ResourceLoader::LoadText(resourcePath);
    std::shared_ptr<Font> font = bytes ? FromMemory(std::move(*bytes), std::string(resourcePath)) : nullptr;
    cache.emplace(std::string(resourcePath), font);
    return font;
}

std::shared_ptr<Font> Font::Default() { return Load(kDefaultPath); }

std::shared_ptr<Font> Font::DefaultBold() { return Load(kDefaultBoldPath); }

std::shared_ptr<Font> Font::FromMemory(std::string bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    font->data_ = std::move(bytes);
    font->info_ = std::make_unique<stbtt_fontinfo>();
    // Must point into data_, not into the moved-from parameter: stb_truetype keeps this pointer
    // and reads glyphs from it later, so the bytes have to live as long as info_.
    const auto* data = reinterpret_cast<const unsigned char*>(font->data_.data());
    // Data shorter than 12 bytes is refused before stb_truetype reads it; the -1 leads to the same
    // error path as an offset the library rejects.
    const int offset = font->data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), data, offset)) {
        Log::Error("Font: \"" + font->name_ + "\" is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(font->info_.get(), &font->ascent_, &font->descent_, &font->lineGap_);
    font->emScale_ = stbtt_ScaleForMappingEmToPixels(font->info_.get(), 1.0f);
    return font;
}

// Gives pixels per font unit. In a font with 2048 units to the em, size 16 gives 16 / 2048, so an
// advance of 1024 units becomes 8.
float Font::Scale(float size) const { return emScale_ * size; }

float Font::Ascent(float size) const { return static_cast<float>(ascent_) * Scale(size); }

float Font::Descent(float size) const { return static_cast<float>(descent_) * Scale(size); }

float Font::LineHeight(float size) const {
    // descent_ is negative, so subtracting it adds its depth: 1900 - (-500) + 100 makes 2500 font
    // units.
    return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(size);
}

bool Font::HasGlyph(uint32_t codePoint) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint)) != 0;
}

float Font::Advance(uint32_t codePoint, float size) const {
    const int glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint));
    // Glyph index 0 is the missing glyph in stb_truetype. At size 20 its advance is 0.6 * 20 = 12.
    if (glyph == 0) return kBoxAdvance * size;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &lsb);
    return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    const int a = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(left));
    const int b = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(right));
    if (a == 0 || b == 0) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), a, b)) * Scale(size);
}

const Font::GlyphImage& Font::Glyph(uint32_t codePoint, int pixelSize) {
    // The limit keeps the size within the low 16 bits of the key, clear of the code point: code
    // point 65 at 32 px gives 65 * 65536 + 32 = 4259872. A request for 600 px shares the 512 px
    // image, with its box in 512 px terms.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint64_t key = (static_cast<uint64_t>(codePoint) << 16) | static_cast<uint64_t>(pixelSize);
    auto it = glyphs_.find(key);
    // Images without a texture are stored too, so a blank or oversized glyph is not tried again.
    // Map nodes do not move, so a returned reference stays valid as other glyphs are added.
    if (it == glyphs_.end()) it = glyphs_.emplace(key, Rasterise(codePoint, pixelSize)).first;
    return it->second;
}

// Fills the last page in shelves, left to right and then downwards, leaving one pixel before and
// above each image so that linear filtering does not blend neighbours. A first 10 x 12 image lands
// at (1, 1), the next one at (12, 1), and a following shelf starts its images at y = 14.
bool Font::Allocate(int w, int h, int& page, int& x, int& y) {
    // Refused up front, since not even an empty page could hold it and a new page would be added
    // for nothing.
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w + kPadding > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > kPageSize) {
        pages_.push_back(std::make_shared<Texture>(kPageSize, kPageSize,
                                                   name_ + " atlas " + std::to_string(pages_.size())));
        pages_.back()->filterLinear = true;
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

Font::GlyphImage Font::Rasterise(uint32_t codePoint, int pixelSize) {
    GlyphImage image;
    const int glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint));
    const float scale = Scale(static_cast<float>(pixelSize));
    std::vector<uint8_t> coverage;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y down, relative to the pen on the baseline
    if (glyph != 0) {
        stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) return image;  // no ink
        coverage.assign(static_cast<size_t>((x1 - x0) * (y1 - y0)), 0);
        stbtt_MakeGlyphBitmap(info_.get(), coverage.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale, glyph);
    } else {
        // The hollow box of a missing glyph, inside its advance.
        const float em = static_cast<float>(pixelSize);
        // At 20 px this gives x from 2 to 10 and y from -14 to 0 with a 1 px line. The minimums
        // keep the box hollow at tiny sizes: at 1 px it is 3 x 3 with one empty pixel in the
        // middle.
        x0 = static_cast<int>(std::lround(0.08f * em));
        x1 = std::max(x0 + 3, static_cast<int>(std::lround((kBoxAdvance - 0.08f) * em)));
        y0 = -std::max(3, static_cast<int>(std::lround(0.7f * em)));
        y1 = 0;
        const int w = x1 - x0, h = y1 - y0;
        const int stroke = std::max(1, static_cast<int>(std::lround(0.06f * em)));
        coverage.assign(static_cast<size_t>(w * h), 0);
        for (int yy = 0; yy < h; ++yy) {
            for (int xx = 0; xx < w; ++xx) {
                const bool edge = xx < stroke || yy < stroke || xx >= w - stroke || yy >= h - stroke;
                if (edge) coverage[static_cast<size_t>(yy * w + xx)] = 255;
            }
        }
    }
    const int w = x1 - x0, h = y1 - y0;
    int page = 0, px = 0, py = 0;
    if (!Allocate(w, h, page, px, py)) {
        Log::Warning("Font: glyph too large for the atlas (" + name_ + ", " + std::to_string(pixelSize) +
                     " px)");
        return image;
    }
    Texture& tex = *pages_[static_cast<size_t>(page)];
    std::vector<uint8_t>& pixels = tex.pixels();
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            const size_t i = (static_cast<size_t>(py + yy) * kPageSize + static_cast<size_t>(px + xx)) * 4;
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
            pixels[i + 3] = coverage[static_cast<size_t>(yy * w + xx)];
        }
    }
    tex.MarkChanged();
    const float size = static_cast<float>(kPageSize);
    // A plain pointer is enough because pages_ owns the texture and pages are only ever added.
    image.texture = &tex;
    // uv (0, 0) is the bottom-left of the page; pixel rows count from the top.
    image.uvMin = Vector2(static_cast<float>(px) / size, 1.0f - static_cast<float>(py + h) / size);
    image.uvMax = Vector2(static_cast<float>(px + w) / size, 1.0f - static_cast<float>(py) / size);
    image.boxMin = Vector2(static_cast<float>(x0), static_cast<float>(-y1));
    image.boxMax = Vector2(static_cast<float>(x1), static_cast<float>(-y0));
    return image;
}

}  // namespace eng
