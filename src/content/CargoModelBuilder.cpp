/*
 * Builds a cargo car model, numbered 1 to 15, out of simple solids. Build checks the number,
 * creates a kit, passes it to the function for that model, adds the exhaust points and finishes
 * the kit into a game object. The model functions only append parts to the kit; those for 1 to 12
 * begin with a shared underframe and place the load or body from its deck height upwards. The
 * car's length runs along x with the rear at negative x, y is up and z runs across.
 */
#include "src/content/CargoModelBuilder.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/content/TrainModelKit.h"

namespace {

using eng::Vector2;
using eng::Vector3;
using eng::Vector4;
using Kit = TrainModelKit;
using L = TrainModelKit::Layer;
using P = TrainModelKit::Palette;

// Pads the number to at least three digits, so 7 gives kamotu_007. The buffer takes seven
// characters and the terminator; snprintf cuts off anything longer instead of overrunning it.
std::string ModelName(int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string("kamotu_") + digits;
}

// The same default colour as the locomotive of the same number.
int DefaultColour(int number) {
    // The sequence repeats every four models: 1 gives 2, 2 gives 0, 3 gives 1, 4 gives 3, and 5 is
    // back at 2. The number must be at least 1, because 0 would index at -1; Build's range check
    // guarantees that.
    static constexpr int kOrder[] = {2, 0, 1, 3};
    return kOrder[(number - 1) % 4];
}

// ---- running gear -----------------------------------------------------------------

constexpr float kWagonDeck = 1.3f;

// A short underframe on two spoked axles with buffers at both ends (steam age).
void TwoAxleFrame(Kit& kit, float halfLength, float axleX, const Vector4& beam = P::Red) {
    // Wheel radius. The axle boxes and springs below take their height from it, so they follow
    // when it changes, while the beams, buffers and couplers keep their fixed heights.
    constexpr float r = 0.45f;
    kit.Box(L::Trim, Vector3(0, 1.08f, 0), Vector3(2 * halfLength, 0.36f, 2.3f), P::Iron);
    // One pass for each end. The sign mirrors the x positions and is also handed to the buffers
    // and coupler, so that they know which end they belong to.
    for (const float end : {1.0f, -1.0f}) {
        const float x = end * halfLength;
        kit.Box(L::Trim, Vector3(x, 1.1f, 0), Vector3(0.16f, 0.5f, 2.7f), beam);
        kit.Buffers(x + end * 0.05f, end, 1.1f);
        kit.Coupler(x + end * 0.05f, end, 0.95f);
        kit.Wheelset(end * axleX, r, true);
        // Axle-box and spring on each side.
        kit.BoxPair(L::Trim, Vector3(end * axleX, Kit::kRailTop + r, Kit::kWheelSide + 0.2f),
                    Vector3(0.34f, 0.3f, 0.14f), P::DarkGrey);
        kit.BoxPair(L::Trim, Vector3(end * axleX, Kit::kRailTop + r + 0.25f, Kit::kWheelSide + 0.2f),
                    Vector3(1.1f, 0.1f, 0.1f), P::Iron);
    }
}

constexpr float kBogieWheel = 0.42f;
// Top of the underframe box built below: centre 1.25 plus half its height of 0.4 gives 1.45.
// Change the two together, or bodies will float above the frame or sink into it.
constexpr float kBogieDeck = 1.45f;

// A long underframe on two bogies with couplers (freight and coaches).
void BogieFrame(Kit& kit, float halfLength, float bogieX, bool buffers) {
    kit.Box(L::Trim, Vector3(0, 1.25f, 0), Vector3(2 * halfLength, 0.4f, 2.5f), P::Iron);
    for (const float end : {1.0f, -1.0f}) {
        const float x = end * halfLength;
        kit.Box(L::Trim, Vector3(x, 1.2f, 0), Vector3(0.16f, 0.5f, 2.6f), P::DarkGrey);
        kit.Coupler(x, end, 1.05f);
        // Of the cars built here only ExpressCoach asks for buffers; the others on this frame have
        // couplers alone.
        if (buffers) kit.Buffers(x, end, 1.2f);
        kit.BogieFrame(end * bogieX, kBogieWheel);
        // The axles sit 0.6 either side of the bogie centre. With bogieX 2.0 the front bogie has
        // them at 2.6 and 1.4, the rear one at -1.4 and -2.6. A wheel radius of 0.42 leaves 0.36
        // between neighbouring wheels.
        kit.Wheelset(end * bogieX + 0.6f, kBogieWheel, false);
        kit.Wheelset(end * bogieX - 0.6f, kBogieWheel, false);
    }
}

// A small red light on the glow layer. It is a single box, not a mirrored pair, so by default it
// sits on one side only; a car that wants two calls this once for each z.
void RearLamp(Kit& kit, float x, float y, float z = 0.85f) {
    kit.Box(L::Glow, Vector3(x, y, z), Vector3(0.05f, 0.16f, 0.16f), Vector4(1.0f, 0.25f, 0.2f, 1));
}

// A row of windows along both sides.
void WindowRow(Kit& kit, float x0, float x1, int count, float y, float height, float side,
               const Vector4& glass, float fill = 0.62f) {
    // Splits the span into equal slots and centres a window in each, with fill as the glazed share
    // of a slot. From -2 to 2 with 5 windows the pitch is 0.8, the centres are -1.6, -0.8, 0, 0.8
    // and 1.6, and at 0.62 each pane is 0.496 wide.
    const float pitch = (x1 - x0) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = x0 + pitch * (static_cast<float>(i) + 0.5f);
        kit.BoxPair(L::Trim, Vector3(x, y, side), Vector3(pitch * fill, height, 0.03f), glass);
    }
}

// ---- steam age (1-6) ----------------------------------------------------------------

void Tender(Kit& kit) {
    TwoAxleFrame(kit, 2.6f, 1.5f);
    const float top = 2.9f;
    // Boxes are given by centre and full size, so a body standing on the deck is centred midway
    // between deck and top: (1.3 + 2.9) / 2 = 2.1, with a height of 1.6. The other box bodies use
    // the same sum.
    kit.Box(L::Body, Vector3(0, (kWagonDeck + top) * 0.5f, 0), Vector3(5.0f, top - kWagonDeck, 2.6f),
            P::White);
    // Flared coal rails and the coal heap.
    kit.BoxPair(L::Body, Vector3(0.5f, top + 0.17f, 1.35f), Vector3(3.8f, 0.34f, 0.1f), P::White,
                Vector3(-15, 0, 0));
    // Closes the coal space at the front, between the two side rails.
    kit.Box(L::Body, Vector3(2.45f, top + 0.17f, 0), Vector3(0.1f, 0.34f, 2.7f), P::White);
    // Each section is x, bottom, top and half-width. The heap peaks at 3.6 near the middle and
    // drops to 3.25 at the rear and 3.3 at the front. Its bottom lies 0.05 below the tank top so
    // that no gap shows, and it stops at x -1.4 to leave room for the filler.
    kit.SectionLoft(L::Trim,
                    {{-1.4f, top - 0.05f, top + 0.35f, 1.25f},
                     {0.2f, top - 0.05f, top + 0.7f, 1.25f},
                     {2.35f, top - 0.05f, top + 0.4f, 1.25f}},
                    Kit::ArchProfile(0.6f, 6), P::Coal);
    // Water filler at the back, lining and a tool box.
    kit.CylinderY(L::Trim, Vector3(-1.9f, top + 0.12f, 0.5f), 0.32f, 0.24f, P::Iron, 12);
    kit.CylinderY(L::Trim, Vector3(-1.9f, top + 0.26f, 0.5f), 0.36f, 0.05f, P::Gold, 12);
    kit.Box(L::Trim, Vector3(-1.9f, top + 0.12f, -0.6f), Vector3(0.5f, 0.24f, 0.9f), P::DarkWood);
    // The body's side is at z 1.3. A strip 0.02 thick centred at 1.31 starts exactly on that face
    // and stands proud of it; placed any deeper it would begin to vanish into the body.
    kit.BoxPair(L::Trim, Vector3(0, kWagonDeck + 0.25f, 1.31f), Vector3(4.8f, 0.06f, 0.02f), P::Gold);
    kit.BoxPair(L::Trim, Vector3(0, top - 0.2f, 1.31f), Vector3(4.8f, 0.06f, 0.02f), P::Gold);
    kit.BoxPair(L::Trim, Vector3(0, (kWagonDeck + top) * 0.5f, 1.31f), Vector3(0.8f, 0.5f, 0.02f), P::Cream);
    RearLamp(kit, -2.52f, 2.5f);
}

// Frontier coach: wooden body, arched roof with a clerestory, open end platforms.
void FrontierCoach(Kit& kit) {
    TwoAxleFrame(kit, 2.75f, 1.6f, P::DarkWood);
    const float top = 3.0f;
    kit.Box(L::Body, Vector3(0, (kWagonDeck + top) * 0.5f, 0), Vector3(4.4f, top - kWagonDeck, 2.5f),
            P::White);
    kit.BoxPair(L::Trim, Vector3(0, kWagonDeck + 0.45f, 1.255f), Vector3(4.4f, 0.06f, 0.02f), P::Cream);
    WindowRow(kit, -2.0f, 2.0f, 5, 2.4f, 0.55f, 1.255f, P::Glass);
    // The roof reaches 2.75 each way while the body ends at 2.2, so it also covers the open
    // platforms at both ends.
    kit.SectionLoft(L::Trim,
                    {{-2.75f, top - 0.05f, top + 0.3f, 1.4f}, {2.75f, top - 0.05f, top + 0.3f, 1.4f}},
                    Kit::ArchProfile(0.9f, 8), P::DarkWood);
    // The clerestory spans 3.3 to 3.54 in height, so its underside just meets the crown of the
    // roof at top + 0.3.
    kit.Box(L::Trim, Vector3(0, top + 0.42f, 0), Vector3(3.8f, 0.24f, 1.1f), P::DarkWood);
    kit.BoxPair(L::Trim, Vector3(0, top + 0.42f, 0.56f), Vector3(3.4f, 0.12f, 0.02f), P::Glass);
    for (const float end : {1.0f, -1.0f}) {
        kit.Box(L::Trim, Vector3(end * 2.48f, kWagonDeck + 0.03f, 0), Vector3(0.55f, 0.06f, 2.5f), P::Wood);
        kit.BoxPair(L::Trim, Vector3(end * 2.72f, kWagonDeck + 0.45f, 0.9f), Vector3(0.05f, 0.05f, 0.7f),
                    P::Gold);
        kit.BoxPair(L::Trim, Vector3(end * 2.72f, kWagonDeck + 0.25f, 1.2f), Vector3(0.05f, 0.45f, 0.05f),
                    P::Gold);
        kit.BoxPair(L::Trim, Vector3(end * 2.72f, top - 0.1f, 1.2f),
                    Vector3(0.05f, top - kWagonDeck - 0.6f, 0.05f), P::DarkWood);
        // The end door is a thin plate laid on the end wall at x 2.2, facing the platform.
        kit.Box(L::Trim, Vector3(end * 2.21f, 2.2f, 0), Vector3(0.02f, 1.4f, 0.7f), P::DarkWood);
    }
    RearLamp(kit, -2.78f, 2.6f, 0.9f);
}

// Goods van: planked walls, a sliding door with bracing, a rounded roof.
void GoodsVan(Kit& kit) {
    TwoAxleFrame(kit, 2.6f, 1.5f);
    const float top = 3.0f;
    kit.Box(L::Body, Vector3(0, (kWagonDeck + top) * 0.5f, 0), Vector3(5.0f, top - kWagonDeck, 2.6f),
            P::White);
    // Plank lines at heights 1.6, 1.9, 2.2, 2.5 and 2.8, all below the top at 3.0. They run the
    // full length, and the door added next covers their middle part because its face lies further
    // out, at 1.355 against 1.315.
    for (int i = 0; i < 5; ++i) {
        kit.BoxPair(L::Trim, Vector3(0, kWagonDeck + 0.3f * static_cast<float>(i + 1), 1.305f),
                    Vector3(5.0f, 0.03f, 0.02f), P::Shade(0.35f));
    }
    kit.BoxPair(L::Body, Vector3(0, 2.15f, 1.33f), Vector3(1.5f, 1.5f, 0.05f), P::Shade(0.8f));
    // Two bars at opposite angles make a cross on each door. At 45 degrees a 1.9 bar spans about
    // 1.34 each way, which keeps it inside the 1.5 square door.
    kit.BoxPair(L::Trim, Vector3(0, 2.15f, 1.36f), Vector3(1.9f, 0.07f, 0.02f), P::White, Vector3(0, 0, 45));
    kit.BoxPair(L::Trim, Vector3(0, 2.15f, 1.36f), Vector3(1.9f, 0.07f, 0.02f), P::White, Vector3(0, 0, -45));
    kit.BoxPair(L::Trim, Vector3(0, 2.92f, 1.35f), Vector3(2.0f, 0.07f, 0.05f), P::Iron);
    // The inner posts cover x 0.75 to 0.85 either way, so they begin exactly where the door ends;
    // the outer ones stand near the corners.
    for (const float x : {-2.45f, -0.8f, 0.8f, 2.45f}) {
        kit.BoxPair(L::Trim, Vector3(x, (kWagonDeck + top) * 0.5f, 1.32f),
                    Vector3(0.1f, top - kWagonDeck, 0.04f), P::Iron);
    }
    kit.SectionLoft(L::Trim,
                    {{-2.65f, top - 0.05f, top + 0.35f, 1.38f}, {2.65f, top - 0.05f, top + 0.35f, 1.38f}},
                    Kit::ArchProfile(0.95f, 8), P::Grey);
    RearLamp(kit, -2.62f, 2.5f);
}

// Express coach: long, on bogies, a row of windows, a rounded roof.
void ExpressCoach(Kit& kit) {
    BogieFrame(kit, 3.0f, 2.0f, true);
    const float top = 3.3f;
    kit.SectionLoft(L::Body, {{-2.95f, kBogieDeck, top, 1.3f}, {2.95f, kBogieDeck, top, 1.3f}},
                    Kit::RoundedProfile(0.15f, 2), P::White);
    kit.BoxPair(L::Body, Vector3(0, kBogieDeck + 0.35f, 1.305f), Vector3(5.9f, 0.5f, 0.02f), P::Shade(0.55f));
    // With six windows the outermost panes end at about 2.19, clear of the door panels, which
    // begin at 2.5. A longer row or a larger fill has to keep that distance.
    WindowRow(kit, -2.3f, 2.3f, 6, 2.6f, 0.6f, 1.31f, P::Glass, 0.7f);
    kit.BoxPair(L::Trim, Vector3(0, 2.15f, 1.31f), Vector3(5.9f, 0.05f, 0.02f), P::Gold);
    for (const float end : {1.0f, -1.0f}) {
        kit.BoxPair(L::Trim, Vector3(end * 2.7f, 2.35f, 1.31f), Vector3(0.4f, 1.3f, 0.03f), P::Shade(0.3f));
        kit.Box(L::Trim, Vector3(end * 3.0f, 2.35f, 0), Vector3(0.1f, 1.6f, 1.0f), P::Iron);
    }
    kit.SectionLoft(L::Trim,
                    {{-3.0f, top - 0.05f, top + 0.35f, 1.34f}, {3.0f, top - 0.05f, top + 0.35f, 1.34f}},
                    Kit::ArchProfile(0.9f, 8), P::DarkGrey);
    // The vents begin at 3.61, slightly below the roof's crown at 3.65, so they are rooted in the
    // curved surface.
    for (const float x : {-1.5f, 0.0f, 1.5f})
        kit.CylinderY(L::Trim, Vector3(x, top + 0.38f, 0), 0.18f, 0.14f, P::Grey, 8);
    RearLamp(kit, -3.06f, 2.0f);
}

// Log wagon: a coloured flat deck with stakes, a stack of logs and chains.
void LogWagon(Kit& kit) {
    TwoAxleFrame(kit, 2.7f, 1.6f, P::DarkGrey);
    kit.Box(L::Body, Vector3(0, kWagonDeck + 0.06f, 0), Vector3(5.4f, 0.22f, 2.6f), P::White);
    for (const float x : {-2.1f, 0.0f, 2.1f}) {
        kit.BoxPair(L::Body, Vector3(x, kWagonDeck + 0.75f, 1.27f), Vector3(0.14f, 1.2f, 0.12f),
                    P::Shade(0.7f));
    }
    // Top face of the deck: the slab is centred at 1.36 and 0.22 thick, which gives 1.47. The logs
    // and the chains are both measured from here.
    const float y0 = kWagonDeck + 0.17f;
    const float r = 0.28f;
    // Sideways log positions for rows of four, three and two. Each row is shifted by half a log so
    // that it rests in the hollows of the one below; 9 marks an empty slot, which the test for z
    // above 5 skips.
    const float zs[3][4] = {{-0.84f, -0.28f, 0.28f, 0.84f}, {-0.56f, 0.0f, 0.56f, 9}, {-0.28f, 0.28f, 9, 9}};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 4; ++i) {
            const float z = zs[row][i];
            if (z > 5) continue;
            // Rows are 1.7 radii apart, giving heights of about 1.75, 2.23 and 2.70. Round logs
            // that just touched would need about 1.73, so the rows press into each other slightly
            // and no daylight shows between them.
            const float y = y0 + r + static_cast<float>(row) * r * 1.7f;
            // Neighbouring logs alternate between 5.2 and 4.9 long, which makes the ends of the
            // stack uneven.
            const float len = 5.2f - 0.3f * static_cast<float>((row + i) % 2);
            kit.CylinderX(L::Trim, Vector3(0, y, z), r, len, P::Wood, 10);
            for (const float end : {1.0f, -1.0f}) {
                // A pale disc for the cut face. It starts just inside the log and ends 0.015
                // beyond it, so it is not hidden by the log's own end; at 0.8 of the radius it
                // leaves a ring of bark.
                kit.CylinderX(L::Trim, Vector3(end * (len * 0.5f + 0.005f), y, z), r * 0.8f, 0.02f, P::Cream,
                              10);
            }
        }
    }
    for (const float x : {-1.2f, 1.2f}) {
        // The top log reaches about 2.98, and this strap begins just above that. The slanted
        // pieces below carry the chain down both sides, so all of them need adjusting if the stack
        // changes height.
        kit.Box(L::Trim, Vector3(x, y0 + 1.55f, 0), Vector3(0.06f, 0.05f, 1.3f), P::Grey);
        kit.BoxPair(L::Trim, Vector3(x, y0 + 0.8f, 1.0f), Vector3(0.06f, 1.5f, 0.05f), P::Grey,
                    Vector3(30, 0, 0));
    }
    RearLamp(kit, -2.72f, 1.7f);
}

// Streamlined coach to match the streamliner: rounded shell, a rounded tail, speed lines.
void StreamCoach(Kit& kit) {
    BogieFrame(kit, 3.0f, 2.0f, false);
    const auto profile = Kit::RoundedProfile(0.55f, 4);
    // The shell tapers only at the rear: the half-width grows from 0.55 at the tip to 1.3 at x
    // -2.7, then stays constant to the flat front. Sections are listed from rear to front.
    kit.SectionLoft(L::Body,
                    {{-3.45f, 1.7f, 2.9f, 0.55f},
                     {-3.2f, 1.35f, 3.2f, 1.05f},
                     {-2.7f, 1.2f, 3.45f, 1.3f},
                     {3.0f, 1.2f, 3.45f, 1.3f}},
                    profile, P::White);
    // The row starts at x -2.2, ahead of the tapering tail, because the panes lie at a fixed z and
    // would stand off a narrower shell.
    WindowRow(kit, -2.2f, 2.6f, 6, 2.65f, 0.5f, 1.3f, P::DarkGlass, 0.75f);
    for (const float y : {1.95f, 1.8f, 1.65f}) {
        kit.BoxPair(L::Trim, Vector3(-0.1f, y, 1.305f), Vector3(6.0f, 0.04f, 0.02f), P::Silver);
    }
    kit.Box(L::Trim, Vector3(3.02f, 2.4f, 0), Vector3(0.08f, 1.8f, 1.2f), P::Iron);
    // Two small lights set into the rounded tail replace the box lamp, which suits a flat rear
    // wall.
    kit.Ellipsoid(L::Glow, Vector3(-3.35f, 2.3f, 0.35f), Vector3(0.08f, 0.1f, 0.1f),
                  Vector4(1.0f, 0.25f, 0.2f, 1), 8, 4);
    kit.Ellipsoid(L::Glow, Vector3(-3.35f, 2.3f, -0.35f), Vector3(0.08f, 0.1f, 0.1f),
                  Vector4(1.0f, 0.25f, 0.2f, 1), 8, 4);
}

// ---- freight wagons (7-12) ---------------------------------------------------------

void BoxCar(Kit& kit) {
    BogieFrame(kit, 3.0f, 2.0f, false);
    const float top = 3.5f;
    kit.Box(L::Body, Vector3(0, (kBogieDeck + top) * 0.5f, 0), Vector3(5.9f, top - kBogieDeck, 2.6f),
            P::White);
    for (int i = 0; i < 9; ++i) {
        const float x = -2.8f + 0.7f * static_cast<float>(i);
        // Ribs are planned every 0.7 from -2.8 to 2.8. Those at -0.7, 0 and 0.7 are left out
        // because the door covers 0.85 either side of the middle, which leaves three ribs on each
        // side of it.
        if (std::abs(x) < 0.9f) continue;
        kit.BoxPair(L::Body, Vector3(x, (kBogieDeck + top) * 0.5f, 1.315f),
                    Vector3(0.08f, top - kBogieDeck, 0.03f), P::Shade(0.75f));
    }
    kit.BoxPair(L::Trim, Vector3(0, 2.45f, 1.325f), Vector3(1.7f, 1.8f, 0.04f), P::Grey);
    kit.BoxPair(L::Trim, Vector3(0, 2.45f, 1.35f), Vector3(1.7f, 0.06f, 0.02f), P::DarkGrey);
    kit.BoxPair(L::Trim, Vector3(0.7f, 2.45f, 1.35f), Vector3(0.06f, 0.5f, 0.04f), P::Iron);
    kit.BoxPair(L::Trim, Vector3(0, top - 0.02f, 1.34f), Vector3(2.2f, 0.08f, 0.05f), P::Iron);
    // The roof plate is 0.1 longer and wider than the body, so it overhangs by 0.05 all round; the
    // narrow strip above it runs along the ridge.
    kit.Box(L::Trim, Vector3(0, top + 0.05f, 0), Vector3(6.0f, 0.1f, 2.7f), P::Grey);
    kit.Box(L::Trim, Vector3(0, top + 0.12f, 0), Vector3(6.0f, 0.05f, 0.5f), P::DarkGrey);
    kit.BoxPair(L::Trim, Vector3(-1.9f, 2.0f, 1.34f), Vector3(1.2f, 0.4f, 0.02f), P::Cream);
    RearLamp(kit, -3.02f, 1.9f);
}

// The tank hangs on two numbers, axisY and r: the caps, bands, dome, side rails and label are
// placed from them. The deck plate and the frame are not, so a larger radius would push the tank's
// underside, now at 1.5, further down through them.
void TankCar(Kit& kit) {
    BogieFrame(kit, 3.0f, 2.0f, false);
    const float axisY = 2.55f;
    const float r = 1.05f;
    kit.CylinderX(L::Body, Vector3(0, axisY, 0), r, 5.0f, P::White, 22);
    for (const float end : {1.0f, -1.0f}) {
        // Domed caps centred on the cylinder's ends. Height and width use the same radius and the
        // same 22 segments as the barrel so that the edges meet; the 0.45 bulge brings the tank to
        // 2.95 each way.
        kit.Ellipsoid(L::Body, Vector3(end * 2.5f, axisY, 0), Vector3(0.45f, r, r), P::White, 22, 8);
    }
    for (const float x : {-1.6f, 1.6f})
        kit.CylinderX(L::Trim, Vector3(x, axisY, 0), r + 0.02f, 0.08f, P::Iron, 22);
    kit.CylinderY(L::Body, Vector3(0, axisY + r + 0.1f, 0), 0.4f, 0.3f, P::Shade(0.8f), 14);
    kit.CylinderY(L::Trim, Vector3(0, axisY + r + 0.27f, 0), 0.45f, 0.06f, P::Iron, 14);
    kit.Box(L::Trim, Vector3(0, 1.55f, 0), Vector3(5.8f, 0.1f, 2.7f), P::DarkGrey);
    kit.BoxPair(L::Trim, Vector3(0, axisY + 0.3f, r + 0.08f), Vector3(4.6f, 0.05f, 0.05f), P::Silver);
    kit.BoxPair(L::Trim, Vector3(0, axisY, r + 0.01f), Vector3(1.4f, 0.5f, 0.02f), P::Cream);
    for (const float x : {-1.0f, 1.0f}) {
        kit.BoxPair(L::Trim, Vector3(x, axisY - 0.65f, 0.75f), Vector3(0.12f, 0.9f, 0.08f), P::Iron,
                    Vector3(-40, 0, 0));
    }
    RearLamp(kit, -3.02f, 1.6f);
}

// The body is a side outline in x and y, extruded across the car from z -1.3 to 1.3. Its floor
// narrows from 5.8 at the top to 3.6 at the bottom.
void Hopper(Kit& kit) {
    BogieFrame(kit, 3.0f, 2.0f, false);
    const float top = 3.4f;
    // Sloping ends over the discharge chutes.
    kit.PrismZ(L::Body,
               {{-2.9f, top}, {-2.9f, 2.3f}, {-1.8f, 1.55f}, {1.8f, 1.55f}, {2.9f, 2.3f}, {2.9f, top}}, -1.3f,
               1.3f, P::White);
    // Each chute narrows from 0.9 to 0.4 wide. Its mouth at 1.6 lies slightly above the hopper
    // floor at 1.55, so the two solids overlap rather than leave a seam.
    for (const float x : {-1.2f, 0.0f, 1.2f}) {
        kit.PrismZ(L::Trim, {{x - 0.45f, 1.6f}, {x + 0.45f, 1.6f}, {x + 0.2f, 1.05f}, {x - 0.2f, 1.05f}},
                   -0.9f, 0.9f, P::DarkGrey);
    }
    for (int i = 0; i < 7; ++i) {
        const float x = -2.55f + 0.85f * static_cast<float>(i);
        kit.BoxPair(L::Body, Vector3(x, (top + 1.8f) * 0.5f + 0.1f, 1.315f), Vector3(0.1f, top - 2.0f, 0.03f),
                    P::Shade(0.7f));
    }
    kit.Box(L::Trim, Vector3(0, top - 0.12f, 0), Vector3(5.6f, 0.1f, 2.4f), P::Coal);
    // The heap starts 0.1 below the rim and rises to 3.65 at the rear and 3.7 at the front, so its
    // lower edge stays hidden behind the sides.
    kit.SectionLoft(L::Trim, {{-2.6f, top - 0.1f, top + 0.25f, 1.1f}, {2.6f, top - 0.1f, top + 0.3f, 1.1f}},
                    Kit::ArchProfile(0.9f, 6), P::Coal);
    kit.BoxPair(L::Trim, Vector3(0, top, 1.33f), Vector3(5.85f, 0.1f, 0.06f), P::Iron);
    RearLamp(kit, -3.02f, 1.8f);
}

// Carries two containers on a frame slightly longer than that of the other freight wagons. The
// deck plate's 6.2 length is twice the half-length passed to the frame, so both must change
// together.
void ContainerFlat(Kit& kit) {
    BogieFrame(kit, 3.1f, 2.1f, false);
    kit.Box(L::Trim, Vector3(0, kBogieDeck + 0.05f, 0), Vector3(6.2f, 0.12f, 2.6f), P::DarkGrey);
    const float h = 1.7f;
    // Containers 2.9 long centred at -1.5 and 1.5 leave a gap of 0.1 between them and end at 2.95
    // either way.
    for (const float x : {-1.5f, 1.5f}) {
        // The deck plate's top is at kBogieDeck + 0.11, and half the height is added to get the
        // centre: 1.45 + 0.11 + 0.85 = 2.41.
        const float y = kBogieDeck + 0.11f + h * 0.5f;
        const Vector4 shade = x < 0 ? P::White : P::Shade(0.8f);
        kit.Box(L::Body, Vector3(x, y, 0), Vector3(2.9f, h, 2.5f), shade);
        for (int i = 0; i < 7; ++i) {
            // Seven ribs from 1.2 behind the container's middle to 1.2 ahead of it. Their colour
            // is the container's own shade times 0.8, so they stay darker than the wall on both
            // containers; alpha is multiplied by 1 and does not change.
            kit.BoxPair(L::Body, Vector3(x - 1.2f + 0.4f * static_cast<float>(i), y, 1.26f),
                        Vector3(0.07f, h - 0.1f, 0.03f), shade * Vector4(0.8f, 0.8f, 0.8f, 1));
        }
        kit.Box(L::Trim, Vector3(x, y + h * 0.5f + 0.02f, 0), Vector3(2.9f, 0.04f, 2.5f), P::Grey);
        for (const float e : {1.0f, -1.0f}) {
            kit.Box(L::Trim, Vector3(x + e * 1.45f, y, 0), Vector3(0.04f, h, 2.5f), P::Grey);
        }
        kit.BoxPair(L::Trim, Vector3(x + 0.5f, y + 0.35f, 1.275f), Vector3(0.9f, 0.3f, 0.01f), P::Cream);
    }
    RearLamp(kit, -3.12f, 1.6f);
}

// The body is one closed box, not an open tub, so the load only has to show above the rim.
void Gondola(Kit& kit) {
    BogieFrame(kit, 3.0f, 2.0f, false);
    const float top = 2.6f;
    kit.Box(L::Body, Vector3(0, (kBogieDeck + top) * 0.5f, 0), Vector3(5.9f, top - kBogieDeck, 2.6f),
            P::White);
    for (int i = 0; i < 8; ++i) {
        kit.BoxPair(L::Body,
                    Vector3(-2.6f + 0.74f * static_cast<float>(i), (kBogieDeck + top) * 0.5f, 1.315f),
                    Vector3(0.1f, top - kBogieDeck, 0.03f), P::Shade(0.7f));
    }
    kit.BoxPair(L::Trim, Vector3(0, top, 1.3f), Vector3(5.95f, 0.1f, 0.1f), P::Iron);
    for (const float x : {-1.6f, 0.0f, 1.6f}) {
        // Centred just below the rim, each mound shows its upper half and peaks at 3.1. The mounds
        // are 2.2 long and 1.6 apart, so they merge into one uneven load that stays within the
        // body at both ends.
        kit.Ellipsoid(L::Trim, Vector3(x, top - 0.05f, 0), Vector3(1.1f, 0.55f, 1.15f), P::Rust, 12, 6);
    }
    RearLamp(kit, -3.02f, 1.8f);
}

// The body ends at 2.1 while the frame reaches 2.8, which leaves room for an open platform with
// railings at each end.
void Caboose(Kit& kit) {
    BogieFrame(kit, 2.8f, 1.7f, false);
    const float top = 3.2f;
    kit.Box(L::Body, Vector3(0, (kBogieDeck + top) * 0.5f, 0), Vector3(4.2f, top - kBogieDeck, 2.5f),
            P::White);
    kit.Box(L::Trim, Vector3(0, top + 0.06f, 0), Vector3(4.5f, 0.12f, 2.8f), P::DarkGrey);
    // The cupola with windows all round.
    kit.Box(L::Body, Vector3(0, top + 0.5f, 0), Vector3(1.5f, 0.8f, 1.9f), P::White);
    kit.Box(L::Trim, Vector3(0, top + 0.95f, 0), Vector3(1.8f, 0.1f, 2.1f), P::DarkGrey);
    kit.BoxPair(L::Trim, Vector3(0, top + 0.55f, 0.955f), Vector3(1.1f, 0.4f, 0.02f), P::Glass);
    // BoxPair mirrors across the car only, so the front and rear panes of the cupola are placed
    // one by one.
    kit.Box(L::Trim, Vector3(0.755f, top + 0.55f, 0), Vector3(0.02f, 0.4f, 1.3f), P::Glass);
    kit.Box(L::Trim, Vector3(-0.755f, top + 0.55f, 0), Vector3(0.02f, 0.4f, 1.3f), P::Glass);
    WindowRow(kit, -1.9f, 1.9f, 3, 2.55f, 0.55f, 1.255f, P::Glass, 0.45f);
    kit.BoxPair(L::Trim, Vector3(0, kBogieDeck + 0.3f, 1.26f), Vector3(4.2f, 0.08f, 0.02f), P::White);
    for (const float end : {1.0f, -1.0f}) {
        kit.Box(L::Trim, Vector3(end * 2.5f, kBogieDeck + 0.05f, 0), Vector3(0.6f, 0.1f, 2.5f), P::DarkGrey);
        kit.BoxPair(L::Trim, Vector3(end * 2.75f, kBogieDeck + 0.5f, 0.8f), Vector3(0.05f, 0.05f, 0.8f),
                    P::Gold);
        kit.BoxPair(L::Trim, Vector3(end * 2.75f, kBogieDeck + 0.28f, 1.2f), Vector3(0.05f, 0.5f, 0.05f),
                    P::Gold);
        kit.Box(L::Trim, Vector3(end * 2.11f, 2.3f, 0), Vector3(0.02f, 1.5f, 0.7f), P::DarkGrey);
    }
    kit.CylinderY(L::Trim, Vector3(1.2f, top + 0.35f, -0.7f), 0.1f, 0.5f, P::Iron, 8);
    // The only car that places this lamp twice, once on each side.
    RearLamp(kit, -2.82f, 2.7f, 1.0f);
    RearLamp(kit, -2.82f, 2.7f, -1.0f);
}

// ---- futuristic trailers (13-15) -----------------------------------------------------

void FuturisticTrailer(Kit& kit, int number) {
    // These three trailers skip the shared underframes, so they get no coupler or buffers here.
    // The helper fixes the number of corner steps at 4 and lets each shell choose its own corner
    // rounding.
    const auto profile = [](float corner) { return Kit::RoundedProfile(corner, 4); };
    switch (number) {
        case 13: {
            // Seven-odd metres of shell are drawn from a few sections, rear first: the tail opens
            // from a half-width of 0.08 to 1.35, while the underside drops from 0.98 to 0.6.
            kit.SectionLoft(L::Body,
                            {{-3.75f, 0.98f, 1.04f, 0.08f},
                             {-3.6f, 0.8f, 1.4f, 0.4f},
                             {-3.25f, 0.66f, 1.9f, 0.82f},
                             {-2.6f, 0.6f, 2.5f, 1.15f},
                             {-1.6f, 0.6f, 3.0f, 1.33f},
                             {3.2f, 0.6f, 3.1f, 1.35f}},
                            profile(0.55f), P::White);
            kit.BoxPair(L::Trim, Vector3(0.2f, 2.15f, 1.355f), Vector3(5.2f, 0.36f, 0.02f), P::DarkGlass);
            kit.BoxPair(L::Trim, Vector3(0, 1.55f, 1.355f), Vector3(6.0f, 0.12f, 0.02f), P::White);
            kit.Box(L::Trim, Vector3(3.21f, 1.9f, 0), Vector3(0.04f, 1.6f, 1.0f), P::DarkGrey);
            kit.Box(L::Trim, Vector3(-0.5f, 0.52f, 0), Vector3(5.2f, 0.3f, 2.3f), P::Iron);
            // Two pairs of axles 1.0 apart, set directly because there is no bogie frame to place
            // them.
            for (const float x : {-2.4f, -1.4f, 1.6f, 2.6f}) kit.Wheelset(x, 0.36f, false);
            kit.Ellipsoid(L::Glow, Vector3(-3.4f, 1.12f, 0.4f), Vector3(0.1f, 0.08f, 0.12f),
                          Vector4(1, 0.25f, 0.2f, 1), 8, 4);
            kit.Ellipsoid(L::Glow, Vector3(-3.4f, 1.12f, -0.4f), Vector3(0.1f, 0.08f, 0.12f),
                          Vector4(1, 0.25f, 0.2f, 1), 8, 4);
            break;
        }
        case 14: {
            kit.SectionLoft(L::Body,
                            {{-3.85f, 0.88f, 0.97f, 0.2f},
                             {-3.55f, 0.82f, 1.2f, 0.75f},
                             {-2.9f, 0.78f, 1.8f, 1.18f},
                             {-1.8f, 0.75f, 2.5f, 1.38f},
                             {-0.6f, 0.75f, 2.75f, 1.42f},
                             {3.2f, 0.75f, 2.75f, 1.42f}},
                            profile(0.7f), P::White);
            kit.BoxPair(L::Trim, Vector3(0.5f, 1.92f, 1.41f), Vector3(4.8f, 0.26f, 0.02f), P::DarkGlass);
            // This model has no wheels. The skirt's top at 0.75 meets the shell's underside, a
            // glowing strip runs along each side of it, and a narrower keel hangs beneath.
            kit.Box(L::Body, Vector3(0, 0.6f, 0), Vector3(6.2f, 0.3f, 2.5f), P::Shade(0.55f));
            kit.BoxPair(L::Glow, Vector3(0, 0.6f, 1.26f), Vector3(6.2f, 0.08f, 0.02f), P::Cyan);
            kit.Box(L::Trim, Vector3(0, 0.4f, 0), Vector3(6.0f, 0.2f, 1.6f), P::Iron);
            kit.BoxPair(L::Trim, Vector3(0.2f, 1.35f, 1.412f), Vector3(5.6f, 0.08f, 0.02f), P::White);
            kit.Box(L::Trim, Vector3(3.21f, 1.7f, 0), Vector3(0.04f, 1.4f, 1.0f), P::DarkGrey);
            kit.Ellipsoid(L::Glow, Vector3(-3.6f, 1.02f, 0.45f), Vector3(0.12f, 0.06f, 0.16f),
                          Vector4(1, 0.25f, 0.2f, 1), 8, 4);
            kit.Ellipsoid(L::Glow, Vector3(-3.6f, 1.02f, -0.45f), Vector3(0.12f, 0.06f, 0.16f),
                          Vector4(1, 0.25f, 0.2f, 1), 8, 4);
            break;
        }
        // Number 15. Anything other than 13 or 14 would also land here, but Build passes on
        // nothing outside 13 to 15.
        default: {
            kit.SectionLoft(L::Body,
                            {{-3.45f, 1.55f, 1.72f, 0.12f},
                             {-3.35f, 1.25f, 2.05f, 0.5f},
                             {-3.0f, 1.0f, 2.6f, 0.95f},
                             {-2.3f, 0.86f, 3.05f, 1.2f},
                             {-1.2f, 0.8f, 3.3f, 1.3f},
                             {3.1f, 0.8f, 3.3f, 1.3f}},
                            profile(0.85f), P::White);
            for (int i = 0; i < 5; ++i) {
                const float x = -1.8f + 1.0f * static_cast<float>(i);
                // Cylinders along z have no paired call here, so each porthole is placed once for
                // each side.
                for (const float side : {1.0f, -1.0f}) {
                    kit.CylinderZ(L::Trim, Vector3(x, 2.25f, side * 1.29f), 0.27f, 0.06f, P::Silver, 14);
                    // The pane's outer face lies 0.01 beyond that of the silver disc, which keeps
                    // it visible, and its smaller radius leaves a rim of 0.07.
                    kit.CylinderZ(L::Trim, Vector3(x, 2.25f, side * 1.32f), 0.2f, 0.02f, P::DarkGlass, 14);
                }
            }
            kit.BoxPair(L::Glow, Vector3(0, 1.45f, 1.305f), Vector3(6.0f, 0.07f, 0.02f), P::Cyan);
            // Centred on the roof line at 3.3, so only the upper half of the glass shows, as a
            // dome 0.3 high.
            kit.Ellipsoid(L::Trim, Vector3(0.3f, 3.3f, 0), Vector3(1.0f, 0.3f, 0.6f), P::Glass, 14, 6);
            kit.Box(L::Trim, Vector3(3.11f, 2.0f, 0), Vector3(0.04f, 1.6f, 1.0f), P::DarkGrey);
            kit.Box(L::Trim, Vector3(0.1f, 0.72f, 0), Vector3(5.0f, 0.3f, 2.3f), P::Iron);
            for (const float x : {-1.9f, -0.9f, 1.6f, 2.6f}) kit.Wheelset(x, 0.36f, false);
            kit.Ellipsoid(L::Glow, Vector3(-3.3f, 1.55f, 0), Vector3(0.12f, 0.12f, 0.25f),
                          Vector4(1, 0.25f, 0.2f, 1), 10, 5);
            break;
        }
    }
}

}  // namespace

// Returns null, after logging an error, for a number outside 1 to 15. The check has to come first:
// DefaultColour relies on it for a valid index and the switch below for its default case.
eng::GameObject* CargoModelBuilder::Build(int number) {
    if (number < 1 || number > 15) {
        eng::Log::Error("CargoModelBuilder: no cargo model numbered " + std::to_string(number));
        return nullptr;
    }
    Kit kit(ModelName(number), DefaultColour(number));
    switch (number) {
        case 1:
            Tender(kit);
            break;
        case 2:
            FrontierCoach(kit);
            break;
        case 3:
            GoodsVan(kit);
            break;
        case 4:
            ExpressCoach(kit);
            break;
        case 5:
            LogWagon(kit);
            break;
        case 6:
            StreamCoach(kit);
            break;
        case 7:
            BoxCar(kit);
            break;
        case 8:
            TankCar(kit);
            break;
        case 9:
            Hopper(kit);
            break;
        case 10:
            ContainerFlat(kit);
            break;
        case 11:
            Gondola(kit);
            break;
        case 12:
            Caboose(kit);
            break;
        // Only 13, 14 and 15 can get here.
        default:
            FuturisticTrailer(kit, number);
            break;
    }
    // The same two points for every model, low at the rear on either side. They do not follow the
    // body's shape, and they are added before the kit is finished.
    kit.ExhaustPoints(Vector3(-2.6f, 0.7f, 0.8f), Vector3(-2.6f, 0.7f, -0.8f));
    return kit.Finish(ModelName(number));
}
