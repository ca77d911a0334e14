/*
 * Draws fifteen 256x256 side views of engines from simple shapes. Each recipe keeps only its
 * number; when it runs, DrawSkin puts the rail into a Picture, lets one of three builders add the
 * engine for that number, and has the Picture paint everything at the end. The builders only
 * append coloured shapes, so the order of their Add calls decides which part covers another. The
 * body colour follows from the number, while wheels, glass and rods use fixed colours.
 */
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/sprites/lib/SpriteRecipes.h"
#include "tools/sprites/lib/Style.h"

namespace assetgen::recipes {

namespace {

using namespace shape;
using glm::vec2;
using glm::vec4;

// Side views of the skins' locomotives, facing right, on a short piece of rail. Drawn
// with one dark outline round the whole engine, so the shop's black silhouette of a
// locked skin still reads as that engine.
class Picture {
public:
    void Add(Shape s, vec4 colour) { parts_.emplace_back(std::move(s), colour); }
    // Paints in three passes: shadow, outline, then the parts in the order they were added. The
    // outline is a filled silhouette, so it has to go down before the parts or it would hide them.
    // Because it grows the union by 4 pixels, gaps narrower than 8 pixels between parts fill with
    // ink.
    void Draw(Canvas& c) const {
        std::vector<Shape> all;
        // Copies the shapes, since Union takes over the list and the last pass still needs parts_.
        for (const auto& [s, colour] : parts_) all.push_back(s);
        const Shape outline = Grow(Union(std::move(all)), 4.0f);
        c.Fill(Move(outline, {0.0f, 4.0f}), vec4(0, 0, 0, 0.28f), 2.0f);
        c.Fill(outline, style::Ink());
        for (const auto& [s, colour] : parts_) c.Fill(s, colour);
    }

private:
    std::vector<std::pair<Shape, vec4>> parts_;
};

// These are set at program start by a function in another source file. That is sound in any
// initialisation order because Rgb reads no global state.
const vec4 kIron = paint::Rgb(0x4a4d57);
const vec4 kDark = paint::Rgb(0x33353f);
const vec4 kGold = paint::Rgb(0xf5c242);
const vec4 kCopper = paint::Rgb(0xd4803f);
const vec4 kGlass = paint::Rgb(0x9fd8f5);
const vec4 kDarkGlass = paint::Rgb(0x28394d);
const vec4 kSilver = paint::Rgb(0xd3d7de);
const vec4 kCyan = paint::Rgb(0x73f2ff);
const vec4 kWheel = paint::Rgb(0x2b2d42);

// Body colours in the models' default order: red, blue, green, yellow.
vec4 BodyColour(int number) {
    static const unsigned kColours[] = {0xe23b34, 0x3a76ec, 0x3db554, 0xffcc29};
    // Colours repeat every four numbers: 6 gives index 1, blue, and 15 gives index 2, green.
    // Numbers must start at 1, as 0 would index before the array.
    return paint::Rgb(kColours[(number - 1) % 4]);
}

// vec2(c) takes red and green, blue is scaled separately, and alpha is left alone so the darker
// part stays as opaque as the original.
vec4 Darker(vec4 c, float f) { return vec4(vec2(c) * f, c.z * f, c.w); }

// The top edge is at y = 200. Steam and freight wheels end at 199 (176 + 23 or 186 + 13) and
// Future's at 197 (186 + 11), close enough for the outline to close the gap. Keep that sum when
// changing a wheel's size.
void Rail(Picture& p) { p.Add(Box({128, 203}, {118, 3}, 1), kIron); }

void Wheel(Picture& p, vec2 centre, float radius) {
    p.Add(Circle(centre, radius), kWheel);
    p.Add(Outline(Circle(centre, radius - 4.0f), 1.2f), kSilver);
    p.Add(Circle(centre, radius * 0.3f), kSilver);
}

void Steam(Picture& p, int number, vec4 body) {
    // Number 1 sets none of these flags and is the plain engine that falls through to the last
    // branches. The tank engine shares its chimney.
    const bool balloon = number == 2, tank = number == 3, express = number == 4, puffer = number == 5,
               stream = number == 6;
    p.Add(Box({128, 168}, {94, 9}, 2), kIron);
    p.Add(Box({140, 128}, {52, 26}, 10), body);
    if (tank) p.Add(Box({124, 142}, {36, 18}, 4), Darker(body, 0.85f));
    if (stream) {
        p.Add(Circle({184, 128}, 29), body);
        p.Add(Box({128, 152}, {88, 2}, 1), kSilver);
        p.Add(Box({128, 146}, {84, 2}, 1), kSilver);
    } else {
        p.Add(Box({188, 128}, {13, 27}, 5), kDark);
        // The bands have the boiler's half height of 26 and sit on its straight part, so they add
        // colour without changing the silhouette.
        for (const float x : {104.0f, 136.0f, 168.0f})
            p.Add(Box({x, 128}, {2.5f, 26}, 1), tank ? kDark : kGold);
    }
    // Chimney.
    if (balloon) {
        // Widens upwards, from 16 pixels at the boiler to 36 under the cap.
        p.Add(Polygon({{168, 102}, {184, 102}, {194, 64}, {158, 64}}), kDark);
        p.Add(Box({176, 62}, {20, 4}, 2), kDark);
    } else if (puffer) {
        p.Add(Box({176, 76}, {7, 28}, 2), kDark);
        p.Add(Box({176, 48}, {11, 4}, 2), kDark);
    } else if (express || stream) {
        p.Add(Box({172, 94}, {10, 10}, 2), kDark);
    } else {
        p.Add(Box({176, 88}, {9, 16}, 2), kDark);
        p.Add(Box({176, 72}, {12, 4}, 2), kCopper);
    }
    // Centred on the boiler's top edge (128 - 26 = 102), so half of the dome stands above it.
    if (!express && !stream) p.Add(Circle({128, 102}, 11), tank ? body : kGold);
    if (balloon) p.Add(Circle({150, 99}, 6), kGold);
    if (balloon || puffer) {
        p.Add(Box({194, 94}, {8, 8}, 2), kDark);
        p.Add(Circle({200, 94}, 4), paint::Rgb(0xfff1b8));
    }
    if (express) p.Add(Polygon({{176, 112}, {200, 120}, {200, 160}, {176, 160}}), kDark);
    // Cab with window and roof.
    p.Add(Box({64, 118}, {28, 42}, 3), body);
    p.Add(Box({64, 104}, {14, 12}, 3), kGlass);
    p.Add(Box({64, 74}, {34, 6}, 3), kDark);
    // Cow-catcher or buffer beam.
    if (balloon || puffer) {
        p.Add(Polygon({{198, 160}, {198, 198}, {228, 198}}), paint::Rgb(0xc0353c));
    } else {
        p.Add(Box({206, 166}, {6, 11}, 2), paint::Rgb(0xc0353c));
    }
    Wheel(p, {100, 176}, 23);
    Wheel(p, {152, 176}, 23);
    if (express) {
        Wheel(p, {196, 186}, 13);
        Wheel(p, {50, 186}, 13);
    }
    if (!balloon && !puffer) p.Add(Box({184, 160}, {13, 8}, 3), kDark);
    // The rods come after the wheels and cylinder so that they lie on top. The first joins both
    // wheels 8 pixels below their centres; the second runs from the front wheel's end of it up to
    // the cylinder, so moving a wheel means moving these points too.
    p.Add(Segment({100, 184}, {152, 184}, 3.5f), kSilver);
    p.Add(Segment({152, 184}, {178, 162}, 3.0f), kSilver);
}

void Bogies(Picture& p, float left, float right) {
    for (const float x : {left, right}) {
        // The frame reaches 30 to each side and the wheels 16 + 13 = 29, so they stay within its
        // length.
        p.Add(Box({x, 178}, {30, 8}, 3), kIron);
        Wheel(p, {x - 16, 186}, 13);
        Wheel(p, {x + 16, 186}, 13);
    }
}

void Freight(Picture& p, int number, vec4 body) {
    // Number 12 has a shorter deck, from x = 46 to 210, and needs its bogies closer together: at
    // 86 and 170 they span 56 to 200. The normal positions, 64 and 192, would stick out past it.
    const float deckHalf = number == 12 ? 82.0f : 104.0f;
    p.Add(Box({128, 162}, {deckHalf, 8}, 2), kIron);
    p.Add(Box({128, 162}, {deckHalf, 2.5f}, 1), kGold);
    if (number == 12) {
        Bogies(p, 86, 170);
    } else {
        Bogies(p, 64, 192);
    }
    switch (number) {
        case 7:
            p.Add(Box({152, 128}, {60, 24}, 6), body);
            p.Add(Box({70, 112}, {22, 42}, 4), body);
            p.Add(Box({70, 100}, {14, 10}, 2), kDarkGlass);
            p.Add(Box({70, 68}, {26, 4}, 2), kDark);
            p.Add(Box({36, 134}, {14, 20}, 5), body);
            p.Add(Box({186, 100}, {5, 6}, 1), kDark);
            break;
        case 8:
            p.Add(Box({62, 132}, {38, 22}, 6), body);
            p.Add(Box({194, 132}, {38, 22}, 6), body);
            p.Add(Box({128, 110}, {24, 44}, 4), body);
            p.Add(Box({128, 98}, {16, 10}, 2), kDarkGlass);
            p.Add(Box({128, 64}, {28, 4}, 2), kDark);
            break;
        case 9:
            p.Add(Box({112, 128}, {84, 26}, 6), body);
            p.Add(Polygon({{192, 154}, {232, 154}, {232, 124}, {206, 90}, {192, 90}}), body);
            p.Add(Polygon({{198, 98}, {206, 98}, {222, 120}, {198, 120}}), kDarkGlass);
            break;
        case 10:
            p.Add(Box({128, 120}, {102, 34}, 8), body);
            for (int i = 0; i < 5; ++i)
                p.Add(Box({68.0f + 30.0f * static_cast<float>(i), 110}, {9, 12}, 2), kDark);
            p.Add(Box({220, 108}, {8, 12}, 2), kDarkGlass);
            // The feet stand on the body's roof (120 - 34 = 86), and the bar added next covers the
            // peak.
            p.Add(Polyline({{108, 86}, {124, 60}, {140, 86}}, 2.5f), kSilver);
            p.Add(Box({124, 58}, {18, 2.5f}, 1), kSilver);
            break;
        case 11:
            p.Add(Box({104, 122}, {78, 32}, 8), body);
            for (int i = 0; i < 6; ++i)
                p.Add(Box({50.0f + 10.0f * static_cast<float>(i), 92}, {3, 3}, 1), kDark);
            p.Add(Box({198, 112}, {20, 42}, 4), body);
            p.Add(Box({198, 98}, {13, 10}, 2), kDarkGlass);
            p.Add(Box({222, 138}, {10, 16}, 5), body);
            break;
        // DrawSkin sends 7 to 12 here, so this is number 12, the one with the short deck above.
        default:
            p.Add(Box({150, 132}, {50, 24}, 16), body);
            p.Add(Box({76, 112}, {28, 44}, 6), body);
            p.Add(Box({76, 100}, {18, 12}, 3), kDarkGlass);
            p.Add(Box({178, 104}, {4, 6}, 1), kDark);
            break;
    }
}

void Future(Picture& p, int number, vec4 body) {
    switch (number) {
        case 13:
            p.Add(Box({172, 180}, {62, 6}, 2), kIron);
            Wheel(p, {60, 186}, 11);
            Wheel(p, {92, 186}, 11);
            Wheel(p, {150, 186}, 11);
            Wheel(p, {182, 186}, 11);
            // Joining coach and nose before growing makes them one part, and the 2 pixels round
            // off the nose's sharp corners. The result is also 2 pixels larger on each side than
            // the numbers inside say.
            p.Add(Grow(Union({Box({104, 144}, {86, 28}, 12),
                              Polygon({{176, 116}, {204, 122}, {232, 146}, {240, 172}, {176, 172}})}),
                       2.0f),
                  body);
            p.Add(Box({104, 136}, {76, 6}, 3), kDarkGlass);
            p.Add(Polygon({{196, 122}, {214, 130}, {202, 136}}), kDarkGlass);
            p.Add(Box({120, 156}, {100, 2}, 1), paint::Rgb(0xffffff));
            break;
        case 14:
            // This train has no wheels. Its base ends at y = 190, 10 pixels above the rail, so the
            // two 4-pixel outlines leave a 2-pixel gap and the train seems to float.
            p.Add(Box({128, 184}, {108, 6}, 2), kIron);
            p.Add(Grow(Union({Box({104, 150}, {88, 22}, 12),
                              Polygon({{180, 130}, {246, 166}, {246, 172}, {180, 172}})}),
                       2.0f),
                  body);
            p.Add(Box({104, 142}, {78, 5}, 2), kDarkGlass);
            p.Add(Polygon({{196, 136}, {220, 148}, {200, 150}}), kDarkGlass);
            p.Add(Box({128, 176}, {104, 2.5f}, 1), kCyan);
            break;
        default:
            p.Add(Box({128, 178}, {86, 6}, 2), kIron);
            for (const float x : {62.0f, 92.0f, 164.0f, 194.0f}) Wheel(p, {x, 186}, 11);
            // A corner radius of 30 on a half height of 34 makes the ends almost semicircular.
            p.Add(Box({120, 138}, {92, 34}, 30), body);
            p.Add(Circle({184, 118}, 21), kGlass);
            for (int i = 0; i < 4; ++i)
                p.Add(Circle({58.0f + 30.0f * static_cast<float>(i), 132}, 9), kDarkGlass);
            p.Add(Box({120, 160}, {86, 2}, 1), kCyan);
            break;
    }
}

void DrawSkin(Canvas& c, int number) {
    Picture p;
    Rail(p);
    const vec4 body = BodyColour(number);
    // The limits 6 and 12 appear again in SkinSprites, where they choose the description; change
    // both together.
    if (number <= 6) {
        Steam(p, number, body);
    } else if (number <= 12) {
        Freight(p, number, body);
    } else {
        Future(p, number, body);
    }
    p.Draw(c);
}

}  // namespace

std::vector<SpriteRecipe> SkinSprites() {
    static const char* kKinds[] = {"steam locomotive", "freight engine", "futuristic train"};
    std::vector<SpriteRecipe> out;
    for (int n = 1; n <= 15; ++n) {
        char name[32];
        // Three digits with leading zeros, so 7 becomes skin_chara_007.png; 18 characters and the
        // terminator fit the buffer.
        std::snprintf(name, sizeof name, "skin_chara_%03d.png", n);
        // The lambda copies n, because it runs after the loop variable is gone.
        out.push_back({name, 256, 256,
                       std::string("shop picture of skin ") + std::to_string(n) + ", " +
                           kKinds[n <= 6    ? 0
                                  : n <= 12 ? 1
                                            : 2],
                       [n](Canvas& c) { DrawSkin(c, n); }});
    }
    return out;
}

}  // namespace assetgen::recipes
