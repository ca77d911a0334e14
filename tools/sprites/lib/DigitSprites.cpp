/*
 * Describes the digits and a few signs as recipes that draw white outlined glyphs. Digit builds a
 * shape from strokes, GlyphSprite wraps it with a path, a size and a deferred draw callback, and
 * DigitSprites lists the results. Coordinates are cell pixels with y pointing down, so angles run
 * clockwise on screen: 0 is right, 90 down and 270 up.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "tools/sprites/lib/SpriteRecipes.h"
#include "tools/sprites/lib/Style.h"

namespace assetgen::recipes {

namespace {

using namespace shape;

// Digits are strokes of one width on a 64 x 96 cell: the centre lines span
// x 19..45 and y 19..77, so with the outline every glyph keeps a margin.
constexpr float kStroke = 7.5f;
constexpr float kOutline = 4.0f;

glm::vec2 OnArc(glm::vec2 centre, float radius, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return centre + radius * glm::vec2(std::cos(r), std::sin(r));
}

Shape Digit(int d) {
    switch (d) {
        case 0:
            // The corner radius equals the half width, so top and bottom become full half circles.
            return Outline(Box({32, 48}, {13.5f, 29}, 13.5f), kStroke);
        case 1:
            return Union({Segment({36, 19}, {36, 77}, kStroke), Segment({36, 19}, {23, 30}, kStroke)});
        case 2: {
            // Angles beyond 360 let the sweep pass over the top: 395 is the same direction as 35,
            // which puts the hook's end near (43.1, 40.7).
            const glm::vec2 hookEnd = OnArc({32, 33}, 13.5f, 395);
            return Union({Arc({32, 33}, 13.5f, 200, 395, kStroke), Segment(hookEnd, {19, 77}, kStroke),
                          Segment({19, 77}, {46, 77}, kStroke)});
        }
        case 3:
            return Union({Arc({31, 32}, 12.5f, 215, 450, kStroke), Arc({31, 62}, 15, 270, 505, kStroke)});
        case 4:
            return Union({Segment({39, 19}, {15, 62}, kStroke), Segment({15, 62}, {49, 62}, kStroke),
                          Segment({40, 21}, {40, 77}, kStroke)});
        case 5: {
            // Stem and bowl share this computed point, about (21.5, 46.5), so they meet without a
            // gap.
            const glm::vec2 bowlStart = OnArc({31, 60}, 16.5f, 235);
            return Union({Segment({45, 19}, {22, 19}, kStroke), Segment({22, 19}, bowlStart, kStroke),
                          Arc({31, 60}, 16.5f, 235, 490, kStroke)});
        }
        case 6:
            return Union({Outline(Circle({32, 60}, 16), kStroke), Segment({17, 56}, {34, 19}, kStroke)});
        case 7:
            return Union({Segment({18, 19}, {46, 19}, kStroke), Segment({46, 19}, {27, 77}, kStroke)});
        case 8:
            return Union({Outline(Circle({32, 32}, 12), kStroke), Outline(Circle({32, 61}, 15), kStroke)});
        // Serves 9 and any value not listed. The figure is the 6 turned by 180 degrees about (32,
        // 48): its ring centre (32, 60) lands on (32, 36).
        default:
            return Union({Outline(Circle({32, 36}, 16), kStroke), Segment({47, 40}, {30, 77}, kStroke)});
    }
}

SpriteRecipe GlyphSprite(std::string path, std::string description, Shape shape) {
    // The callback runs after this function has returned, so it holds its own copy of the shape.
    return {std::move(path), 64, 96, std::move(description), [shape](Canvas& c) {
                style::Glyph(c, shape, style::White(), kOutline, {0.0f, 3.0f});
            }};
}

}  // namespace

std::vector<SpriteRecipe> DigitSprites() {
    std::vector<SpriteRecipe> out;
    for (int d = 0; d <= 9; ++d)
        out.push_back(
            GlyphSprite("Digits/" + std::to_string(d) + ".png", "digit " + std::to_string(d), Digit(d)));
    // Both this sign and the plus are centred on y 55, lower than the digits' middle at 48, and
    // use a slightly thinner stroke.
    out.push_back(GlyphSprite(
        "Digits/x.png", "multiplication sign for coin multipliers",
        Union({Segment({21, 41}, {43, 69}, kStroke - 1), Segment({43, 41}, {21, 69}, kStroke - 1)})));
    out.push_back(GlyphSprite(
        "Digits/plus.png", "plus sign",
        Union({Segment({32, 39}, {32, 71}, kStroke - 1), Segment({16, 55}, {48, 55}, kStroke - 1)})));
    out.push_back(GlyphSprite("Digits/slash.png", "slash for counts such as 2/3",
                              Segment({44, 17}, {20, 79}, kStroke - 1)));
    return out;
}

}  // namespace assetgen::recipes
