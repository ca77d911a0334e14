/*
 * Supplies the recipes for the game's icons and for the browser app's icon. Each recipe joins a
 * path, a size and a description to a drawing function, and nothing is painted until a caller runs
 * that function on a canvas. The game icons are laid out in pixels on a fixed 128 by 128 square
 * with y growing downwards, while the app icon scales the same layout to its size. Later fills
 * cover earlier ones, so the order of calls inside a drawing function is its layering. Most shapes
 * go through style::Glyph with a common outline and shadow; the coin, the star and the hand stack
 * those layers themselves.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "tools/sprites/lib/SpriteRecipes.h"
#include "tools/sprites/lib/Style.h"

namespace assetgen::recipes {

namespace {

using namespace shape;

// Outline width and shadow offset in pixels of the 128 layout. Changing them alters most icons at
// once, and shapes near the border have little room to spare.
constexpr float kOutline = 5.0f;
const glm::vec2 kShadow(0.0f, 4.0f);
constexpr unsigned kOffRed = 0xff5a5f;

// Angles start at the right and, because y grows downwards, run clockwise: 90 is below the centre
// and 270 above. For example, 290 degrees at radius 36 around {64, 66} gives about {76.3, 32.2},
// up and to the right.
glm::vec2 Polar(glm::vec2 centre, float radius, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return centre + radius * glm::vec2(std::cos(r), std::sin(r));
}

void WhiteGlyph(Canvas& c, const Shape& s) { style::Glyph(c, s, style::White(), kOutline, kShadow); }

// Symmetrical about y = 64, with the wide mouth on the right at x = 66, where the sound waves of
// the "on" icon are centred. Growing by 3 also rounds the corners.
Shape Speaker() { return Grow(Polygon({{26, 52}, {44, 52}, {66, 32}, {66, 96}, {44, 76}, {26, 76}}), 3.0f); }

// Box takes its centre, half its size and a corner radius, so this one spans x 40 to 80 and y 30
// to 98.
Shape Phone() { return Box({60, 64}, {20, 34}, 8); }

// Body, screen and button without any marks, so that both vibration icons can add their own on
// top.
void DrawPhone(Canvas& c) {
    WhiteGlyph(c, Phone());
    c.Fill(Box({60, 60}, {12, 22}, 3), style::Ink());
    c.Fill(Circle({60, 89}, 3.5f), style::Ink());
}

// Discs of shrinking radius are stacked so that each leaves a ring of the one below: 58 over 54
// gives a dark rim of 4 pixels, 54 over 42 a gold band of 12.
void DrawCoin(Canvas& c) {
    const glm::vec2 centre(64, 64);
    // Moved down by 4, the disc reaches y = 126, just inside the canvas.
    c.Fill(Move(Circle(centre, 58), kShadow), glm::vec4(0, 0, 0, 0.28f), 2.0f);
    c.Fill(Circle(centre, 58), paint::Rgb(0x8a5a00));
    c.Fill(Circle(centre, 54), paint::Vertical(10, paint::Rgb(0xffd34d), 118, paint::Rgb(0xe89a00)));
    // This gradient runs from darker to lighter, the reverse of the band around it, which makes
    // the face look sunken.
    c.Fill(Circle(centre, 42), paint::Vertical(22, paint::Rgb(0xffc21f), 106, paint::Rgb(0xffdf70)));
    c.Fill(Outline(Circle(centre, 42), 2.0f), paint::Rgb(0xc98400));
    const Shape star = Grow(Star(centre, 5, 25, 11, 0), 2.0f);
    // A darker copy 2.5 pixels lower shows under the star as its thickness.
    c.Fill(Move(star, {0.0f, 2.5f}), paint::Rgb(0xc98400));
    c.Fill(star, paint::Rgb(0xfff1b8));
    // Radius 47 puts the glint on the gold band, and 200 to 250 degrees is its upper left.
    c.Fill(Arc(centre, 47, 200, 250, 3.5f), glm::vec4(1, 1, 1, 0.7f));
}

// The parts are laid out upright and then rotated by the same tilt about the same centre, which
// keeps them aligned. A new part needs the same rotation.
void DrawTicket(Canvas& c) {
    const glm::vec2 centre(64, 64);
    const float tilt = -12.0f;
    // The body spans x 8 to 120, so these circles bite 13 pixels into its short sides.
    const Shape notches = Union({Circle({10, 64}, 11), Circle({118, 64}, 11)});
    const Shape body = Rotate(Subtract(Box(centre, {56, 34}, 10), notches), centre, tilt);
    style::Glyph(c, body, paint::Vertical(28, paint::Rgb(0xff9cc0), 100, paint::Rgb(0xf0588f)), 4.0f,
                 kShadow);
    // Perforation between the stub and the scratch field.
    std::vector<Shape> holes;
    // Six holes from y = 38 to y = 90, inside the body's height of 30 to 98. At x = 44 they lie
    // between the star and the field, which starts at x = 54.
    for (int i = 0; i < 6; ++i) holes.push_back(Circle({44, 38.0f + 10.4f * static_cast<float>(i)}, 2.3f));
    c.Fill(Rotate(Union(std::move(holes)), centre, tilt), paint::Rgb(0xa8305d));
    c.Fill(Rotate(Star({28, 64}, 5, 13, 5.5f, 0), centre, tilt), paint::Rgb(0xfff1b8));
    const Shape field = Rotate(Box({80, 64}, {26, 22}, 6), centre, tilt);
    // The grown copy underneath leaves a border of 2 pixels around the field.
    c.Fill(Grow(field, 2.0f), paint::Rgb(0xa8305d));
    c.Fill(field, paint::Vertical(40, paint::Rgb(0xe9edf2), 88, paint::Rgb(0xaab2bf)));
    c.Fill(
        Rotate(Union({Segment({66, 72}, {82, 54}, 2.2f), Segment({78, 76}, {94, 58}, 2.2f)}), centre, tilt),
        glm::vec4(1, 1, 1, 0.85f));
}

void DrawGear(Canvas& c) {
    const glm::vec2 centre(64, 64);
    std::vector<Shape> parts = {Circle(centre, 40)};
    // Each tooth spans y 8 to 32 before rotation while the disc's top is at 24, so 8 pixels
    // overlap the disc and 16 stand out. Eight steps of 45 degrees close the circle. The hole is
    // subtracted after the union, so that it cuts through all the parts.
    for (int i = 0; i < 8; ++i)
        parts.push_back(Rotate(Box({64, 20}, {10, 12}, 4), centre, 45.0f * static_cast<float>(i)));
    WhiteGlyph(c, Subtract(Union(std::move(parts)), Circle(centre, 16)));
    c.Fill(Outline(Circle(centre, 16), 1.0f), style::Ink());
}

// An open ring running clockwise from 30 degrees, with the arrowhead at 290, which leaves the gap
// at the upper right.
void DrawReset(Canvas& c) {
    const glm::vec2 centre(64, 66);
    const float radius = 36;
    const float endDeg = 290;
    const glm::vec2 end = Polar(centre, radius, endDeg);
    const float r = endDeg * std::numbers::pi_v<float> / 180.0f;
    // Direction of travel along the ring at its end, for growing angles. With the normal, which
    // points away from the centre, it forms the axes in which the head is built: tip 20 ahead,
    // base 4 behind and 17 to either side.
    const glm::vec2 tangent(-std::sin(r), std::cos(r));
    const glm::vec2 normal(std::cos(r), std::sin(r));
    const Shape head = Grow(Polygon({end + tangent * 20.0f, end + normal * 17.0f - tangent * 4.0f,
                                     end - normal * 17.0f - tangent * 4.0f}),
                            2.0f);
    // The stroke stops 8 degrees early, about 5 pixels at this radius, near the head's base, so
    // that it does not stick out past the tapering tip.
    WhiteGlyph(c, Union({Arc(centre, radius, 30, endDeg - 8, 9), head}));
}

void DrawCamera(Canvas& c) {
    // The finder's hump reaches 8 pixels into the body. Joining both before the glyph is drawn
    // gives one outline without a seam.
    WhiteGlyph(c, Union({Box({64, 72}, {46, 32}, 12), Box({48, 38}, {15, 10}, 5)}));
    c.Fill(Circle({64, 72}, 21), style::Ink());
    // Radius 14 on the dark disc of 21 leaves a ring of 7 pixels around the lens.
    c.Fill(Circle({64, 72}, 14), paint::Vertical(58, paint::Rgb(0x7cccff), 86, paint::Rgb(0x2470c0)));
    c.Fill(Circle({59, 67}, 4), glm::vec4(1, 1, 1, 0.85f));
    c.Fill(Circle({94, 54}, 4), style::Ink());
}

void DrawStar(Canvas& c) {
    // Centred 4 pixels low because a five-pointed star reaches further up than down: 54 above its
    // centre, but only about 44 below.
    const Shape star = Grow(Star({64, 68}, 5, 54, 24, 0), 4.0f);
    c.Fill(Move(Grow(star, 5.0f), kShadow), glm::vec4(0, 0, 0, 0.28f), 2.0f);
    // Shadow and edge are painted by hand to get a brown edge in place of the usual ink.
    c.Fill(Grow(star, 5.0f), paint::Rgb(0xb06a00));
    c.Fill(star, paint::Vertical(14, paint::Rgb(0xffe36b), 118, paint::Rgb(0xffb300)));
    c.Fill(Grow(Star({60, 60}, 5, 22, 10, 0), 1.0f), glm::vec4(1, 1, 1, 0.35f));
}

// A white glove pointing up: drawn part by part so the fingers read as separate.
void DrawFinger(Canvas& c) {
    const Shape palm = Box({76, 94}, {28, 24}, 14);
    const Shape folded[] = {Segment({66, 75}, {97, 75}, 8.5f), Segment({66, 91}, {99, 91}, 8.5f),
                            Segment({66, 106}, {95, 106}, 8)};
    const Shape thumb = Segment({44, 104}, {64, 86}, 9);
    const Shape index = Segment({58, 20}, {58, 86}, 12);
    const Shape cuff = Box({76, 117}, {22, 5}, 3);
    // The union of all the parts gives the hand one outer outline and one shadow; painted per
    // part, shadows would fall onto neighbouring fingers.
    const Shape all = Union({palm, folded[0], folded[1], folded[2], thumb, index, cuff});
    const Shape outer = Grow(all, kOutline);
    c.Fill(Move(outer, kShadow), glm::vec4(0, 0, 0, 0.28f), 2.0f);
    c.Fill(outer, style::Ink());
    // Paints a thin ink edge and then the part, so a part covers the edges of those painted before
    // it. The calls below therefore go from back to front.
    const auto part = [&c](const Shape& s, glm::vec4 colour) {
        c.Fill(Grow(s, 2.5f), style::Ink());
        c.Fill(s, colour);
    };
    part(cuff, paint::Rgb(0x7cccff));
    // Covers the top 6 pixels of the cuff. It gets no ink edge, since it is the base the fingers
    // lie on.
    c.Fill(palm, style::White());
    for (const Shape& f : folded) part(f, style::White());
    // Index finger over the folded ones, then the thumb over both.
    part(index, style::White());
    part(thumb, style::White());
    c.Fill(Box({62, 32}, {3, 7}, 3), glm::vec4(0.8f, 0.85f, 0.92f, 1.0f));
}

void DrawArrow(Canvas& c) {
    // Mirrored about x = 64, so the arrow stays centred when it is turned.
    const Shape arrow =
        Grow(Polygon({{64, 14}, {108, 58}, {82, 58}, {82, 112}, {46, 112}, {46, 58}, {20, 58}}), 3.0f);
    style::Glyph(c, arrow, style::White(), 5.0f, {0.0f, 0.0f});
}

// Wi-Fi arcs struck through by a red bar: no network.
void DrawNoSignal(Canvas& c) {
    const glm::vec2 base(64, 100);
    // Both arcs are centred on 270 degrees, straight above the dot. Their tops lie near y = 66 and
    // y = 38.
    WhiteGlyph(c, Union({Circle(base, 10), Arc(base, 34, 228, 312, 7), Arc(base, 62, 230, 310, 7)}));
    // A glyph of its own, drawn second, so that its outline separates the bar from the white arcs.
    style::Glyph(c, Segment({30, 104}, {98, 30}, 6.5f), paint::Rgb(kOffRed), kOutline, kShadow);
}

// A save disk struck through: progress cannot be kept.
void DrawNoSave(Canvas& c) {
    style::Glyph(c, Box({64, 66}, {42, 42}, 9),
                 paint::Vertical(24, paint::Rgb(0x6cb4ff), 108, paint::Rgb(0x2f6fd0)), kOutline, kShadow);
    // The shutter's top edge at y = 24 is flush with the disk's. The darker slot on it repeats the
    // end colour of the disk's gradient and looks like an opening.
    c.Fill(Box({62, 38}, {24, 14}, 3), paint::Rgb(0xe6ecf5));
    c.Fill(Box({72, 38}, {6, 9}, 1.5f), paint::Rgb(0x2f6fd0));
    c.Fill(Box({64, 88}, {30, 17}, 4), style::White());
    c.Fill(Box({64, 82}, {22, 2.5f}, 1), paint::Rgb(0xb8c4d6));
    c.Fill(Box({64, 93}, {22, 2.5f}, 1), paint::Rgb(0xb8c4d6));
    style::Glyph(c, Segment({28, 106}, {100, 28}, 6.5f), paint::Rgb(kOffRed), kOutline, kShadow);
}

// A door with an arrow leaving through it: quit.
void DrawDoor(Canvas& c) {
    style::Glyph(c, Box({50, 66}, {28, 46}, 6),
                 paint::Vertical(20, paint::Rgb(0xffc766), 112, paint::Rgb(0xe0881a)), kOutline, kShadow);
    // Partly transparent, so the door's gradient still shows through the panel.
    c.Fill(Box({50, 66}, {18, 36}, 4), paint::Rgb(0xd0700a, 0.45f));
    c.Fill(Circle({66, 70}, 4.5f), style::Ink());
    // The arrow begins at x = 70, inside the door's right edge at 78, and is painted last so that
    // it seems to pass through. Its three strokes overlap and share one outline.
    WhiteGlyph(c, Union({Segment({70, 66}, {110, 66}, 8), Segment({110, 66}, {94, 50}, 8),
                         Segment({110, 66}, {94, 82}, 8)}));
}

// A gift box tied with a ribbon: the results' surprise.
void DrawGift(Canvas& c) {
    const Shape box = Box({64, 84}, {44, 32}, 6);
    const Shape lid = Box({64, 48}, {52, 12}, 5);
    // One gradient covers lid and box together, from the lid's top at 36 to the box's bottom at
    // 116.
    const Paint red = paint::Vertical(36, paint::Rgb(0xff6f8a), 116, paint::Rgb(0xd93a5c));
    style::Glyph(c, Union({box, lid}), red, kOutline, kShadow);
    // The ribbon strips have the same centre height and half height as the box and the lid, so
    // they end exactly at their edges. If one of those changes, its strip has to follow.
    c.Fill(Box({64, 84}, {9, 32}, 0), paint::Rgb(0xffd54a));
    c.Fill(Box({64, 48}, {9, 12}, 0), paint::Rgb(0xffd54a));
    // The circle is the knot and hides the point where the two loops meet.
    const Shape bow = Union({Grow(Polygon({{64, 34}, {36, 18}, {40, 36}}), 3.0f),
                             Grow(Polygon({{64, 34}, {92, 18}, {88, 36}}), 3.0f), Circle({64, 34}, 8)});
    style::Glyph(c, bow, paint::Rgb(0xffd54a), 4.0f, {0.0f, 0.0f});
}

// The same box opened: the lid tipped back and light rising out of it.
void DrawGiftOpen(Canvas& c) {
    // Painted first so that the glow stays behind box and lid. Only the alpha falls to zero while
    // the colour stays the same, so the rim fades without a tint.
    c.Fill(Circle({64, 60}, 48),
           paint::Radial({64, 60}, 48, glm::vec4(1, 0.96f, 0.7f, 0.85f), glm::vec4(1, 0.96f, 0.7f, 0), 1.5f));
    const Shape box = Box({64, 90}, {44, 28}, 6);
    const Paint red = paint::Vertical(62, paint::Rgb(0xff6f8a), 118, paint::Rgb(0xd93a5c));
    style::Glyph(c, box, red, kOutline, kShadow);
    c.Fill(Box({64, 90}, {9, 28}, 0), paint::Rgb(0xffd54a));
    // Rotated about its own centre, so the tilt can be changed without shifting the lid.
    const Shape lid = Rotate(Box({56, 30}, {50, 11}, 5), {56, 30}, -24.0f);
    style::Glyph(c, lid, red, kOutline, kShadow);
}

// A screen with a play mark: watch an advertisement.
void DrawVideo(Canvas& c) {
    style::Glyph(c, Box({64, 64}, {50, 38}, 10), paint::Rgb(0x4fb3ff), kOutline, kShadow);
    // The corners average x = 62.7, close to the screen's centre at 64, so the mark looks centred
    // although its tip reaches further right.
    c.Fill(Grow(Polygon({{52, 44}, {84, 64}, {52, 84}}), 3.0f), style::White());
}

// The app's icon for the browser's home screen: a curve of rail drawn across the
// title's orange, inside the middle 80 % that round and squircle masks keep. `size` is
// the side in pixels; the drawing is laid out on 128.
void DrawAppIcon(Canvas& c, float size) {
    // 1.5 for the 192 pixel icon and 4 for the 512 one. Every length below has to be multiplied by
    // it, or that detail would keep its pixel size and look thinner on the larger icon.
    const float k = size / 128.0f;
    const auto at = [k](float x, float y) { return glm::vec2(x * k, y * k); };
    // Fills the square to its edges with no rounding, since the masks cut the corners themselves.
    c.Fill(Box(at(64, 64), at(64, 64), 0),
           paint::Vertical(0, paint::Rgb(0xffc14d), size, paint::Rgb(0xf08a1c)));
    const glm::vec2 centre = at(26, 100);
    // Sleepers across the curve, then the two rails over them.
    std::vector<Shape> sleepers;
    // Seven sleepers from -84 to -6 degrees, even about -45, the middle of the quarter circle. The
    // steps are whole numbers, which a float holds exactly, so the last one is not lost to
    // rounding.
    for (float deg = -84.0f; deg <= -6.0f; deg += 13.0f) {
        const glm::vec2 mid = centre + 50.0f * k *
                                           glm::vec2(std::cos(deg * std::numbers::pi_v<float> / 180.0f),
                                                     std::sin(deg * std::numbers::pi_v<float> / 180.0f));
        // Centred at radius 50, midway between the rails at 40 and 60, and turned to point along
        // the radius. With a half length of 15 they stretch from 35 to 65 and stick out on both
        // sides.
        sleepers.push_back(Rotate(Box(mid, at(15, 3.5f), 1.5f * k), mid, deg));
    }
    style::Glyph(c, Union(std::move(sleepers)), paint::Rgb(0x8a4b12), 0.0f, {0.0f, 0.0f});
    style::Glyph(c,
                 Union({Arc(centre, 40.0f * k, -90, 0, 4.0f * k), Arc(centre, 60.0f * k, -90, 0, 4.0f * k)}),
                 style::White(), 3.0f * k, kShadow * k);
}

// The size is fixed at 128 because the drawing functions use absolute coordinates; a different
// size here would crop or pad the picture, not scale it.
SpriteRecipe Icon(const char* name, const char* description, std::function<void(Canvas&)> draw) {
    return {std::string("Icons/") + name + ".png", 128, 128, description, std::move(draw)};
}

}  // namespace

std::vector<SpriteRecipe> IconSprites() {
    // Captured by value in the lambdas below, because the recipes are run after this function has
    // returned.
    const glm::vec4 offRed = paint::Rgb(kOffRed);
    return {
        Icon("coin", "gold coin with a star", DrawCoin),
        Icon("ticket", "scratch ticket: pink stub with a star and a silver field", DrawTicket),
        Icon("gear", "options gear", DrawGear),
        Icon("sound_on", "speaker with sound waves",
             [](Canvas& c) {
                 WhiteGlyph(c,
                            Union({Speaker(), Arc({66, 64}, 20, -45, 45, 5), Arc({66, 64}, 36, -45, 45, 5)}));
             }),
        Icon("sound_off", "speaker crossed out",
             [offRed](Canvas& c) {
                 WhiteGlyph(c, Speaker());
                 // The cross takes the place of the sound waves, to the right of the speaker.
                 style::Glyph(c, Union({Segment({82, 50}, {108, 78}, 6), Segment({108, 50}, {82, 78}, 6)}),
                              offRed, kOutline, kShadow);
             }),
        Icon("vibration_on", "phone with shaking marks",
             [](Canvas& c) {
                 DrawPhone(c);
                 // The two zigzags mirror each other about x = 60, the phone's centre: 28 pairs
                 // with 92, and 20 with 100.
                 const Shape left = Polyline({{28, 42}, {20, 53}, {28, 64}, {20, 75}, {28, 86}}, 3.5f);
                 const Shape right = Polyline({{92, 42}, {100, 53}, {92, 64}, {100, 75}, {92, 86}}, 3.5f);
                 WhiteGlyph(c, Union({left, right}));
             }),
        Icon("vibration_off", "phone with a red bar across",
             [offRed](Canvas& c) {
                 DrawPhone(c);
                 style::Glyph(c, Segment({28, 104}, {96, 24}, 6.5f), offRed, kOutline, kShadow);
             }),
        Icon("reset", "circular arrow: restart the stage", DrawReset),
        Icon("camera", "camera: change the view", DrawCamera),
        Icon("speed_fast", "fast forward >>",
             [](Canvas& c) {
                 // Grown by 5, the first triangle's tip at 65 reaches past the second one's back
                 // at 59, so the two merge into one outline.
                 WhiteGlyph(c, Union({Grow(Polygon({{26, 38}, {60, 64}, {26, 90}}), 5.0f),
                                      Grow(Polygon({{64, 38}, {98, 64}, {64, 90}}), 5.0f)}));
             }),
        Icon("speed_normal", "normal speed >",
             [](Canvas& c) {
                 WhiteGlyph(c, Grow(Polygon({{46, 34}, {86, 64}, {46, 94}}), 5.0f));
             }),
        Icon("back", "back arrow pointing left",
             [](Canvas& c) {
                 // All three strokes start at the tip {36, 64}; the barbs leave it at 45 degrees.
                 WhiteGlyph(c, Union({Segment({36, 64}, {96, 64}, 10), Segment({36, 64}, {62, 38}, 10),
                                      Segment({36, 64}, {62, 90}, 10)}));
             }),
        Icon("close", "close cross",
             [](Canvas& c) {
                 WhiteGlyph(c, Union({Segment({38, 38}, {90, 90}, 11), Segment({90, 38}, {38, 90}, 11)}));
             }),
        Icon("star", "gold star", DrawStar),
        Icon("finger", "pointing hand for the tutorial, fingertip at the top", DrawFinger),
        Icon("arrow", "train start arrow pointing up, white to be tinted", DrawArrow),
        Icon("no_signal", "network arcs struck through: no connection", DrawNoSignal),
        Icon("no_save", "save disk struck through: progress cannot be kept", DrawNoSave),
        Icon("door", "door with an arrow leaving it: quit the game", DrawDoor),
        Icon("gift", "gift box with a ribbon: the surprise box", DrawGift),
        Icon("gift_open", "opened gift box with light rising", DrawGiftOpen),
        Icon("video", "screen with a play mark: watch an ad", DrawVideo),
    };
}

// Kept apart from the game's icons because these go to a separate output folder; their paths name
// no folder of their own.
std::vector<SpriteRecipe> AppIcons() {
    std::vector<SpriteRecipe> icons;
    for (const int size : {192, 512}) {
        // The size is captured by value, as the loop variable is gone by the time the drawing
        // runs.
        icons.push_back({"icon-" + std::to_string(size) + ".png", size, size,
                         "the browser app's icon, " + std::to_string(size) + " px",
                         [size](Canvas& c) { DrawAppIcon(c, static_cast<float>(size)); }});
    }
    return icons;
}

}  // namespace assetgen::recipes
