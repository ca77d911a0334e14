/*
 * Exercises text from UTF-8 decoding through line breaking and alignment to the quads that are
 * drawn. Many checks call TextLayout directly with a rectangle and take expected widths and
 * heights from the same font instead of fixed numbers. Others build a Text on a canvas and compare
 * its draw list or chosen font size with what the layout gives. Coordinates have y pointing up, so
 * the first line has the highest baseline.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Font;
using eng::Rect;
using eng::TextAnchor;
using eng::TextLayout;

constexpr float kSize = 40.0f;

class TextLayoutTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font = Font::Default();
        ASSERT_TRUE(font);
    }
    // Holds a raw pointer to the font, which the fixture's `font` keeps alive for the length of
    // the test.
    TextLayout::Settings Settings(Rect rect, TextAnchor anchor = TextAnchor::UpperLeft) const {
        TextLayout::Settings s;
        s.font = font.get();
        s.fontSize = kSize;
        s.alignment = anchor;
        s.rect = rect;
        return s;
    }
    // Measures with the layout's own font and size, so a test can build a rectangle that a chosen
    // piece of text just fits.
    float Width(const char* text) const {
        const auto cps = TextLayout::DecodeUtf8(text);
        return TextLayout::Measure(*font, kSize, cps.data(), cps.size());
    }
    // Joins the glyphs of one line, found as a run in the shared glyph array; the cast to char
    // suits ASCII text.
    static std::string LineText(const TextLayout::Result& r, int line) {
        std::string out;
        const auto& l = r.lines[static_cast<size_t>(line)];
        for (int i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i)
            out += static_cast<char>(r.glyphs[static_cast<size_t>(i)].codePoint);
        return out;
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksOverlongWords) {
    const float fitTwo = Width("Next stage") + 1;
    auto r = TextLayout::Layout("Next stage please\nOK", Settings(Rect{0, 0, fitTwo, 500}));
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(LineText(r, 0), "Next stage");
    EXPECT_EQ(LineText(r, 1), "please");
    EXPECT_EQ(LineText(r, 2), "OK");
    EXPECT_TRUE(r.fits);
    // The space at the break belongs to neither line and adds nothing to the width.
    EXPECT_NEAR(r.lines[0].width, Width("Next stage"), 1e-3);
    const float lineHeight = font->LineHeight(kSize);
    EXPECT_NEAR(r.lines[0].baseline, 500 - font->Ascent(kSize), 1e-3);
    EXPECT_NEAR(r.lines[1].baseline - r.lines[2].baseline, lineHeight, 1e-3);

    // A word wider than the rectangle is broken between letters, and says it did not fit.
    const float narrow = Width("Rails") + 1;
    r = TextLayout::Layout("Railsketch", Settings(Rect{0, 0, narrow, 500}));
    // How many pieces follow depends on the font's widths, so the check is that they join up to
    // the whole word and each stays within the width.
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(LineText(r, 0), "Rails");
    std::string joined;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        joined += LineText(r, static_cast<int>(i));
        EXPECT_LE(r.lines[i].width, narrow);
    }
    EXPECT_EQ(joined, "Railsketch");
    EXPECT_FALSE(r.fits);

    // Truncate keeps only whole lines that fit.
    auto s = Settings(Rect{0, 0, fitTwo, lineHeight * 1.5f});
    // One and a half line heights hold a single whole line of the two this text wraps to.
    s.verticalOverflow = eng::VerticalWrapMode::Truncate;
    r = TextLayout::Layout("Next stage please", s);
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_FALSE(r.fits);
}

struct AlignCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
};

class TextAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, LinesAndBlockSitWhereTheAnchorSays) {
    const AlignCase c = GetParam();
    // Centred on the origin, so for the middle cases the midpoint itself is the error.
    const Rect rect{-200, -150, 400, 300};
    const auto r = TextLayout::Layout("Coins\nTickets", Settings(rect, c.anchor));
    ASSERT_EQ(r.lines.size(), 2u);
    for (const auto& line : r.lines) {
        const float left = line.x, right = line.x + line.width;
        const float miss = c.column == 0   ? left - rect.xMin()
                           : c.column == 1 ? (left + right) / 2
                                           : right - rect.xMax();
        EXPECT_NEAR(miss, 0, 1e-3);
        EXPECT_NEAR(r.glyphs[static_cast<size_t>(line.firstGlyph)].pen.x, left, 1e-4);
    }
    const float top = r.lines[0].baseline + font->Ascent(kSize);
    // Descent is added, not subtracted: it is a signed offset, negative below the baseline.
    const float bottom = r.lines[1].baseline + font->Descent(kSize);
    const float miss = c.row == 0   ? top - rect.yMax()
                       : c.row == 1 ? (top + bottom) / 2
                                    : bottom - rect.yMin();
    EXPECT_NEAR(miss, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAlignTest,
    ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::MiddleCenter, 1, 1},
                      AlignCase{TextAnchor::LowerRight, 2, 2}, AlignCase{TextAnchor::UpperCenter, 1, 0},
                      AlignCase{TextAnchor::MiddleRight, 2, 1}, AlignCase{TextAnchor::LowerLeft, 0, 2}));

TEST_F(TextLayoutTest, DrawnGlyphQuadsFollowTheLayoutOnAScaledCanvas) {
    eng::Screen::SetSize(1080, 1920);  // scale 1.5: glyphs rasterised at 60 px for size 40
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("Canvas");
    eng::Text* text =
        eng::UiBuilder::CreateText("Label", canvas->transform(), "Start!", 40, eng::Vector2(500, 100));
    text->SetColor(eng::Vector4(1, 0, 0, 0.5f));
    const auto& list = ui().BuildDrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    const auto& quads = list.batches[0].quads;
    ASSERT_EQ(quads.size(), 6u);  // every letter has ink
    float lo = 1e9f, hi = -1e9f;
    for (const auto& q : quads) {
        EXPECT_NE(q.texture, nullptr);
        EXPECT_EQ(q.v[0].color, eng::Vector4(1, 0, 0, 0.5f));
        // Vertex 0 is the lower left corner of a quad and vertex 2 the upper right, so these two
        // give the ink's extent.
        lo = std::min(lo, q.v[0].position.x);
        hi = std::max(hi, q.v[2].position.x);
    }
    // Centred in a 500-wide label at the canvas centre (canvas space starts bottom left).
    EXPECT_NEAR((lo + hi) / 2, 360, 4.0);  // ink, not advances, so a few units off
    EXPECT_LT(quads[0].v[0].position.x, quads[1].v[0].position.x);
    const auto layout = text->Layout();
    const auto& s = font->Glyph('S', 60);
    // Pens are relative to the label's centre, at (360, 640) on the canvas, and glyph boxes are in
    // raster pixels, so those are divided by the scale of 1.5.
    EXPECT_NEAR(quads[0].v[0].position.x, layout.glyphs[0].pen.x + 360 + s.boxMin.x / 1.5f, 1e-3);
    EXPECT_NEAR(quads[0].v[2].position.y, layout.glyphs[0].pen.y + 640 + s.boxMax.y / 1.5f, 1e-3);
}

TEST_F(TextLayoutTest, MissingGlyphsDrawAsBoxesAndBadBytesAsReplacements) {
    EXPECT_FALSE(font->HasGlyph(0x3042));  // the UI's font has no kana
    EXPECT_NEAR(font->Advance(0x3042, kSize), 0.6f * kSize, 1e-4);
    const auto& box = font->Glyph(0x3042, 40);
    ASSERT_NE(box.texture, nullptr);
    EXPECT_GT(box.boxMax.x - box.boxMin.x, 10);
    EXPECT_GT(box.boxMax.y - box.boxMin.y, 20);

    // The literal is split because a hex escape runs on through hex digits, so the b would be
    // swallowed by the escape before it. Bad input gives one 0xFFFD per byte here: one for 0xFF
    // and two for the cut-off sequence at the end.
    const auto cps = TextLayout::DecodeUtf8(
        "a\xE3\x81\x82"
        "b\xFF"
        "\xE3\x81");
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0x3042, 'b', 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("Canvas");
    eng::Text* text = eng::UiBuilder::CreateText(
        "Label", canvas->transform(), "Collect three tickets to scratch", 40, eng::Vector2(300, 120));
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextMaxSize(80);
    const int size = text->EffectiveFontSize();
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 80);
    auto s = Settings(text->rectTransform()->rect(), TextAnchor::MiddleCenter);
    s.fontSize = static_cast<float>(size);
    EXPECT_TRUE(TextLayout::Layout(text->text(), s).fits);
    // One size larger must overflow; together with the check above this makes the chosen size the
    // largest.
    s.fontSize = static_cast<float>(size + 1);
    EXPECT_FALSE(TextLayout::Layout(text->text(), s).fits);
}

}  // namespace
