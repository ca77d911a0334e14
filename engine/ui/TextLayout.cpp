/*
 * Decodes text, breaks it into lines and gives a pen position to each glyph that is kept. Layout
 * splits the code points into paragraphs at newlines, fills lines greedily word by word, places
 * the block vertically with y pointing up, then walks the pens along each line. Line breaking
 * measures with the same advances and kerning that later move the pens, so both agree on widths.
 * Nothing is kept between calls.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace eng {

namespace {

// Slack for float rounding, so a word that exactly fills the width is not pushed to the next line.
constexpr float kEpsilon = 0.01f;

// 0x3000 is the ideographic space. The no-break space is not listed, so it holds its neighbours
// together as one word.
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

struct RawLine {
    std::vector<uint32_t> cps;
};

}  // namespace

std::vector<uint32_t> TextLayout::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so the byte count is an upper bound and the vector
    // does not regrow.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checked before the continuation bytes are read, which keeps the loop below inside the
        // string.
        if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Appends six bits per continuation byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: C3
            // 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

float TextLayout::Measure(const Font& font, float size, const uint32_t* cps, size_t count) {
    float w = 0;
    for (size_t i = 0; i < count; ++i) {
        w += font.Advance(cps[i], size);
        if (i + 1 < count) w += font.Kerning(cps[i], cps[i + 1], size);
    }
    return w;
}

TextLayout::Result TextLayout::Layout(std::string_view utf8, const Settings& st) {
    Result result;
    // Without a usable font or size the result is empty and its fits flag stays true.
    if (!st.font || st.fontSize <= 0) return result;
    const Font& font = *st.font;
    const float size = st.fontSize;
    const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float maxWidth = st.rect.width;

    // 1. Lines of code points.
    std::vector<RawLine> lines;
    std::vector<uint32_t> paragraph;
    const std::vector<uint32_t> cps = DecodeUtf8(utf8);
    auto width = [&](const std::vector<uint32_t>& v, size_t n) { return Measure(font, size, v.data(), n); };
    // Trailing spaces do not count towards the fit, so they may hang past the edge without forcing
    // a break.
    auto trimmedWidth = [&](const std::vector<uint32_t>& v) {
        size_t n = v.size();
        while (n > 0 && IsSpace(v[n - 1])) --n;
        return width(v, n);
    };
    auto flushParagraph = [&]() {
        if (!wrap) {
            lines.push_back({paragraph});
            paragraph.clear();
            return;
        }
        std::vector<uint32_t> line;
        size_t i = 0;
        // Tells an empty paragraph, which must still yield a blank line, from one whose text has
        // already been pushed.
        bool any = false;
        while (i < paragraph.size()) {
            // The next word with the spaces before it.
            size_t j = i;
            while (j < paragraph.size() && IsSpace(paragraph[j])) ++j;
            size_t k = j;
            while (k < paragraph.size() && !IsSpace(paragraph[k])) ++k;
            std::vector<uint32_t> candidate = line;
            candidate.insert(candidate.end(), paragraph.begin() + static_cast<long>(i),
                             paragraph.begin() + static_cast<long>(k));
            // Greedy fill: with letters and spaces 10 wide and a limit of 30, "aa" fits, "aa bb"
            // at 50 does not, so "aa" is pushed and "bb" starts the next line.
            if (trimmedWidth(candidate) <= maxWidth + kEpsilon || (line.empty() && j == k)) {
                line = std::move(candidate);
                i = k;
                any = true;
                continue;
            }
            if (!line.empty() && trimmedWidth(line) > 0) {
                lines.push_back({line});
                line.clear();
                i = j;  // the spaces at the break go
                continue;
            }
            // A word wider than the whole line: break it between letters.
            line.clear();
            size_t end = j;
            while (end < k) {
                std::vector<uint32_t> part(paragraph.begin() + static_cast<long>(j),
                                           paragraph.begin() + static_cast<long>(end + 1));
                // The first letter is taken whatever its width, otherwise a rectangle narrower
                // than a letter would loop forever. With 10 wide letters and a limit of 25,
                // "abcde" becomes "ab", "cd" and "e".
                if (end > j && width(part, part.size()) > maxWidth + kEpsilon) break;
                ++end;
            }
            line.assign(paragraph.begin() + static_cast<long>(j), paragraph.begin() + static_cast<long>(end));
            result.fits = false;
            i = end;
            // A piece that reaches the end of the word stays open, so following words can still
            // join its line.
            if (i < k) {
                lines.push_back({line});
                line.clear();
            }
            any = true;
        }
        if (!line.empty() || !any) lines.push_back({line});
        paragraph.clear();
    };
    for (uint32_t cp : cps) {
        if (cp == '\r') continue;
        if (cp == '\n') {
            flushParagraph();
            continue;
        }
        paragraph.push_back(cp);
    }
    // The last paragraph has no newline to flush it. As a result empty text gives one blank line,
    // and a trailing newline adds one.
    flushParagraph();

    // 2. Vertical placement.
    const float ascent = font.Ascent(size);
    const float descent = font.Descent(size);
    const float lineHeight = font.LineHeight(size) * st.lineSpacing;
    auto blockHeight = [&](size_t n) {
        return n == 0 ? 0.0f : static_cast<float>(n - 1) * lineHeight + (ascent - descent);
    };
    size_t kept = lines.size();
    // Judged before truncation, so text that loses lines still reports that it did not fit.
    if (blockHeight(kept) > st.rect.height + kEpsilon) result.fits = false;
    if (st.verticalOverflow == VerticalWrapMode::Truncate) {
        while (kept > 0 && blockHeight(kept) > st.rect.height + kEpsilon) --kept;
    }
    result.height = blockHeight(kept);
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving column 2 and
    // row 1. Reordering the enum would break alignment.
    const int column = static_cast<int>(st.alignment) % 3;
    const int row = static_cast<int>(st.alignment) / 3;
    float top = st.rect.yMax();
    if (row == 1) top = st.rect.center().y + result.height * 0.5f;
    if (row == 2) top = st.rect.yMin() + result.height;

    // 3. Horizontal placement and pens.
    for (size_t li = 0; li < kept; ++li) {
        const std::vector<uint32_t>& v = lines[li].cps;
        Line line;
        line.width = trimmedWidth(v);
        line.baseline = top - ascent - static_cast<float>(li) * lineHeight;
        line.x = st.rect.xMin();
        if (column == 1) line.x = st.rect.center().x - line.width * 0.5f;
        if (column == 2) line.x = st.rect.xMax() - line.width;
        line.firstGlyph = static_cast<int>(result.glyphs.size());
        // Counts trailing spaces, which get glyphs although the width used for alignment leaves
        // them out.
        line.glyphCount = static_cast<int>(v.size());
        float pen = line.x;
        for (size_t g = 0; g < v.size(); ++g) {
            Glyph glyph;
            glyph.codePoint = v[g];
            glyph.pen = Vector2(pen, line.baseline);
            glyph.advance = font.Advance(v[g], size);
            glyph.line = static_cast<int>(li);
            result.glyphs.push_back(glyph);
            pen += glyph.advance;
            if (g + 1 < v.size()) pen += font.Kerning(v[g], v[g + 1], size);
        }
        result.width = std::max(result.width, line.width);
        result.lines.push_back(line);
    }
    if (!wrap && result.width > st.rect.width + kEpsilon) result.fits = false;
    return result;
}

}  // namespace eng
