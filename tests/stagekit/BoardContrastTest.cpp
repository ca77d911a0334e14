#include "src/stagekit/BoardContrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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

// A piece painted onto a dark pad: a disc, or a diamond (a square on its corner).
enum class Outline { Disc, Diamond };
void Paint(eng::Texture& t, int cx, int cy, int radius, Outline outline, const eng::Vector4& colour) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int dx = std::abs(x - cx);
            const int dy = std::abs(y - cy);
            const bool in =
                outline == Outline::Disc ? dx * dx + dy * dy <= radius * radius : dx + dy <= radius;
            if (in) t.SetPixel(x, y, colour);
        }
    }
}

std::vector<BoardContrast::Figure> Measure(Outline outline, const eng::Vector4& colour) {
    const eng::Vector4 pad(0.16f, 0.20f, 0.27f, 1);
    eng::Texture hidden = Filled(pad);
    eng::Texture shown = hidden;
    eng::Texture keyed = hidden;
    Paint(shown, 30, 40, 14, outline, colour);
    Paint(keyed, 30, 40, 14, outline, {1, 0, 1, 1});
    return BoardContrast::MeasurePieces(shown, hidden, keyed, Element::Anchor);
}

// The anchors' old look, a gold disc like a coin, fails in colour and in shape; the
// check passes only when both differ.
TEST(BoardContrastTest, AnchorsMustDifferFromCoinsInColourAndShape) {
    const eng::Vector4 gold(1.0f, 0.82f, 0.2f, 1);
    const eng::Vector4 oldAnchorGold(1.0f, 0.72f, 0.18f, 1);
    const eng::Vector4 cyan(0.22f, 0.86f, 1.0f, 1);
    const auto coins = Measure(Outline::Disc, gold);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_NEAR(coins[0].corners, 0.0f, 0.1f);
    EXPECT_NEAR(coins[0].colour.g, 0.82f, 0.01f);

    struct Case {
        const char* look;
        Outline outline;
        eng::Vector4 colour;
        bool colourAlike;
        bool shapeAlike;
    };
    const Case cases[] = {
        {"old: gold disc", Outline::Disc, oldAnchorGold, true, true},
        {"gold diamond", Outline::Diamond, oldAnchorGold, true, false},
        {"cyan disc", Outline::Disc, cyan, false, true},
        {"new: cyan diamond", Outline::Diamond, cyan, false, false},
    };
    for (const Case& c : cases) {
        const auto anchors = Measure(c.outline, c.colour);
        ASSERT_EQ(anchors.size(), 1u) << c.look;
        const std::vector<std::string> problems = BoardContrast::CompareAnchorsAndCoins(anchors, coins);
        auto says = [&](const char* text) {
            return std::any_of(problems.begin(), problems.end(),
                               [&](const std::string& p) { return p.find(text) != std::string::npos; });
        };
        EXPECT_EQ(says("the anchors' colour"), c.colourAlike) << c.look;
        EXPECT_EQ(says("the anchors' shape"), c.shapeAlike) << c.look;
        BoardContrast::Report report;
        report.figures = anchors;
        report.looks = problems;
        EXPECT_EQ(report.Passes(), !c.colourAlike && !c.shapeAlike) << c.look;
    }
    // A board without coins has nothing to tell apart.
    EXPECT_TRUE(BoardContrast::CompareAnchorsAndCoins(Measure(Outline::Disc, gold), {}).empty());
}

}  // namespace
