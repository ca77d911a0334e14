#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct stbtt_fontinfo;

namespace eng {

class Texture;

// A TrueType font. Metrics come straight from the font file, so text layout is the
// same headless and windowed; glyph images are rasterised on demand into atlas
// pages (white, coverage in alpha) at the pixel size the screen needs. A font
// size is the em size in canvas units. Code points the font lacks are drawn as a
// hollow box. Main thread only.
class Font {
public:
    static constexpr const char* kDefaultPath = "Fonts/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldPath = "Fonts/DejaVuSans-Bold.ttf";
    static constexpr int kPageSize = 1024;

    // The font file at a resource path, loaded once and shared; null with one logged
    // error when it is missing or not a font (not tried again).
    static std::shared_ptr<Font> Load(std::string_view resourcePath);
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();
    // A font from file bytes; null (logged) when they are not a font.
    static std::shared_ptr<Font> FromMemory(std::string bytes, std::string name);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // Distance from the baseline up to the top of the tallest glyphs (positive).
    float Ascent(float size) const;
    // Distance from the baseline down to the lowest glyphs (negative).
    float Descent(float size) const;
    // Baseline to baseline: ascent - descent + line gap.
    float LineHeight(float size) const;
    bool HasGlyph(uint32_t codePoint) const;
    // Pen advance; a missing glyph advances by its box.
    float Advance(uint32_t codePoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;

    // A rasterised glyph: its texture rectangle and its box in pixels relative to the
    // pen on the baseline (y up). Glyphs without ink (spaces) have no texture.
    struct GlyphImage {
        const Texture* texture = nullptr;
        Vector2 uvMin{0, 0};
        Vector2 uvMax{0, 0};
        Vector2 boxMin{0, 0};
        Vector2 boxMax{0, 0};
    };
    const GlyphImage& Glyph(uint32_t codePoint, int pixelSize);
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

private:
    Font() = default;
    float Scale(float size) const;
    GlyphImage Rasterise(uint32_t codePoint, int pixelSize);
    // Room for a w x h image; returns the page and the top-left pixel.
    bool Allocate(int w, int h, int& page, int& x, int& y);

    std::string name_;
    std::string data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
    float emScale_ = 1.0f;  // font units to one em
    std::map<uint64_t, GlyphImage> glyphs_;
    std::vector<std::shared_ptr<Texture>> pages_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace eng
