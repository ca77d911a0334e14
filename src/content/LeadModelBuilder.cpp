/*
 * Assembles the fifteen lead models from simple shapes. Build picks a family by number: 1 to 6
 * steam, 7 to 12 freight, 13 to 15 futuristic. Each family creates a Kit, adds shapes and nodes to
 * it and lets Finish return the model. x points forward, y up and z across, so side parts are
 * mirrored by flipping z. Fixed shapes go into the kit's layers, while wheels and rods that must
 * move are separate named nodes for the locomotiveController of the steam and freight models. Many
 * positions are plain numbers, so a changed size has to be followed through the parts that touch
 * it.
 */
#include "src/content/LeadModelBuilder.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "src/content/TrainModelKit.h"
#include "src/presentation/TrainParticleControl.h"
#include "src/presentation/locomotiveController.h"

namespace {

using eng::Vector2;
using eng::Vector3;
using eng::Vector4;
using Kit = TrainModelKit;
using L = TrainModelKit::Layer;
using P = TrainModelKit::Palette;
using Station = TrainModelKit::Station;

// Default colours of the models (the game gives each set its own): red, blue, green,
// yellow in turn, as the body materials are indexed.
int DefaultColour(int number) {
    // Takes entry number - 1 of the order and wraps after four: 1 gives 2, 2 gives 0 and 15 gives
    // 1. The number must be at least 1, since 0 would index -1; Build has checked the range before
    // it picks a family.
    static constexpr int kOrder[] = {2, 0, 1, 3};
    return kOrder[(number - 1) % 4];
}

std::string ModelName(int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string("train_kisya_") + digits;
}

// ---- steam -----------------------------------------------------------------------

constexpr float kBoard = 1.6f;  // top of the running board
// Three depths keep the moving parts from cutting through one another: wheel at 0.95, coupling rod
// at 1.15, main rod at 1.27. The coupling rod's bar is 0.07 thick and ends at 1.185; the main
// rod's, equally thick, starts at 1.235, so 0.05 stays free between them.
constexpr float kWheelZ = 0.95f;
constexpr float kCouplingZ = 1.15f;
constexpr float kRodZ = 1.27f;
// Radius of the circle the crank pins run on: the crank ends of the rods hang this far below the
// axles at rest.
constexpr float kCrank = 0.3f;
// The crosshead sits where the 1.9-long main rod from the rear crank reaches at its
// mean angle of 7 degrees: forward of the front wheel, a little above the axles.
constexpr float kCrossheadX = 1.38f;
// A 1.9 rod at 7 degrees rises about 0.23 and reaches about 1.89 forward, and the crosshead is
// placed by those two distances; if the rod's length or the crank axle changes, both coordinates
// have to follow.
constexpr float kCrossheadY = 1.11f;

// Holds what sets the steam models apart; the defaults describe model 1, and StyleOf overrides
// only what differs. Positions run along x with the front positive, so boilerFront is positive and
// cabFront negative. Heights are absolute, not measured from the running board.
struct SteamStyle {
    float boilerRadius = 0.8f;
    float boilerFront = 2.9f;
    float cabFront = -0.9f;
    float cabTop = 3.4f;
    int chimney = 0;  // 0 capped, 1 balloon stack, 2 tall stovepipe, 3 short
    int roof = 0;     // 0 flat, 1 arched, 2 arched on posts over low walls
    bool dome = true;
    bool goldDome = true;
    bool sandDome = false;
    bool cowCatcher = false;
    bool sideTanks = false;
    bool deflectors = false;
    bool streamNose = false;
    bool bell = false;
    bool ponyWheels = false;
    bool trailingWheels = false;
    bool bigLamp = false;
    Vector4 bands = P::Gold;
    Vector4 beam = P::Red;
    float valance = 0.55f;  // shade of the train colour along the running board
};

// Starts from the defaults and changes fields for one model. A number outside 1 to 5 ends up as
// the streamliner, which fits 6, the one other number that Build sends to the steam family.
SteamStyle StyleOf(int number) {
    SteamStyle s;
    switch (number) {
        case 1:  // a classic: copper-capped chimney, brass dome, red buffer beams
            break;
        case 2:  // frontier: balloon stack, cow-catcher, big lamp, bell, arched cab
            s.chimney = 1;
            s.roof = 1;
            s.cowCatcher = true;
            s.bigLamp = true;
            s.bell = true;
            s.sandDome = true;
            s.boilerRadius = 0.74f;
            break;
        case 3:  // tank engine: water tanks beside the boiler
            s.sideTanks = true;
            s.roof = 1;
            s.cabFront = -1.1f;
            s.bands = P::Black;
            s.goldDome = false;
            break;
        case 4:  // express: fat boiler, smoke deflectors, small wheels fore and aft
            s.boilerRadius = 0.9f;
            s.deflectors = true;
            s.chimney = 3;
            s.dome = false;
            s.ponyWheels = true;
            s.trailingWheels = true;
            s.bands = P::Silver;
            s.valance = 1.0f;
            break;
        case 5:  // little puffer: slim boiler, tall stovepipe, open cab
            s.boilerRadius = 0.64f;
            s.boilerFront = 2.7f;
            s.chimney = 2;
            s.roof = 2;
            s.cabTop = 3.55f;
            s.cowCatcher = true;
            s.bigLamp = true;
            s.beam = P::DarkGrey;
            break;
        default:  // 6, streamliner: rounded nose shell and silver speed lines
            s.streamNose = true;
            s.chimney = 3;
            s.roof = 1;
            s.dome = false;
            s.bands = P::Silver;
            s.valance = 1.0f;
            s.beam = P::Iron;
            break;
    }
    return s;
}

// Built on the first call and then shared: the static pointer gives the same mesh to the four
// wheels of each steam model, so nobody may change it in place.
std::shared_ptr<eng::Mesh> SteamWheelMesh() {
    static const std::shared_ptr<eng::Mesh> mesh = [] {
        // The merge parts hold bare pointers to these three meshes, so their owners must stay in
        // scope until Merge has run.
        auto cyl = Kit::UnitCylinder(20);
        auto hub = Kit::UnitCylinder(10);
        auto box = Kit::UnitBox();
        // Scales first, then turns, then moves. The unit cylinder stands along y, and the 90
        // degree turn about x lays it along z, the axle.
        auto pose = [](Vector3 at, Vector3 euler, Vector3 scale) {
            return glm::scale(glm::translate(eng::Matrix4(1.0f), at) * glm::mat4_cast(eng::Euler(euler)),
                              scale);
        };
        const float r = LeadModelBuilder::kWheelRadius;
        std::vector<eng::MeshBuilder::MergePart> parts;
        // The outer faces step outwards: the tyre's lies at 0.11, the disc's, shifted by 0.01, at
        // 0.12, the spokes reach 0.14 and the hub 0.16. The small steps keep faces from sharing a
        // plane, where they would flicker.
        parts.push_back({cyl.get(), pose(Vector3(0), Vector3(90, 0, 0), Vector3(r, 0.22f, r)), P::Black, -1});
        parts.push_back({cyl.get(),
                         pose(Vector3(0, 0, 0.01f), Vector3(90, 0, 0), Vector3(r * 0.8f, 0.22f, r * 0.8f)),
                         P::Iron, -1});
        // Eight spokes on the outer face (+z), so the turning shows.
        for (int i = 0; i < 4; ++i) {
            parts.push_back({box.get(),
                             pose(Vector3(0, 0, 0.125f), Vector3(0, 0, 45.0f * static_cast<float>(i)),
                                  Vector3(0.09f, 2 * r * 0.8f, 0.03f)),
                             P::Grey, -1});
        }
        parts.push_back({hub.get(),
                         pose(Vector3(0, 0, 0.05f), Vector3(90, 0, 0), Vector3(0.14f, 0.22f, 0.14f)),
                         P::Silver, -1});
        return eng::MeshBuilder::Merge(parts, "SteamWheel");
    }();
    return mesh;
}

// Main rod in its own space: z along the rod (crank end at 0), x up, y across, as the
// controller's rotation (353 + 9 sin, 90, 90) lays it forward along the model's x.
std::shared_ptr<eng::Mesh> MainRodMesh() {
    static const std::shared_ptr<eng::Mesh> mesh = [] {
        auto box = Kit::UnitBox();
        auto boss = Kit::UnitCylinder(10);
        std::vector<eng::MeshBuilder::MergePart> parts;
        parts.push_back({box.get(),
                         glm::scale(glm::translate(eng::Matrix4(1.0f), Vector3(0, 0, 0.95f)),
                                    Vector3(0.16f, 0.07f, 1.9f)),
                         P::Silver, -1});
        // The crank end at z = 0 gets the larger boss, 0.13 against 0.09 at the crosshead end. No
        // turn is needed here, as the unit cylinder's y is already the direction across the rod.
        for (const float z : {0.0f, 1.9f}) {
            parts.push_back({boss.get(),
                             glm::scale(glm::translate(eng::Matrix4(1.0f), Vector3(0, 0, z)),
                                        Vector3(z == 0.0f ? 0.13f : 0.09f, 0.1f, z == 0.0f ? 0.13f : 0.09f)),
                             P::Grey, -1});
        }
        return eng::MeshBuilder::Merge(parts, "MainRod");
    }();
    return mesh;
}

// Coupling rod between the two crank pins, laid along x.
std::shared_ptr<eng::Mesh> CouplingRodMesh() {
    static const std::shared_ptr<eng::Mesh> mesh = [] {
        auto box = Kit::UnitBox();
        auto boss = Kit::UnitCylinder(10);
        // The length comes from the axle positions, so moving an axle changes the rod with it. The
        // bar runs 0.125 past each pin, enough to cover a boss of radius 0.11.
        const float span = LeadModelBuilder::kFrontAxle - LeadModelBuilder::kRearAxle;
        std::vector<eng::MeshBuilder::MergePart> parts;
        parts.push_back(
            {box.get(), glm::scale(eng::Matrix4(1.0f), Vector3(span + 0.25f, 0.13f, 0.07f)), P::Silver, -1});
        for (const float x : {-span * 0.5f, span * 0.5f}) {
            parts.push_back({boss.get(),
                             glm::scale(glm::translate(eng::Matrix4(1.0f), Vector3(x, 0, 0)) *
                                            glm::mat4_cast(eng::Euler(Vector3(90, 0, 0))),
                                        Vector3(0.11f, 0.12f, 0.11f)),
                             P::Grey, -1});
        }
        return eng::MeshBuilder::Merge(parts, "CouplingRod");
    }();
    return mesh;
}

// Crosshead with the piston rod that runs forward into the cylinder.
std::shared_ptr<eng::Mesh> CrossheadMesh() {
    static const std::shared_ptr<eng::Mesh> mesh = [] {
        auto box = Kit::UnitBox();
        auto rod = Kit::UnitCylinder(8);
        std::vector<eng::MeshBuilder::MergePart> parts;
        parts.push_back(
            {box.get(), glm::scale(eng::Matrix4(1.0f), Vector3(0.3f, 0.22f, 0.12f)), P::Grey, -1});
        // The piston rod runs from the crosshead's centre 1.1 forward, from 1.38 to 2.48 on the
        // model, and so ends inside the cylinder that spans 1.9 to 2.9. A travel of one crank
        // radius, 0.3, to either side keeps the tip between 2.18 and 2.78, still inside.
        parts.push_back({rod.get(),
                         glm::scale(glm::translate(eng::Matrix4(1.0f), Vector3(0.55f, 0, 0)) *
                                        glm::mat4_cast(eng::Euler(Vector3(0, 0, 90))),
                                    Vector3(0.05f, 1.1f, 0.05f)),
                         P::Silver, -1});
        return eng::MeshBuilder::Merge(parts, "Crosshead");
    }();
    return mesh;
}

// Adds the moving parts as separate named nodes: four wheels, and three rod parts a side, with L
// on +z and R on -z. The rods are posed for the crank at its lowest point, so they fit one another
// before the controller first moves them.
void SteamRunningGear(Kit& kit) {
    const float crankY =
        LeadModelBuilder::kAxleHeight - kCrank;  // rods rest at the bottom of the crank circle
    struct Wheel {
        const char* name;
        float x, side;
    };
    const Wheel wheels[] = {{"wheelL1", LeadModelBuilder::kFrontAxle, 1},
                            {"wheelL2", LeadModelBuilder::kRearAxle, 1},
                            {"wheelR1", LeadModelBuilder::kFrontAxle, -1},
                            {"wheelR2", LeadModelBuilder::kRearAxle, -1}};
    for (const Wheel& w : wheels) {
        eng::GameObject* wheel = kit.MeshNode(
            w.name, Vector3(w.x, LeadModelBuilder::kAxleHeight, w.side * kWheelZ), SteamWheelMesh());
        // Right wheels stand flipped so that their z, the axle they turn about, points outwards.
        if (w.side < 0) wheel->transform()->SetLocalEulerAngles(Vector3(180, 0, 0));
    }
    for (const float side : {1.0f, -1.0f}) {
        const char* names[] = {side > 0 ? "lodL1" : "lodR1", side > 0 ? "lodL2" : "lodR2",
                               side > 0 ? "lodL3" : "lodR3"};
        eng::GameObject* mainRod =
            kit.MeshNode(names[0], Vector3(LeadModelBuilder::kRearAxle, crankY, side * kRodZ), MainRodMesh());
        // 353 + 9 sin is 353 - 9 = 344 at its lowest, a slope of 16 degrees. The heights agree: by
        // the mean slope of 7 degrees the crosshead is about 0.23 above the axle, the pin is 0.3
        // below it, 0.53 together, and 1.9 times sin 16 degrees is about 0.52.
        mainRod->transform()->SetLocalEulerAngles(
            Vector3(344, 90, 90));  // the angle at the bottom of the stroke
        // Sits midway between the axles because its mesh is centred on x = 0, which puts the
        // bosses on the two crank pins.
        kit.MeshNode(names[1],
                     Vector3((LeadModelBuilder::kFrontAxle + LeadModelBuilder::kRearAxle) * 0.5f, crankY,
                             side * kCouplingZ),
                     CouplingRodMesh());
        kit.MeshNode(names[2], Vector3(kCrossheadX, kCrossheadY, side * kRodZ), CrossheadMesh());
    }
}

// Places the parts that do not move, working out positions from the style. For model 1 the
// boiler's axis is at 2.38, the smokebox starts at 2.15, the cab runs from -2.9 to -0.9 and the
// barrel between them is 3.05 long. The styles change lengths and heights through these values, so
// a part fixed to the boiler or the cab should be placed from them and not from a plain number.
void SteamBody(Kit& kit, const SteamStyle& s) {
    const float r = s.boilerRadius;
    // The boiler sinks 0.02 into the running board, which hides the seam under the round barrel.
    const float boilerY = kBoard + r - 0.02f;
    const float smokeboxBack = s.boilerFront - 0.75f;
    const float cabRear = -2.9f;
    const float cabMid = (s.cabFront + cabRear) * 0.5f;
    const float cabLength = s.cabFront - cabRear;

    // Frame, running board and buffer beams.
    kit.Box(L::Trim, Vector3(0, 1.1f, 0), Vector3(5.8f, 0.7f, 1.4f), P::Iron);
    kit.Box(L::Trim, Vector3(0, kBoard - 0.05f, 0), Vector3(5.9f, 0.1f, 2.8f), P::Iron);
    kit.BoxPair(L::Body, Vector3(0, kBoard - 0.2f, 1.37f), Vector3(5.9f, 0.22f, 0.06f), P::Shade(s.valance));
    kit.Box(L::Trim, Vector3(3.03f, 1.2f, 0), Vector3(0.17f, 0.7f, 2.8f), s.beam);
    kit.Box(L::Trim, Vector3(-2.98f, 1.2f, 0), Vector3(0.17f, 0.7f, 2.8f), s.beam);
    kit.Buffers(3.1f, 1);
    kit.Buffers(-3.06f, -1);
    kit.Coupler(-3.06f, -1, 0.95f);
    // A cow-catcher takes the place of the front coupler; the rear coupler is there in either
    // case. Its three ribs use the wedge's outline grown by up to 0.02, so they stand out from its
    // face.
    if (s.cowCatcher) {
        kit.PrismZ(L::Trim, {{3.1f, 1.0f}, {3.1f, 0.34f}, {3.75f, 0.34f}}, -1.05f, 1.05f, s.beam);
        for (const float z : {-0.6f, 0.0f, 0.6f}) {
            kit.PrismZ(L::Trim, {{3.1f, 1.02f}, {3.1f, 0.33f}, {3.77f, 0.33f}}, z - 0.05f, z + 0.05f,
                       P::Iron);
        }
    } else {
        kit.Coupler(3.11f, 1, 0.95f);
    }

    // Cylinders with their slide bars.
    for (const float side : {1.0f, -1.0f}) {
        kit.CylinderX(L::Trim, Vector3(2.4f, kCrossheadY, side * kRodZ), 0.32f, 1.0f, P::Iron, 14);
        for (const float x : {1.89f, 2.91f}) {
            kit.CylinderX(L::Trim, Vector3(x, kCrossheadY, side * kRodZ), 0.34f, 0.05f, P::Silver, 14);
        }
        // The bars leave a gap for the crosshead: their inner faces are 0.125 from the centre
        // line, and the block is 0.22 high and reaches 0.11. They run from 1.0 to 1.9, ending at
        // the cylinder.
        for (const float dy : {0.15f, -0.15f}) {
            kit.Box(L::Trim, Vector3(1.45f, kCrossheadY + dy, side * kRodZ), Vector3(0.9f, 0.05f, 0.05f),
                    P::Silver);
        }
    }
    if (s.ponyWheels) kit.Wheelset(2.45f, 0.34f, true);
    if (s.trailingWheels) kit.Wheelset(-2.25f, 0.4f, true);

    // Boiler, smokebox and the bands round the barrel.
    const float barrel = smokeboxBack - s.cabFront;
    // Lengthened by 0.02, so the ends reach 0.01 into the cab and the smokebox instead of only
    // touching them.
    kit.CylinderX(L::Body, Vector3(s.cabFront + barrel * 0.5f, boilerY, 0), r, barrel + 0.02f, P::White, 20);
    kit.Box(L::Trim, Vector3(smokeboxBack + 0.375f, (kBoard + boilerY) * 0.5f, 0),
            Vector3(0.75f, boilerY - kBoard, 1.3f), P::Iron);
    // The rounded shell replaces the smokebox door and its fittings. The ellipsoid is centred at
    // 2.55 for this model and reaches 0.95 forward, so the nose ends at 3.5, past the buffer beam
    // at about 3.1.
    if (s.streamNose) {
        kit.CylinderX(L::Body, Vector3(smokeboxBack + 0.2f, boilerY, 0), r + 0.04f, 0.4f, P::White, 20);
        kit.Ellipsoid(L::Body, Vector3(smokeboxBack + 0.4f, boilerY, 0), Vector3(0.95f, r + 0.04f, r + 0.04f),
                      P::White, 20, 10);
        kit.CylinderX(L::Trim, Vector3(smokeboxBack + 0.4f, boilerY, 0), r + 0.06f, 0.08f, P::Silver, 20);
        kit.Ellipsoid(L::Trim, Vector3(smokeboxBack + 1.3f, boilerY - 0.05f, 0), Vector3(0.08f, 0.22f, 0.45f),
                      P::Silver, 12, 6);
        kit.Ellipsoid(L::Glow, Vector3(smokeboxBack + 1.2f, boilerY + 0.42f, 0), Vector3(0.12f, 0.12f, 0.12f),
                      P::Lamp, 10, 6);
        kit.NumberPlate(Vector3(smokeboxBack + 1.36f, boilerY - 0.05f, 0));
    } else {
        kit.CylinderX(L::Trim, Vector3(smokeboxBack + 0.375f, boilerY, 0), r + 0.04f, 0.75f, P::Iron, 20);
        kit.CylinderX(L::Trim, Vector3(s.boilerFront + 0.02f, boilerY, 0), r * 0.82f, 0.06f, P::DarkGrey, 20);
        kit.Box(L::Trim, Vector3(s.boilerFront + 0.06f, boilerY, 0), Vector3(0.04f, 0.06f, r * 1.1f),
                P::Silver);
        kit.NumberPlate(Vector3(s.boilerFront + 0.07f, boilerY - r * 0.35f, 0));
    }
    // One band near each end of the barrel and one in the middle, for model 1 at -0.75, 0.625 and
    // 2.1. They stand 0.015 proud of the barrel, less than the smokebox with its 0.04.
    for (const float x : {s.cabFront + 0.15f, s.cabFront + barrel * 0.5f, smokeboxBack - 0.05f}) {
        kit.CylinderX(L::Trim, Vector3(x, boilerY, 0), r + 0.015f, 0.07f, s.bands, 20);
    }

    // Chimney, with the node the smoke follows at its top.
    const float chimneyX = s.boilerFront - (s.bigLamp ? 0.5f : 0.38f) - (s.streamNose ? 0.15f : 0.0f);
    // The foot is placed inside the barrel, at 0.8 of its radius, because the round top falls away
    // to both sides and would leave a gap under a foot set at the crown.
    const float chimneyBase = boilerY + r * 0.8f;
    float chimneyTop = chimneyBase;
    // chimneyTop has to match the upper edge of the shapes in its case, as the smoke node is
    // placed from it. For the default the cap is centred at 0.8 and 0.12 high, so it ends at 0.86.
    switch (s.chimney) {
        case 1:
            kit.Frustum(L::Trim, Vector3(chimneyX, chimneyBase, 0), 0.18f, 0.48f, 0.8f, P::Iron, 14);
            kit.CylinderY(L::Trim, Vector3(chimneyX, chimneyBase + 0.83f, 0), 0.5f, 0.1f, P::Iron, 14);
            chimneyTop = chimneyBase + 0.88f;
            break;
        case 2:
            kit.CylinderY(L::Trim, Vector3(chimneyX, chimneyBase + 0.52f, 0), 0.17f, 1.05f, P::Iron, 12);
            kit.Frustum(L::Trim, Vector3(chimneyX, chimneyBase + 1.0f, 0), 0.17f, 0.27f, 0.16f, P::Iron, 12);
            chimneyTop = chimneyBase + 1.16f;
            break;
        case 3:
            kit.CylinderY(L::Trim, Vector3(chimneyX, chimneyBase + 0.22f, 0), 0.26f, 0.45f, P::Iron, 14);
            kit.CylinderY(L::Trim, Vector3(chimneyX, chimneyBase + 0.43f, 0), 0.3f, 0.06f, s.bands, 14);
            chimneyTop = chimneyBase + 0.46f;
            break;
        default:
            kit.CylinderY(L::Trim, Vector3(chimneyX, chimneyBase + 0.38f, 0), 0.21f, 0.76f, P::Iron, 14);
            kit.CylinderY(L::Trim, Vector3(chimneyX, chimneyBase + 0.8f, 0), 0.28f, 0.12f, P::Copper, 14);
            chimneyTop = chimneyBase + 0.86f;
            break;
    }
    eng::GameObject* chimney = kit.Node("Chimney", Vector3(chimneyX, chimneyBase, 0));
    // The smoke node is a child of Chimney, so its height is relative to the foot: 0.86 + 0.05 =
    // 0.91 for the default chimney. The name comes from TrainParticleControl's own constant, so
    // the two cannot drift apart.
    kit.Node(TrainParticleControl::kSmokeNodeName, Vector3(0, chimneyTop - chimneyBase + 0.05f, 0),
             chimney->transform());

    // Domes, bell and lamp on the boiler.
    const float midX = s.cabFront + barrel * 0.5f;
    if (s.dome) {
        // A brass dome keeps its own gold in the trim layer; a plain one is white in the body
        // layer, where the train's colour applies.
        const Vector4 colour = s.goldDome ? P::Gold : P::White;
        const L layer = s.goldDome ? L::Trim : L::Body;
        kit.CylinderY(layer, Vector3(midX, boilerY + r * 0.85f + 0.12f, 0), 0.3f, 0.34f, colour, 14);
        kit.Ellipsoid(layer, Vector3(midX, boilerY + r * 0.85f + 0.29f, 0), Vector3(0.3f, 0.2f, 0.3f), colour,
                      14, 6);
    }
    if (s.sandDome) {
        const float x = midX - 0.85f;
        kit.CylinderY(L::Body, Vector3(x, boilerY + r * 0.85f + 0.08f, 0), 0.24f, 0.26f, P::White, 12);
        kit.Ellipsoid(L::Body, Vector3(x, boilerY + r * 0.85f + 0.21f, 0), Vector3(0.24f, 0.15f, 0.24f),
                      P::White, 12, 6);
    }
    if (s.bell) {
        kit.CylinderY(L::Trim, Vector3(midX + 0.75f, boilerY + r + 0.05f, 0), 0.05f, 0.2f, P::Iron, 6);
        kit.Ellipsoid(L::Trim, Vector3(midX + 0.75f, boilerY + r + 0.2f, 0), Vector3(0.16f, 0.2f, 0.16f),
                      P::Gold, 10, 6);
    }
    // One source of light at the front per engine: the big box lamp, the one in the streamliner's
    // nose, or else a small one above the front beam.
    if (s.bigLamp) {
        const Vector3 at(s.boilerFront - 0.08f, boilerY + r + 0.12f, 0);
        kit.Box(L::Trim, at, Vector3(0.4f, 0.42f, 0.4f), P::Iron);
        kit.Box(L::Trim, at + Vector3(0, 0.26f, 0), Vector3(0.3f, 0.1f, 0.3f), P::Gold);
        kit.CylinderX(L::Glow, at + Vector3(0.2f, 0, 0), 0.15f, 0.04f, P::Lamp, 12);
    } else if (!s.streamNose) {
        kit.Box(L::Trim, Vector3(3.02f, kBoard + 0.15f, 0), Vector3(0.14f, 0.26f, 0.26f), P::Iron);
        kit.CylinderX(L::Glow, Vector3(3.1f, kBoard + 0.15f, 0), 0.09f, 0.03f, P::Lamp, 10);
    }
    if (s.deflectors) {
        const std::vector<Vector2> plate = {{smokeboxBack - 0.35f, kBoard},
                                            {s.boilerFront + 0.02f, kBoard},
                                            {s.boilerFront + 0.02f, boilerY + 0.3f},
                                            {smokeboxBack + 0.2f, boilerY + r * 0.75f},
                                            {smokeboxBack - 0.35f, boilerY + r * 0.75f}};
        kit.PrismZ(L::Trim, plate, r + 0.1f, r + 0.15f, P::Iron);
        kit.PrismZ(L::Trim, plate, -r - 0.15f, -r - 0.1f, P::Iron);
    }
    if (s.sideTanks) {
        const float tankFront = 1.75f;
        const float tankLength = tankFront - s.cabFront;
        // The tanks' inner sides are at 1.06 - 0.28 = 0.78, just inside the boiler's 0.8, so no
        // slit shows where the barrel is widest; the outer sides at 1.34 stay within the running
        // board's 1.4.
        const Vector3 at(s.cabFront + tankLength * 0.5f, kBoard + 0.6f, 1.06f);
        kit.BoxPair(L::Body, at, Vector3(tankLength, 1.2f, 0.56f), P::White);
        kit.BoxPair(L::Trim, at + Vector3(0, 0.62f, 0), Vector3(tankLength + 0.04f, 0.05f, 0.6f), P::Iron);
        kit.BoxPair(L::Trim, at + Vector3(0, 0.1f, 0.285f), Vector3(tankLength - 0.4f, 0.05f, 0.02f),
                    s.bands);
        kit.BoxPair(L::Trim, at + Vector3(tankLength * 0.3f, 0.64f, 0), Vector3(0.3f, 0.06f, 0.3f), P::Gold);
    }
    if (s.streamNose) {
        for (const float y : {kBoard - 0.16f, kBoard - 0.26f}) {
            kit.BoxPair(L::Trim, Vector3(0, y, 1.405f), Vector3(5.9f, 0.035f, 0.02f), P::Silver);
        }
        kit.BoxPair(L::Trim, Vector3(cabMid, 2.3f, 1.315f), Vector3(cabLength, 0.06f, 0.02f), P::Silver);
    }

    // Cab: walls, windows, roof and whistle.
    const bool open = s.roof == 2;
    // The open cab's walls stop at 2.55 and leave the posts to carry the roof; a closed cab's go
    // up to cabTop. For model 5 the posts are 3.55 - 2.55 = 1.0 tall.
    const float wallTop = open ? 2.55f : s.cabTop;
    kit.Box(L::Body, Vector3(cabMid, (kBoard + wallTop) * 0.5f, 0),
            Vector3(cabLength, wallTop - kBoard, 2.6f), P::White);
    if (open) {
        // Front plate round the boiler and corner posts under the roof.
        kit.Box(L::Body, Vector3(s.cabFront - 0.05f, (wallTop + s.cabTop) * 0.5f, 0),
                Vector3(0.1f, s.cabTop - wallTop, 2.6f), P::White);
        for (const float z : {1.22f, -1.22f}) {
            kit.Box(L::Body, Vector3(cabRear + 0.08f, (wallTop + s.cabTop) * 0.5f, z),
                    Vector3(0.14f, s.cabTop - wallTop, 0.14f), P::White);
        }
        kit.BoxPair(L::Trim, Vector3(s.cabFront - 0.11f, s.cabTop - 0.45f, 0.85f),
                    Vector3(0.03f, 0.38f, 0.38f), P::Glass);
        kit.Box(L::Trim, Vector3(cabMid + 0.2f, kBoard + 0.4f, 0), Vector3(cabLength - 0.6f, 0.5f, 2.2f),
                P::DarkWood);
    } else {
        kit.BoxPair(L::Trim, Vector3(cabMid - 0.05f, s.cabTop - 0.6f, 1.31f),
                    Vector3(cabLength * 0.5f, 0.6f, 0.03f), P::Glass);
        kit.BoxPair(L::Trim, Vector3(s.cabFront + 0.015f, s.cabTop - 0.5f, 0.95f),
                    Vector3(0.03f, 0.42f, 0.36f), P::Glass);
        kit.BoxPair(L::Trim, Vector3(cabRear - 0.015f, s.cabTop - 0.5f, 0.7f), Vector3(0.03f, 0.42f, 0.5f),
                    P::Glass);
        kit.BoxPair(L::Trim, Vector3(cabMid, kBoard + 0.75f, 1.31f), Vector3(cabLength - 0.2f, 0.06f, 0.02f),
                    s.bands);
    }
    const float roofFront = s.cabFront + 0.15f;
    const float roofRear = cabRear - 0.12f;
    if (s.roof == 0) {
        kit.Box(L::Trim, Vector3((roofFront + roofRear) * 0.5f, s.cabTop + 0.07f, 0),
                Vector3(roofFront - roofRear, 0.14f, 2.9f), P::Iron);
    } else {
        kit.SectionLoft(L::Trim,
                        {{roofRear, s.cabTop - 0.05f, s.cabTop + 0.32f, 1.45f},
                         {roofFront, s.cabTop - 0.05f, s.cabTop + 0.32f, 1.45f}},
                        Kit::ArchProfile(0.8f, 8), P::Iron);
    }
    // The whistle is placed from this height. On the flat roof it is the slab's upper face, and
    // the whistle's foot goes 0.01 into it.
    const float roofPeak = s.cabTop + (s.roof == 0 ? 0.14f : 0.3f);
    kit.CylinderY(L::Trim, Vector3(s.cabFront - 0.25f, roofPeak + 0.14f, 0.45f), 0.06f, 0.3f, P::Gold, 8);
    kit.Box(L::Glow, Vector3(-3.08f, 1.75f, 0.85f), Vector3(0.04f, 0.14f, 0.14f),
            Vector4(1.0f, 0.25f, 0.2f, 1));

    kit.ExhaustPoints(Vector3(-3.15f, 0.6f, 0.8f), Vector3(-3.15f, 0.6f, -0.8f));
}

// ---- freight engines -----------------------------------------------------------

constexpr float kDeck = 1.35f;
// Bogie wheel radius; the axles are set this far above the rail top, so the wheels still rest on
// the rails if it changes.
constexpr float kFreightWheel = 0.44f;

// Underframe, side stripe, end beams and two bogies whose four wheelsets turn. The
// controller turns wheels named L by -s and R by +s; the rear bogie's wheelsets carry
// the R names and stand flipped, so all four roll the same way.
void FreightChassis(Kit& kit, float halfLength, float bogieX, const Vector4& stripe) {
    // Its upper face is the deck: 1.17 + 0.18 = 1.35, the kDeck from which hoods and cabs are
    // built up.
    kit.Box(L::Trim, Vector3(0, 1.17f, 0), Vector3(2 * halfLength, 0.36f, 2.7f), P::Iron);
    kit.BoxPair(L::Trim, Vector3(0, 1.17f, 1.355f), Vector3(2 * halfLength - 0.1f, 0.14f, 0.02f), stripe);
    for (const float end : {1.0f, -1.0f}) {
        const float x = end * halfLength;
        kit.Box(L::Trim, Vector3(x, 1.05f, 0), Vector3(0.16f, 0.5f, 2.7f), P::DarkGrey);
        kit.Coupler(x, end, 1.0f);
        kit.BoxPair(L::Trim, Vector3(x - end * 0.2f, 0.85f, 1.2f), Vector3(0.35f, 0.05f, 0.25f), P::Silver);
        kit.BogieFrame(end * bogieX, kFreightWheel);
    }
    struct Axle {
        const char* name;
        float x;
        bool flipped;
    };
    // The front bogie's pair lies 0.6 either side of bogieX and the rear pair 0.6 either side of
    // -bogieX. With 2.0 that gives 2.6, 1.4, -1.4 and -2.6.
    const Axle axles[] = {{"wheelL1", bogieX + 0.6f, false},
                          {"wheelL2", bogieX - 0.6f, false},
                          {"wheelR1", -bogieX + 0.6f, true},
                          {"wheelR2", -bogieX - 0.6f, true}};
    for (const Axle& a : axles) {
        // One node holds a whole wheelset on the centre line, so four nodes are enough for the two
        // bogies.
        eng::GameObject* node = kit.MeshNode(a.name, Vector3(a.x, Kit::kRailTop + kFreightWheel, 0),
                                             Kit::WheelsetMesh(kFreightWheel, false));
        if (a.flipped) node->transform()->SetLocalEulerAngles(Vector3(180, 0, 0));
    }
}

// A hood with rounded top edges from x0 to x1.
void Hood(Kit& kit, float x0, float x1, float top, float halfWidth, float corner = 0.3f) {
    kit.SectionLoft(L::Body, {{x0, kDeck, top, halfWidth}, {x1, kDeck, top, halfWidth}},
                    Kit::RoundedProfile(corner, 3), P::White);
}

// A full-width cab from x0 to x1 with windows on every side and a roof.
void Cab(Kit& kit, float x0, float x1, float top, bool frontWindows = true, bool rearWindows = true) {
    const float mid = (x0 + x1) * 0.5f, length = x1 - x0;
    kit.Box(L::Body, Vector3(mid, (kDeck + top) * 0.5f, 0), Vector3(length, top - kDeck, 2.6f), P::White);
    // The roof reaches 0.08 past both ends and starts 0.02 below the top of the walls, so no gap
    // opens between them.
    kit.SectionLoft(
        L::Trim, {{x0 - 0.08f, top - 0.02f, top + 0.2f, 1.36f}, {x1 + 0.08f, top - 0.02f, top + 0.2f, 1.36f}},
        Kit::RoundedProfile(0.6f, 3), P::DarkGrey);
    kit.BoxPair(L::Trim, Vector3(mid, top - 0.48f, 1.31f), Vector3(length - 0.35f, 0.5f, 0.03f),
                P::DarkGlass);
    // Models 9 and 11 switch these off, because a nose piece stands against the cab's front there
    // and brings its own windscreen.
    if (frontWindows)
        kit.BoxPair(L::Trim, Vector3(x1 + 0.015f, top - 0.45f, 0.62f), Vector3(0.03f, 0.5f, 0.85f),
                    P::DarkGlass);
    if (rearWindows)
        kit.BoxPair(L::Trim, Vector3(x0 - 0.015f, top - 0.45f, 0.62f), Vector3(0.03f, 0.5f, 0.85f),
                    P::DarkGlass);
    kit.CylinderX(L::Trim, Vector3(mid, top + 0.28f, 0.5f), 0.06f, 0.5f, P::Silver, 8);
}

// Fits rails, louvres and a fan to a hood, and so must get the same x range, top and half width as
// the Hood call it follows. The hood must be at least 0.1 long, because the clamp below needs a
// lower limit that is not above its upper one.
void HoodDetails(Kit& kit, float x0, float x1, float top, float halfWidth) {
    const float mid = (x0 + x1) * 0.5f, length = x1 - x0;
    kit.BoxPair(L::Trim, Vector3(mid, kDeck + 0.45f, halfWidth + 0.28f), Vector3(length, 0.05f, 0.05f),
                P::Silver);
    for (int i = 0; i <= 3; ++i) {
        const float x = x0 + length * static_cast<float>(i) / 3.0f;
        // The clamp pulls the two end posts in by 0.05. For a hood from -0.6 to 3.0 the posts
        // stand at -0.55, 0.6, 1.8 and 2.95.
        kit.BoxPair(L::Trim, Vector3(std::clamp(x, x0 + 0.05f, x1 - 0.05f), kDeck + 0.22f, halfWidth + 0.28f),
                    Vector3(0.05f, 0.45f, 0.05f), P::Silver);
    }
    // Louvres along the sides and fans on the roof.
    for (int i = 0; i < 3; ++i) {
        const float x = x0 + length * (0.2f + 0.3f * static_cast<float>(i));
        kit.BoxPair(L::Trim, Vector3(x, (kDeck + top) * 0.5f + 0.1f, halfWidth + 0.005f),
                    Vector3(length * 0.18f, 0.55f, 0.02f), P::Iron);
    }
    kit.CylinderY(L::Trim, Vector3(x0 + length * 0.25f, top + 0.01f, 0), 0.36f, 0.05f, P::Iron, 14);
    kit.CylinderY(L::Trim, Vector3(x0 + length * 0.25f, top + 0.03f, 0), 0.12f, 0.05f, P::Grey, 8);
}

// A direction of 1 gives headlamps and -1 red tail lamps, with the discs set 0.01 outwards from
// the face. A spread of 0, as the shunter passes, puts both discs in one place, where they show as
// a single lamp.
void HeadLights(Kit& kit, float x, float y, float spread, float direction = 1) {
    for (const float z : {spread, -spread}) {
        kit.CylinderX(L::Glow, Vector3(x + direction * 0.01f, y, z), 0.11f, 0.04f,
                      direction > 0 ? P::Lamp : Vector4(1, 0.25f, 0.2f, 1), 10);
    }
}

void Stack(Kit& kit, float x, float top, float z = 0) {
    kit.CylinderY(L::Trim, Vector3(x, top + 0.12f, z), 0.11f, 0.3f, P::Iron, 8);
}

// The cases lay the chassis first and then build upwards from the deck. Blocks that meet share the
// same x or overlap slightly: in model 7 the cab ends at -0.6, where the long hood begins. A
// number other than 7 to 11 gives the shunter.
void BuildFreightBody(Kit& kit, int number) {
    switch (number) {
        case 7: {  // road switcher: long hood ahead of the cab, short hood behind
            FreightChassis(kit, 3.2f, 2.0f, P::Gold);
            Hood(kit, -0.6f, 3.0f, 2.95f, 0.95f);
            HoodDetails(kit, -0.6f, 3.0f, 2.95f, 0.95f);
            Stack(kit, 1.5f, 2.95f);
            Cab(kit, -2.15f, -0.6f, 3.45f);
            Hood(kit, -3.0f, -2.15f, 2.7f, 0.95f);
            kit.Box(L::Trim, Vector3(3.005f, 2.0f, 0), Vector3(0.02f, 0.18f, 1.8f), P::Gold);
            HeadLights(kit, 3.0f, 2.6f, 0.35f);
            HeadLights(kit, -3.0f, 2.4f, 0.35f, -1);
            kit.NumberPlate(Vector3(3.02f, 2.3f, 0));
            break;
        }
        case 8: {  // centre cab between two low hoods
            FreightChassis(kit, 3.2f, 2.0f, P::White);
            Hood(kit, 1.0f, 3.0f, 2.65f, 1.0f);
            Hood(kit, -3.0f, -1.0f, 2.65f, 1.0f);
            HoodDetails(kit, 1.0f, 3.0f, 2.65f, 1.0f);
            HoodDetails(kit, -3.0f, -1.0f, 2.65f, 1.0f);
            Cab(kit, -1.0f, 1.0f, 3.4f);
            kit.BoxPair(L::Trim, Vector3(0, 2.3f, 1.31f), Vector3(2.0f, 0.12f, 0.02f), P::Cream);
            Stack(kit, 2.2f, 2.65f);
            Stack(kit, -2.2f, 2.65f);
            HeadLights(kit, 3.0f, 2.3f, 0.4f);
            HeadLights(kit, -3.0f, 2.3f, 0.4f, -1);
            kit.NumberPlate(Vector3(3.02f, 2.0f, 0));
            break;
        }
        case 9: {  // cab forward with a sloping nose
            FreightChassis(kit, 3.2f, 2.0f, P::White);
            Cab(kit, 1.4f, 2.7f, 3.5f, false);
            // The nose starts at 2.69, 0.01 inside the cab's front at 2.7, and slopes from 2.95
            // down to 2.25. The lamps at 2.08 therefore sit on its upright front face.
            kit.PrismZ(L::Body, {{2.69f, kDeck}, {3.3f, kDeck}, {3.3f, 2.25f}, {2.69f, 2.95f}}, -1.3f, 1.3f,
                       P::White);
            kit.PrismZ(L::Trim, {{2.72f, 2.95f}, {2.95f, 2.95f}, {2.72f, 3.35f}}, -1.25f, 1.25f,
                       P::DarkGlass);
            kit.Box(L::Trim, Vector3(3.305f, 1.85f, 0), Vector3(0.02f, 0.22f, 2.6f), P::White);
            HeadLights(kit, 3.3f, 2.08f, 0.85f);
            Hood(kit, -3.0f, 1.4f, 3.0f, 1.0f, 0.25f);
            HoodDetails(kit, -3.0f, 1.4f, 3.0f, 1.0f);
            Stack(kit, -0.2f, 3.0f);
            Stack(kit, 0.3f, 3.0f);
            HeadLights(kit, -3.0f, 2.6f, 0.35f, -1);
            kit.NumberPlate(Vector3(3.32f, 1.6f, 0));
            break;
        }
        case 10: {  // electric box with a pantograph
            FreightChassis(kit, 3.2f, 2.0f, P::Silver);
            kit.SectionLoft(L::Body, {{-3.05f, kDeck, 3.25f, 1.3f}, {3.05f, kDeck, 3.25f, 1.3f}},
                            Kit::RoundedProfile(0.18f, 3), P::White);
            // Both ends are alike except for the lamps: passing end as the direction gives the
            // front its headlamps and the rear its red ones.
            for (const float end : {1.0f, -1.0f}) {
                kit.Box(L::Trim, Vector3(end * 3.055f, 2.75f, 0), Vector3(0.02f, 0.6f, 2.1f), P::DarkGlass);
                kit.BoxPair(L::Trim, Vector3(end * 2.55f, 2.75f, 1.305f), Vector3(0.6f, 0.5f, 0.02f),
                            P::DarkGlass);
                HeadLights(kit, end * 3.05f, 2.0f, 0.8f, end);
            }
            for (int i = 0; i < 5; ++i) {
                kit.BoxPair(L::Trim, Vector3(-1.6f + 0.8f * static_cast<float>(i), 2.6f, 1.305f),
                            Vector3(0.5f, 0.7f, 0.02f), P::Iron);
            }
            kit.BoxPair(L::Trim, Vector3(0, 1.72f, 1.305f), Vector3(6.0f, 0.16f, 0.02f), P::Cream);
            // Pantograph: insulators, a folded frame and the contact bar.
            for (const float x : {-0.5f, 0.5f}) {
                // The insulators run from 3.24, just under the roof at 3.25, up to 3.42, and the
                // base frame begins at 3.415, so the parts touch without a gap.
                kit.CylinderY(L::Trim, Vector3(x, 3.33f, 0.5f), 0.07f, 0.18f, P::Cream, 8);
                kit.CylinderY(L::Trim, Vector3(x, 3.33f, -0.5f), 0.07f, 0.18f, P::Cream, 8);
            }
            kit.Box(L::Trim, Vector3(0, 3.44f, 0), Vector3(1.2f, 0.05f, 1.1f), P::DarkGrey);
            kit.BoxPair(L::Trim, Vector3(-0.25f, 3.68f, 0.45f),
                        Vector3(0.06f, 0.06f, 0.06f) + Vector3(0.6f, 0, 0), P::Silver, Vector3(0, 0, 40));
            kit.BoxPair(L::Trim, Vector3(0.2f, 3.7f, 0.45f), Vector3(0.6f, 0.05f, 0.05f), P::Silver,
                        Vector3(0, 0, -40));
            kit.Box(L::Trim, Vector3(0.42f, 3.9f, 0), Vector3(0.08f, 0.06f, 1.4f), P::Silver);
            kit.Box(L::Trim, Vector3(-1.8f, 3.32f, 0), Vector3(1.0f, 0.14f, 0.8f), P::Grey);
            kit.Box(L::Trim, Vector3(1.8f, 3.32f, 0), Vector3(0.8f, 0.14f, 0.6f), P::Grey);
            kit.NumberPlate(Vector3(3.07f, 2.2f, 0));
            break;
        }
        case 11: {  // heavy hauler: tall hood with radiator fins, cab and short nose
            FreightChassis(kit, 3.2f, 2.0f, P::Gold);
            Hood(kit, -3.05f, 1.2f, 3.05f, 1.05f, 0.22f);
            HoodDetails(kit, -3.05f, 1.2f, 3.05f, 1.05f);
            for (int i = 0; i < 6; ++i) {
                kit.Box(L::Trim, Vector3(-2.8f + 0.22f * static_cast<float>(i), 3.09f, 0),
                        Vector3(0.08f, 0.1f, 1.8f), P::DarkGrey);
            }
            Stack(kit, -0.3f, 3.05f, 0.25f);
            Stack(kit, -0.3f, 3.05f, -0.25f);
            kit.BoxPair(L::Trim, Vector3(-0.9f, 2.15f, 1.058f), Vector3(4.2f, 0.14f, 0.02f), P::White);
            Cab(kit, 1.2f, 2.6f, 3.5f, false);
            kit.SectionLoft(L::Body, {{2.59f, kDeck, 2.6f, 1.2f}, {3.2f, kDeck, 2.45f, 1.1f}},
                            Kit::RoundedProfile(0.35f, 3), P::White);
            kit.PrismZ(L::Trim, {{2.61f, 2.6f}, {2.9f, 2.6f}, {2.61f, 3.3f}}, -1.15f, 1.15f, P::DarkGlass);
            kit.BoxPair(L::Trim, Vector3(1.9f, 2.15f, 1.31f), Vector3(1.4f, 0.14f, 0.02f), P::White);
            HeadLights(kit, 3.2f, 2.15f, 0.55f);
            kit.NumberPlate(Vector3(3.22f, 1.8f, 0));
            break;
        }
        default: {  // 12, small shunter with a rounded hood and hazard stripes
            FreightChassis(kit, 2.7f, 1.55f, P::Gold);
            kit.SectionLoft(L::Body, {{-0.6f, kDeck, 2.8f, 0.9f}, {2.5f, kDeck, 2.8f, 0.9f}},
                            Kit::ArchProfile(0.35f, 8), P::White);
            kit.CylinderY(L::Trim, Vector3(1.6f, 2.95f, 0), 0.1f, 0.35f, P::Iron, 8);
            kit.CylinderY(L::Trim, Vector3(2.2f, 2.85f, 0), 0.12f, 0.12f, P::Gold, 8);
            HeadLights(kit, 2.5f, 2.35f, 0.0f);
            kit.BoxPair(L::Trim, Vector3(1.0f, 2.0f, 0.905f), Vector3(1.6f, 0.5f, 0.02f), P::Iron);
            kit.SectionLoft(L::Body, {{-2.55f, kDeck, 3.4f, 1.25f}, {-0.6f, kDeck, 3.4f, 1.25f}},
                            Kit::ArchProfile(0.2f, 8), P::White);
            kit.BoxPair(L::Trim, Vector3(-1.55f, 2.85f, 1.255f), Vector3(1.2f, 0.55f, 0.03f), P::DarkGlass);
            kit.BoxPair(L::Trim, Vector3(-0.585f, 2.95f, 0.65f), Vector3(0.03f, 0.45f, 0.5f), P::DarkGlass);
            kit.BoxPair(L::Trim, Vector3(-2.565f, 2.95f, 0.65f), Vector3(0.03f, 0.45f, 0.5f), P::DarkGlass);
            for (const float end : {1.0f, -1.0f}) {
                // The end beam's face lies at 2.78, so the gold plate at 2.79 covers it, and the
                // black bars, another 0.01 out, stand on the plate. Multiplying by end keeps that
                // order at the rear.
                const float x = end * 2.79f;
                kit.Box(L::Trim, Vector3(x, 1.05f, 0), Vector3(0.03f, 0.5f, 2.7f), P::Gold);
                for (int i = 0; i < 5; ++i) {
                    kit.Box(L::Trim, Vector3(x + end * 0.01f, 1.05f, -1.08f + 0.54f * static_cast<float>(i)),
                            Vector3(0.02f, 0.1f, 0.34f), P::Black, Vector3(45, 0, 0));
                }
            }
            kit.NumberPlate(Vector3(2.51f, 2.1f, 0));
            break;
        }
    }
    kit.ExhaustPoints(Vector3(-3.0f, 0.7f, 0.7f), Vector3(-3.0f, 0.7f, -0.7f));
}

// ---- futuristic trains ----------------------------------------------------------

void SkirtAndWheels(Kit& kit, float x0, float x1, float bottom, bool wheels) {
    kit.Box(L::Trim, Vector3((x0 + x1) * 0.5f, bottom - 0.1f, 0), Vector3(x1 - x0, 0.3f, 2.3f), P::Iron);
    if (!wheels) return;
    for (const float x : {x0 + 0.6f, x0 + 1.6f, x1 - 1.6f, x1 - 0.6f}) kit.Wheelset(x, 0.36f, false);
}

// The bodies are lofts whose stations list x, lower edge, upper edge and half width. They go from
// tail to nose by rising x, and the nose comes from shrinking the section over the last few. In
// model 13 the half width falls from 1.35 to 0.06 between x = 1.0 and 3.78, which leaves almost no
// flat end.
void BuildFuturisticBody(Kit& kit, int number) {
    const auto profile = [](float corner) { return Kit::RoundedProfile(corner, 4); };
    switch (number) {
        case 13: {  // bullet nose
            kit.SectionLoft(L::Body,
                            {{-3.2f, 0.6f, 3.1f, 1.35f},
                             {1.0f, 0.6f, 3.1f, 1.35f},
                             {2.0f, 0.6f, 2.9f, 1.3f},
                             {2.8f, 0.62f, 2.4f, 1.12f},
                             {3.35f, 0.68f, 1.8f, 0.78f},
                             {3.65f, 0.8f, 1.3f, 0.36f},
                             {3.78f, 0.98f, 1.04f, 0.06f}},
                            profile(0.55f), P::White);
            kit.Ellipsoid(L::Trim, Vector3(2.05f, 2.5f, 0), Vector3(0.9f, 0.46f, 0.8f), P::DarkGlass, 16, 8);
            kit.BoxPair(L::Trim, Vector3(-1.2f, 2.15f, 1.355f), Vector3(3.6f, 0.36f, 0.02f), P::DarkGlass);
            kit.BoxPair(L::Trim, Vector3(-0.6f, 1.55f, 1.355f), Vector3(4.9f, 0.12f, 0.02f), P::White);
            kit.Ellipsoid(L::Glow, Vector3(3.43f, 1.12f, 0.4f), Vector3(0.1f, 0.08f, 0.12f), P::Lamp, 8, 4);
            kit.Ellipsoid(L::Glow, Vector3(3.43f, 1.12f, -0.4f), Vector3(0.1f, 0.08f, 0.12f), P::Lamp, 8, 4);
            kit.SectionLoft(L::Trim, {{-1.6f, 3.05f, 3.3f, 0.25f}, {-0.9f, 3.05f, 3.22f, 0.22f}},
                            profile(0.8f), P::Grey);
            SkirtAndWheels(kit, -3.1f, 2.0f, 0.62f, true);
            kit.NumberPlate(Vector3(3.7f, 1.25f, 0));
            break;
        }
        case 14: {  // maglev: low, wide, glowing guide strips instead of wheels
            kit.SectionLoft(L::Body,
                            {{-3.2f, 0.75f, 2.75f, 1.42f},
                             {0.8f, 0.75f, 2.75f, 1.42f},
                             {2.0f, 0.75f, 2.5f, 1.36f},
                             {3.0f, 0.78f, 1.75f, 1.15f},
                             {3.6f, 0.82f, 1.15f, 0.7f},
                             {3.88f, 0.88f, 0.97f, 0.2f}},
                            profile(0.7f), P::White);
            kit.Ellipsoid(L::Trim, Vector3(2.2f, 2.0f, 0), Vector3(1.05f, 0.42f, 1.0f), P::DarkGlass, 16, 8);
            kit.BoxPair(L::Trim, Vector3(-1.2f, 1.92f, 1.41f), Vector3(3.8f, 0.26f, 0.02f), P::DarkGlass);
            // SkirtAndWheels is not called for this model: the underside is a shaded body box, a
            // glowing strip on either side and a narrower iron block below.
            kit.Box(L::Body, Vector3(-0.2f, 0.6f, 0), Vector3(6.0f, 0.3f, 2.5f), P::Shade(0.55f));
            kit.BoxPair(L::Glow, Vector3(-0.2f, 0.6f, 1.26f), Vector3(6.0f, 0.08f, 0.02f), P::Cyan);
            kit.Box(L::Trim, Vector3(-0.2f, 0.4f, 0), Vector3(5.8f, 0.2f, 1.6f), P::Iron);
            kit.BoxPair(L::Trim, Vector3(-0.4f, 1.35f, 1.412f), Vector3(5.2f, 0.08f, 0.02f), P::White);
            kit.Ellipsoid(L::Glow, Vector3(3.62f, 1.02f, 0.45f), Vector3(0.12f, 0.06f, 0.16f), P::Cyan, 8, 4);
            kit.Ellipsoid(L::Glow, Vector3(3.62f, 1.02f, -0.45f), Vector3(0.12f, 0.06f, 0.16f), P::Cyan, 8,
                          4);
            kit.NumberPlate(Vector3(3.84f, 1.05f, 0));
            break;
        }
        default: {  // 15, pod with a bubble canopy and portholes
            kit.SectionLoft(L::Body,
                            {{-3.1f, 0.8f, 3.3f, 1.3f},
                             {1.2f, 0.8f, 3.3f, 1.3f},
                             {2.3f, 0.86f, 3.05f, 1.2f},
                             {3.0f, 1.0f, 2.6f, 0.95f},
                             {3.35f, 1.25f, 2.05f, 0.5f},
                             {3.47f, 1.55f, 1.72f, 0.12f}},
                            profile(0.85f), P::White);
            kit.Ellipsoid(L::Trim, Vector3(2.1f, 2.6f, 0), Vector3(1.15f, 0.7f, 0.95f), P::Glass, 18, 9);
            for (int i = 0; i < 4; ++i) {
                const float x = -2.4f + 0.9f * static_cast<float>(i);
                // The ring's face is at 1.32 and the glass's at 1.33, so the glass is not hidden
                // behind the ring. The two sides are written out with the sign of z swapped.
                kit.CylinderZ(L::Trim, Vector3(x, 2.25f, 1.29f), 0.27f, 0.06f, P::Silver, 14);
                kit.CylinderZ(L::Trim, Vector3(x, 2.25f, 1.32f), 0.2f, 0.02f, P::DarkGlass, 14);
                kit.CylinderZ(L::Trim, Vector3(x, 2.25f, -1.29f), 0.27f, 0.06f, P::Silver, 14);
                kit.CylinderZ(L::Trim, Vector3(x, 2.25f, -1.32f), 0.2f, 0.02f, P::DarkGlass, 14);
            }
            kit.BoxPair(L::Glow, Vector3(-0.4f, 1.45f, 1.305f), Vector3(5.2f, 0.07f, 0.02f), P::Cyan);
            kit.PrismZ(L::Body, {{-2.9f, 3.2f}, {-1.7f, 3.2f}, {-2.75f, 3.85f}}, -0.06f, 0.06f,
                       P::Shade(0.7f));
            kit.Ellipsoid(L::Glow, Vector3(3.3f, 1.55f, 0), Vector3(0.12f, 0.12f, 0.25f), P::Lamp, 10, 5);
            SkirtAndWheels(kit, -2.9f, 1.9f, 0.82f, true);
            kit.NumberPlate(Vector3(3.46f, 1.9f, 0));
            break;
        }
    }
    kit.ExhaustPoints(Vector3(-3.1f, 0.6f, 0.7f), Vector3(-3.1f, 0.6f, -0.7f));
}

}  // namespace

// The three ranges do not overlap and together cover 1 to 15; any other number, zero and negatives
// included, logs an error and returns null, so callers must be ready for that.
eng::GameObject* LeadModelBuilder::Build(int number) {
    if (number >= 1 && number <= 6) return BuildSteam(number);
    if (number >= 7 && number <= 12) return BuildFreight(number);
    if (number >= 13 && number <= 15) return BuildFuturistic(number);
    eng::Log::Error("LeadModelBuilder: no lead model numbered " + std::to_string(number));
    return nullptr;
}

// The moving nodes are added before the controller goes on the chassis, and Finish comes last,
// when nothing more is to be added to the kit.
eng::GameObject* LeadModelBuilder::BuildSteam(int number) {
    Kit kit(ModelName(number), DefaultColour(number));
    SteamBody(kit, StyleOf(number));
    SteamRunningGear(kit);
    kit.chassis()->AddComponent<locomotiveController>();
    return kit.Finish(ModelName(number));
}

eng::GameObject* LeadModelBuilder::BuildFreight(int number) {
    Kit kit(ModelName(number), DefaultColour(number));
    BuildFreightBody(kit, number);
    kit.chassis()->AddComponent<locomotiveController>();
    return kit.Finish(ModelName(number));
}

// No locomotiveController is added, since this family makes no wheel or rod nodes under the names
// used for the other two.
eng::GameObject* LeadModelBuilder::BuildFuturistic(int number) {
    Kit kit(ModelName(number), DefaultColour(number));
    BuildFuturisticBody(kit, number);
    return kit.Finish(ModelName(number));
}
