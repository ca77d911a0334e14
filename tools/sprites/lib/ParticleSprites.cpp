/*
 * Builds the recipes for five particle textures, each pairing a path, size and description with a
 * lambda that fills white shapes on the canvas it is given; the lambdas copy the local colours
 * because they run after this function has returned.
 */
#include <algorithm>

#include <glm/geometric.hpp>

#include "tools/sprites/lib/SpriteRecipes.h"
#include "tools/sprites/lib/Style.h"

namespace assetgen::recipes {

namespace {

using namespace shape;

}  // namespace

std::vector<SpriteRecipe> ParticleSprites() {
    const glm::vec4 white = style::White();
    // White rather than black at zero alpha, so a fade towards it changes only the alpha and never
    // greys the edge.
    const glm::vec4 clear(1.0f, 1.0f, 1.0f, 0.0f);
    return {
        {"Particles/soft.png", 64, 64, "soft round glow",
         [=](Canvas& c) {
             // (1 - r^2)^2: flat in the middle and easing out to nothing, without a hard rim.
             c.Fill(Circle({32, 32}, 31), [](glm::vec2 p) {
                 const float r = glm::length(p - glm::vec2(32.0f)) / 31.0f;
                 // Clamped before squaring: past the radius 1 - r * r is negative, and its square
                 // would bring the glow back. Halfway out, r = 0.5 gives 0.75 and an alpha of
                 // 0.5625.
                 const float a = std::max(0.0f, 1.0f - r * r);
                 return glm::vec4(1.0f, 1.0f, 1.0f, a * a);
             });
         }},
        {"Particles/spark.png", 64, 64, "four-pointed spark with a glow",
         [=](Canvas& c) {
             c.Fill(Circle({32, 32}, 20),
                    paint::Radial({32, 32}, 20, glm::vec4(1, 1, 1, 0.55f), clear, 0.6f));
             c.Fill(Star({32, 32}, 4, 30, 5, 0), white);
         }},
        {"Particles/confetti.png", 32, 32, "confetti square",
         [=](Canvas& c) {
             c.Fill(Box({16, 16}, {11, 11}, 2.5f), white);
         }},
        {"Particles/ring.png", 128, 128, "thin ring for bursts",
         [=](Canvas& c) {
             // The band covers radii 51 to 61, which leaves 3 pixels to the border.
             c.Fill(Outline(Circle({64, 64}, 56), 5), white);
         }},
        {"Particles/circle.png", 128, 128, "filled circle",
         [=](Canvas& c) {
             c.Fill(Circle({64, 64}, 60), white);
         }},
    };
}

}  // namespace assetgen::recipes
