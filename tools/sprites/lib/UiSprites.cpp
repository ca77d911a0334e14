/*
 * Builds the recipes for the interface sprites: buttons, panels, tiles, a ray burst, a slot, a
 * ring and scratch coatings. Building the list draws nothing; each recipe carries a function that
 * paints when it is later called with a canvas. Buttons and the title go through style::Button,
 * panels and tiles through DrawPanel, and both scratch coatings through one local lambda. These
 * helpers read the canvas size, while the burst, slot and ring use fixed coordinates that must
 * match the size in their recipe.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "tools/sprites/lib/SpriteRecipes.h"
#include "tools/sprites/lib/Style.h"

namespace assetgen::recipes {

namespace {

using namespace shape;

struct NamedColours {
    const char* name;
    style::ButtonColours colours;
};

// The name becomes part of the sprite path and description, so renaming an entry changes the files
// it stands for. The four values follow the field order of ButtonColours: light, base, lip,
// border.
const NamedColours kButtonColours[] = {
    {"green", {0x8bea6e, 0x4fc83c, 0x35952a, 0x236b1c}},  {"blue", {0x7cccff, 0x3a9ef0, 0x2470c0, 0x184f8c}},
    {"orange", {0xffc766, 0xff9a1f, 0xd0700a, 0x8f4b05}}, {"red", {0xff8e8e, 0xf5525a, 0xc0353c, 0x85232a}},
    {"yellow", {0xffe88a, 0xffcc2e, 0xd6a000, 0x8c6900}}, {"pink", {0xffb3d6, 0xff72ae, 0xd24d89, 0x8f2f5c}},
    {"grey", {0xdcdfe6, 0xb2b7c3, 0x878d9c, 0x5c6170}},
};

struct PanelLook {
    unsigned fill;
    float fillAlpha;
    unsigned border;
    // When false, border is ignored and the fill takes up the full outer shape.
    bool hasBorder;
};

void DrawPanel(Canvas& c, const PanelLook& look) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const glm::vec2 centre(w * 0.5f, h * 0.5f);
    const float radius = 36.0f;
    // Subtracting 4 from the half size leaves 4 pixels free on every side, so a 256 pixel panel
    // spans 4 to 252.
    const Shape outer = Box(centre, centre - glm::vec2(4.0f), radius);
    const Shape inner = look.hasBorder ? Grow(outer, -7.0f) : outer;
    // Drawn only for bordered panels, because the fill goes on top of it and a translucent fill
    // would let it show through.
    if (look.hasBorder) c.Fill(outer, paint::Rgb(look.border));
    c.Fill(inner, paint::Rgb(look.fill, look.fillAlpha));
    // A light line just inside the border gives the panel its rim.
    c.Fill(Outline(Grow(inner, -4.0f), 1.5f), glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
}

}  // namespace

std::vector<SpriteRecipe> UiSprites() {
    std::vector<SpriteRecipe> out;
    for (const NamedColours& nc : kButtonColours) {
        // The lambdas below capture this copy by value, so each recipe keeps its own colours after
        // the loop has moved on.
        const style::ButtonColours colours = nc.colours;
        out.push_back({std::string("UI/button_") + nc.name + ".png", 256, 128,
                       std::string("wide rounded button, ") + nc.name,
                       [colours](Canvas& c) { style::Button(c, colours, 4.0f, 36.0f); }});
        out.push_back({std::string("UI/button_square_") + nc.name + ".png", 128, 128,
                       std::string("square rounded button, ") + nc.name,
                       [colours](Canvas& c) { style::Button(c, colours, 4.0f, 32.0f); }});
    }
    out.push_back(
        {"UI/panel_window.png", 256, 256, "window panel: cream face, dark blue border", [](Canvas& c) {
             DrawPanel(c, {0xfff8e8, 1.0f, 0x2f3a66, true});
         }});
    out.push_back({"UI/panel_blue.png", 256, 256, "window panel: pale blue face, blue border", [](Canvas& c) {
                       DrawPanel(c, {0xe4f4ff, 1.0f, 0x2470c0, true});
                   }});
    out.push_back(
        {"UI/panel_dark.png", 256, 256, "translucent dark panel for labels over the game", [](Canvas& c) {
             // The border colour of 0 is a placeholder, since hasBorder is false.
             DrawPanel(c, {0x1c1e30, 0.6f, 0, false});
         }});
    out.push_back({"UI/tile_locked.png", 256, 256, "shop tile of a skin not owned yet: slate, for a black silhouette", [](Canvas& c) {
                       DrawPanel(c, {0x6a7499, 1.0f, 0x2c3252, true});
                   }});
    out.push_back({"UI/tile_selected.png", 256, 256, "shop tile of the skin in use: warm yellow, orange border",
                   [](Canvas& c) { DrawPanel(c, {0xfff0b3, 1.0f, 0xf08a10, true}); }});
    out.push_back({"UI/panel_title.png", 256, 96, "title ribbon for window headers, orange", [](Canvas& c) {
                       // The same four values as the orange entry in kButtonColours, written out
                       // again, so a change to one does not reach the other.
                       style::Button(c, {0xffc766, 0xff9a1f, 0xd0700a, 0x8f4b05}, 4.0f, 28.0f);
                   }});
    out.push_back({"UI/burst.png", 256, 256, "white sun rays fading outwards, behind rewards", [](Canvas& c) {
                       const glm::vec2 centre(128, 128);
                       std::vector<Shape> rays;
                       // Twelve triangles, one every 30 degrees and each 14 degrees wide, leave
                       // gaps of 16 degrees. Their outer corners lie 126 pixels from the centre,
                       // just inside the 128 pixel half width.
                       for (int i = 0; i < 12; ++i) {
                           const float a = glm::radians(30.0f * static_cast<float>(i));
                           const float half = glm::radians(7.0f);
                           rays.push_back(Polygon(
                               {centre, centre + 126.0f * glm::vec2(std::cos(a - half), std::sin(a - half)),
                                centre + 126.0f * glm::vec2(std::cos(a + half), std::sin(a + half))}));
                       }
                       // White with zero alpha, so the fade changes only the opacity and not the
                       // colour.
                       const glm::vec4 clear(1, 1, 1, 0);
                       // All rays meet at the centre; joining them into one shape lets the
                       // translucent paint be laid down once there instead of building up ray by
                       // ray.
                       c.Fill(Union(std::move(rays)),
                              paint::Radial(centre, 126, glm::vec4(1, 1, 1, 0.85f), clear, 1.3f));
                       c.Fill(Circle(centre, 90),
                              paint::Radial(centre, 90, glm::vec4(1, 1, 1, 0.9f), clear, 1.6f), 2.0f);
                   }});
    out.push_back({"UI/slot.png", 128, 128, "inset slot for counters and empty ticket places", [](Canvas& c) {
                       const Shape box = Box({64, 64}, {58, 58}, 26);
                       c.Fill(box, style::Ink(0.45f));
                       // The inner shape is 6 pixels smaller on each side and moved down 3, which
                       // leaves a 9 pixel rim at the top and 3 at the bottom. The uneven rim makes
                       // the slot look sunken.
                       c.Fill(Move(Grow(box, -6.0f), {0.0f, 3.0f}), glm::vec4(0, 0, 0, 0.25f), 3.0f);
                   }});
    out.push_back({"UI/focus_ring.png", 128, 128,
                   "bright yellow ring edged in dark blue, circling the tiles an idea card is about",
                   [](Canvas& c) {
                       // Both rings follow the same circle. The wider dark one goes first, so it
                       // stays visible on both sides of the narrower yellow one.
                       c.Fill(Outline(Circle({64, 64}, 55), 7.5f), paint::Rgb(0x2f3a66));
                       c.Fill(Outline(Circle({64, 64}, 55), 4.5f), paint::Rgb(0xffd21f));
                   }});
    // One band of the scratch-off coating; a card panel stacks three, wiped one after another.
    const auto coat = [](Canvas& c, bool star) {
        const float w = static_cast<float>(c.Width());
        const float h = static_cast<float>(c.Height());
        // Covers the canvas edge to edge with square corners, so stacked bands meet without a gap.
        c.Fill(Box({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, 0),
               paint::Vertical(0, paint::Rgb(0xd9dde4), h, paint::Rgb(0xa9b0bd)));
        std::vector<Shape> hatch;
        // Each stroke leans right by the full height, so starting at -h is what fills the upper
        // left corner. The ends run 4 pixels past the top and bottom to keep them out of sight.
        for (float x = -h; x < w + h; x += 18.0f) hatch.push_back(Segment({x, h + 4}, {x + h, -4}, 1.6f));
        c.Fill(Union(std::move(hatch)), glm::vec4(1, 1, 1, 0.28f));
        for (int i = 0; i < 7; ++i) {
            // Fixed steps put the glints at x = 18 to 240, which suits the 256 pixel width of both
            // recipes. They alternate between 30% and 70% of the height.
            const float x = 18.0f + 37.0f * static_cast<float>(i);
            const float y = (i % 2 == 0 ? 0.3f : 0.7f) * h;
            c.Fill(Star({x, y}, 4, 6.0f, 2.0f, 0), glm::vec4(1, 1, 1, 0.7f));
        }
        if (star) {
            const glm::vec2 centre(w * 0.5f, h * 0.5f);
            // The disc comes after the hatch and glints and hides them, giving the star a plain
            // backing.
            c.Fill(Circle(centre, h * 0.42f), paint::Rgb(0x8d95a4));
            c.Fill(Star(centre, 5, h * 0.34f, h * 0.15f, -90.0f), paint::Rgb(0xfff1b8));
        }
    };
    // The lambda captures coat by value because the recipe is used after this function has
    // returned and its locals are gone.
    out.push_back({"UI/scratch_coat.png", 256, 86, "scratch-off coating band: silver with a hatch and glints",
                   [coat](Canvas& c) { coat(c, false); }});
    out.push_back({"UI/scratch_coat_star.png", 256, 86, "scratch-off coating band with a star in the middle",
                   [coat](Canvas& c) { coat(c, true); }});
    return out;
}

}  // namespace assetgen::recipes
