#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Lays out UTF-8 text in a rectangle: lines broken at '\n' and, when wrapping, at
// spaces (a word wider than the rectangle is broken between letters), each line
// aligned on its own, the block aligned vertically. Truncate drops the lines that
// do not fit whole. Pure: the same input gives the same pen positions everywhere.
class TextLayout {
public:
    struct Settings {
        const Font* font = nullptr;
        float fontSize = 14.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
        float lineSpacing = 1.0f;
        Rect rect;
    };
    struct Glyph {
        uint32_t codePoint = 0;
        Vector2 pen{0, 0};  // on the baseline, in the rectangle's space
        float advance = 0;
        int line = 0;
    };
    struct Line {
        float width = 0;     // without trailing spaces
        float baseline = 0;  // y
        float x = 0;         // left end after alignment
        int firstGlyph = 0;
        int glyphCount = 0;
    };
    struct Result {
        std::vector<Glyph> glyphs;
        std::vector<Line> lines;
        float width = 0;   // the widest line
        float height = 0;  // top of the first line to the bottom of the last
        bool fits = true;  // whole text inside the rectangle, no word broken
    };

    static Result Layout(std::string_view utf8, const Settings& settings);
    // Code points of UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<uint32_t> DecodeUtf8(std::string_view utf8);
    // The width of a run of code points on one line, kerning included.
    static float Measure(const Font& font, float size, const uint32_t* cps, size_t count);
};

}  // namespace eng
