#include "src/stagekit/BoardContrast.h"

#include <gtest/gtest.h>

namespace {

using Element = BoardContrast::Element;

eng::Texture Filled(const eng::Vector4& colour) {
    eng::Texture t(120, 80);
    t.Fill(colour);
    return t;
}

void Square(eng::Texture& t, int x0, int y0, int size, const eng::Vector4& colour) {
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) t.SetPixel(x, y, colour);
}

TEST(BoardContrastTest, RatiosFollowRelativeLuminance) {
    EXPECT_NEAR(BoardContrast::Luminance({1, 1, 1, 1}), 1.0f, 1e-4f);
    EXPECT_NEAR(BoardContrast::Luminance({0, 0, 0, 1}), 0.0f, 1e-6f);
    // Mid grey 0.5 is 0.214 linear, not 0.5.
    EXPECT_NEAR(BoardContrast::Luminance({0.5f, 0.5f, 0.5f, 1}), 0.214f, 1e-3f);
    EXPECT_NEAR(BoardContrast::Ratio(1.0f, 0.0f), 21.0f, 1e-3f);
    EXPECT_FLOAT_EQ(BoardContrast::Ratio(0.2f, 0.6f), BoardContrast::Ratio(0.6f, 0.2f));
}

// Two pieces on a grey board: a white one that stands out and a grey one, painted over
// in the key colour only, that matches the board and so cannot be told apart.
TEST(BoardContrastTest, EachPieceIsMeasuredAgainstItsRingEvenWhenItMatchesTheBoard) {
    const eng::Vector4 grey(0.5f, 0.5f, 0.5f, 1);
    const eng::Vector4 white(1, 1, 1, 1);
    const eng::Vector4 key(1, 0, 1, 1);
    eng::Texture shown = Filled(grey);
    eng::Texture hidden = Filled(grey);
    eng::Texture keyed = Filled(grey);
    Square(shown, 10, 10, 20, white);
    Square(keyed, 10, 10, 20, key);
    Square(keyed, 70, 40, 20, key);  // the grey piece: no change when hidden

    const std::vector<BoardContrast::Figure> figures =
        BoardContrast::MeasurePieces(shown, hidden, keyed, Element::Anchor);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].element, Element::Anchor);
    EXPECT_EQ(figures[0].pixels, 400);
    EXPECT_NEAR(figures[0].centre.x, 19.5f, 1e-3f);
    EXPECT_NEAR(figures[0].centre.y, 19.5f, 1e-3f);
    EXPECT_NEAR(figures[0].ratio, (1.05f) / (0.214f + 0.05f), 0.05f);
    EXPECT_NEAR(figures[1].ratio, 1.0f, 1e-3f);

    // Taken as one piece (a pad in several parts), both squares count together.
    const auto whole = BoardContrast::MeasurePieces(shown, hidden, keyed, Element::Pad, true);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].pixels, 800);

    BoardContrast::Report report;
    report.figures = figures;
    EXPECT_FALSE(report.Passes());
    EXPECT_FLOAT_EQ(report.Lowest(Element::Anchor)->ratio, figures[1].ratio);
    report.figures.pop_back();
    EXPECT_TRUE(report.Passes());
    report.missing.push_back(Element::Line);
    EXPECT_FALSE(report.Passes());
}

// The surroundings are the ring next to the piece, not the whole picture: a dark piece
// in a light frame on a dark board stands out.
TEST(BoardContrastTest, OnlyTheNearbyRingCounts) {
    const eng::Vector4 dark(0.1f, 0.1f, 0.1f, 1);
    const eng::Vector4 light(0.95f, 0.95f, 0.95f, 1);
    eng::Texture shown = Filled(dark);
    Square(shown, 30, 20, 40, light);
    eng::Texture hidden = shown;
    Square(shown, 40, 30, 20, dark);
    eng::Texture keyed = hidden;
    Square(keyed, 40, 30, 20, eng::Vector4(1, 0, 1, 1));

    const auto figures = BoardContrast::MeasurePieces(shown, hidden, keyed, Element::Pad);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_GT(figures[0].ratio, 10.0f);
    // Specks smaller than a piece are not pieces.
    eng::Texture speck = hidden;
    speck.SetPixel(5, 5, light);
    EXPECT_TRUE(BoardContrast::MeasurePieces(speck, hidden, hidden, Element::Pad).empty());
}

}  // namespace
