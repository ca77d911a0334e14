/*
 * Assembles train models from simple shapes and merges them into a few meshes. Shape calls queue
 * parts in one of three layers, with x forward and z across the train, while node calls create
 * child objects at once. Finish merges the queued layers, attaches them under the root with their
 * materials and returns the root, so it comes last. Merged meshes are cached by key, and unit
 * shapes, wheelsets and materials are shared by all kits, so none of them should be edited for the
 * sake of one train.
 */
#include "src/content/TrainModelKit.h"

#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "src/presentation/TrainParticleControl.h"

namespace {

constexpr float kPi = 3.14159265358979f;

using eng::Matrix4;
using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

// Scale applies first, then rotation, then translation. Sizes are therefore given along the
// shape's own axes, before it is turned.
Matrix4 Pose(const Vector3& centre, const Vector3& eulerDegrees, const Vector3& scale) {
    Matrix4 m = glm::translate(Matrix4(1.0f), centre);
    m = m * glm::mat4_cast(eng::Euler(eulerDegrees));
    return glm::scale(m, scale);
}

// An empty ring yields the origin instead of dividing by zero.
Vector3 Centroid(const std::vector<Vector3>& ring) {
    Vector3 sum(0);
    for (const Vector3& p : ring) sum += p;
    return ring.empty() ? sum : sum / static_cast<float>(ring.size());
}

// Flat-shaded triangles, each wound to face away from a point inside the shape.
struct FlatWriter {
    eng::Mesh& mesh;
    // The cross product gives the triangle's normal. If it points towards the inside point,
    // swapping b and c reverses the winding. With inside at the origin, (0,0,1), (0,1,1), (1,0,1)
    // has normal (0,0,-1), the dot product is -1, and the swap turns it to +z. Triangles with
    // almost no area are dropped, which lets callers collapse a ring to a point.
    void Tri(Vector3 a, Vector3 b, Vector3 c, const Vector3& inside) {
        const Vector3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-9f) return;
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(b, c);
        // Taken before the insert, so it is the index of the first new vertex. Corners are never
        // shared between triangles, which keeps the shading flat.
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
};

using MeshSet = std::array<std::shared_ptr<eng::Mesh>, 3>;
// Built on first use and kept until the program ends. The slots of a set follow the layer order of
// parts_, and a layer without parts has a null slot.
std::map<std::string, MeshSet>& MeshCache() {
    static std::map<std::string, MeshSet> cache;
    return cache;
}

}  // namespace

// These colours are stored in the merge parts, so a cached mesh keeps the ones it was first merged
// with. Changing the colour of a train's part needs a different cache key in the same run.
const Vector4 TrainModelKit::Palette::White{0.97f, 0.97f, 0.96f, 1};
const Vector4 TrainModelKit::Palette::Black{0.12f, 0.12f, 0.14f, 1};
const Vector4 TrainModelKit::Palette::Iron{0.20f, 0.20f, 0.23f, 1};
const Vector4 TrainModelKit::Palette::DarkGrey{0.30f, 0.31f, 0.34f, 1};
const Vector4 TrainModelKit::Palette::Grey{0.52f, 0.53f, 0.56f, 1};
const Vector4 TrainModelKit::Palette::Silver{0.80f, 0.81f, 0.84f, 1};
const Vector4 TrainModelKit::Palette::Gold{0.96f, 0.76f, 0.26f, 1};
const Vector4 TrainModelKit::Palette::Copper{0.83f, 0.50f, 0.27f, 1};
const Vector4 TrainModelKit::Palette::Red{0.82f, 0.17f, 0.15f, 1};
const Vector4 TrainModelKit::Palette::Glass{0.62f, 0.84f, 0.96f, 1};
const Vector4 TrainModelKit::Palette::DarkGlass{0.16f, 0.24f, 0.34f, 1};
const Vector4 TrainModelKit::Palette::Wood{0.66f, 0.45f, 0.26f, 1};
const Vector4 TrainModelKit::Palette::DarkWood{0.45f, 0.29f, 0.16f, 1};
const Vector4 TrainModelKit::Palette::Cream{0.97f, 0.93f, 0.82f, 1};
const Vector4 TrainModelKit::Palette::Coal{0.09f, 0.09f, 0.10f, 1};
const Vector4 TrainModelKit::Palette::Lamp{1.0f, 0.95f, 0.70f, 1};
const Vector4 TrainModelKit::Palette::Cyan{0.45f, 0.95f, 1.0f, 1};
const Vector4 TrainModelKit::Palette::Rust{0.70f, 0.40f, 0.22f, 1};

// The colour index is only stored here; Finish uses it to pick the body material. The chassis must
// exist from the start because Node hangs objects on it by default.
TrainModelKit::TrainModelKit(std::string rootName, int colourIndex) : colourIndex_(colourIndex) {
    root_ = eng::GameObject::Create(std::move(rootName));
    body_ = Turned("Body");
    chassis_ = Turned(kChassisName);
}

eng::GameObject* TrainModelKit::Turned(const std::string& name) {
    // Shapes are laid out with x forward; a quarter turn makes that +z of the root.
    eng::GameObject* child = eng::GameObject::Create(name, root_->transform());
    // The same turn sends the kit's +z side to the root's -x side.
    child->transform()->SetLocalEulerAngles(Vector3(0, -90, 0));
    return child;
}

// The layer's enum value is used directly as an index, so the enum must stay in step with parts_
// and with the name list in Finish.
std::vector<eng::MeshBuilder::MergePart>& TrainModelKit::Parts(Layer layer) {
    return parts_[static_cast<size_t>(layer)];
}

void TrainModelKit::Part(Layer layer, std::shared_ptr<eng::Mesh> mesh, const Matrix4& transform,
                         const Vector4& colour) {
    // The merge part holds only a raw pointer. keep_ takes the owning pointer, so a one-off mesh
    // such as a loft stays alive until Finish has merged it.
    Parts(layer).push_back({mesh.get(), transform, colour, -1});
    keep_.push_back(std::move(mesh));
}

// The unit box has sides of 1, so size is the full extent along each axis, not half of it.
void TrainModelKit::Box(Layer layer, const Vector3& centre, const Vector3& size, const Vector4& colour,
                        const Vector3& eulerDegrees) {
    Part(layer, UnitBox(), Pose(centre, eulerDegrees, size), colour);
}

// Adds the box and its mirror image across the plane z = 0. Mirroring in z reverses turns about x
// and y but leaves a turn about z unchanged, hence the signs. For a part centred at z = 0 use Box,
// or two copies land on the same spot.
void TrainModelKit::BoxPair(Layer layer, const Vector3& centre, const Vector3& size, const Vector4& colour,
                            const Vector3& eulerDegrees) {
    Box(layer, centre, size, colour, eulerDegrees);
    Box(layer, Vector3(centre.x, centre.y, -centre.z), size, colour,
        Vector3(-eulerDegrees.x, -eulerDegrees.y, eulerDegrees.z));
}

// The unit cylinder stands along y, so its length goes into the y scale and a quarter turn about z
// then lays it along x.
void TrainModelKit::CylinderX(Layer layer, const Vector3& centre, float radius, float length,
                              const Vector4& colour, int segments) {
    Part(layer, UnitCylinder(segments), Pose(centre, Vector3(0, 0, 90), Vector3(radius, length, radius)),
         colour);
}

void TrainModelKit::CylinderY(Layer layer, const Vector3& centre, float radius, float length,
                              const Vector4& colour, int segments) {
    Part(layer, UnitCylinder(segments), Pose(centre, Vector3(0), Vector3(radius, length, radius)), colour);
}

// Same idea as CylinderX, but the quarter turn about x lays the length across the train.
void TrainModelKit::CylinderZ(Layer layer, const Vector3& centre, float radius, float length,
                              const Vector4& colour, int segments) {
    Part(layer, UnitCylinder(segments), Pose(centre, Vector3(90, 0, 0), Vector3(radius, length, radius)),
         colour);
}

// The unit sphere has radius 1, so these are half extents, unlike the full sizes Box takes.
void TrainModelKit::Ellipsoid(Layer layer, const Vector3& centre, const Vector3& radii, const Vector4& colour,
                              int segments, int rings) {
    Part(layer, UnitSphere(segments, rings), Pose(centre, Vector3(0), radii), colour);
}

// The base point is the centre of the bottom ring, not the middle of the shape. Setting r1 to 0
// makes a cone, since the collapsed triangles at the tip are dropped. Fewer than 3 segments draws
// nothing.
void TrainModelKit::Frustum(Layer layer, const Vector3& base, float r0, float r1, float height,
                            const Vector4& colour, int segments) {
    std::vector<Vector3> bottom, top;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        bottom.push_back(base + Vector3(r0 * std::cos(a), 0, r0 * std::sin(a)));
        top.push_back(base + Vector3(r1 * std::cos(a), height, r1 * std::sin(a)));
    }
    Loft(layer, {bottom, top}, colour);
}

// The outline may run either way round and z0 may exceed z1, because Loft corrects the winding. It
// should be convex or close to it: the caps fan out from the average of its points.
void TrainModelKit::PrismZ(Layer layer, const std::vector<Vector2>& outlineXY, float z0, float z1,
                           const Vector4& colour) {
    std::vector<Vector3> a, b;
    for (const Vector2& p : outlineXY) {
        a.emplace_back(p.x, p.y, z0);
        b.emplace_back(p.x, p.y, z1);
    }
    Loft(layer, {a, b}, colour);
}

// Fits one profile, drawn in -1 to 1 on both axes, to each station. Profile x scales to the half
// width and becomes z; profile y maps onto y0 to y1. With y0 = 1, y1 = 3 and p.y = 0 the height is
// 1 + 2 * 0.5 = 2.
void TrainModelKit::SectionLoft(Layer layer, const std::vector<Station>& stations,
                                const std::vector<Vector2>& profile, const Vector4& colour) {
    std::vector<std::vector<Vector3>> rings;
    for (const Station& s : stations) {
        std::vector<Vector3> ring;
        for (const Vector2& p : profile) {
            ring.emplace_back(s.x, s.y0 + (s.y1 - s.y0) * (p.y + 1.0f) * 0.5f, p.x * s.halfWidth);
        }
        rings.push_back(std::move(ring));
    }
    Loft(layer, rings, colour);
}

// Joins point j of each ring to point j of the next and closes both ends. Every ring needs as many
// points as the first, in matching order. Fewer than two rings, or a first ring of under three
// points, adds nothing.
void TrainModelKit::Loft(Layer layer, const std::vector<std::vector<Vector3>>& rings, const Vector4& colour) {
    if (rings.size() < 2 || rings[0].size() < 3) return;
    auto mesh = std::make_shared<eng::Mesh>("Loft");
    FlatWriter w{*mesh};
    std::vector<Vector3> centres;
    for (const auto& ring : rings) centres.push_back(Centroid(ring));
    const size_t n = rings[0].size();
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        // The midpoint between the two ring centres serves as the inside point for this band, so
        // rings should surround their centres.
        const Vector3 inside = (centres[i] + centres[i + 1]) * 0.5f;
        for (size_t j = 0; j < n && j < rings[i + 1].size(); ++j) {
            // Wraps round to close the ring: with 4 points, j = 3 joins back to 0. Each four-sided
            // patch is split into two triangles.
            const size_t k = (j + 1) % n;
            w.Tri(rings[i][j], rings[i][k], rings[i + 1][k], inside);
            w.Tri(rings[i][j], rings[i + 1][k], rings[i + 1][j], inside);
        }
    }
    // Caps face away from their neighbouring ring.
    const size_t last = rings.size() - 1;
    for (size_t j = 0; j < n; ++j) {
        const size_t k = (j + 1) % n;
        w.Tri(centres[0], rings[0][j], rings[0][k], centres[1]);
        w.Tri(centres[last], rings[last][j], rings[last][k], centres[last - 1]);
    }
    mesh->Apply();
    // The points are already in the kit's coordinates, so the part needs no transform.
    Part(layer, std::move(mesh), Matrix4(1.0f), colour);
}

// Returns a square from -1 to 1 with rounded corners, running counterclockwise from the lower
// right. Zero gives four plain points; otherwise each corner adds cornerSegments + 1 points, so 3
// segments give 16. cornerSegments must be at least 1, because the angle is divided by it.
std::vector<Vector2> TrainModelKit::RoundedProfile(float corner, int cornerSegments) {
    corner = std::clamp(corner, 0.0f, 1.0f);
    if (corner <= 0.0f) return {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    std::vector<Vector2> out;
    const Vector2 centres[4] = {{1 - corner, -1 + corner},
                                {1 - corner, 1 - corner},
                                {-1 + corner, 1 - corner},
                                {-1 + corner, -1 + corner}};
    for (int c = 0; c < 4; ++c) {
        // Each corner covers a quarter turn: -90 to 0 degrees for the lower right, then 0 to 90,
        // 90 to 180 and 180 to 270.
        const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(c);
        for (int i = 0; i <= cornerSegments; ++i) {
            const float a = start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(cornerSegments);
            out.push_back(centres[c] + corner * Vector2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

std::vector<Vector2> TrainModelKit::ArchProfile(float shoulder, int segments) {
    // The shoulder is the share of the full height taken by the arch. A shoulder of 0.25 gives s =
    // 0.5, so the sides rise straight to 0.5 and the arch covers the last quarter up to 1. At 1
    // the arch starts from the base.
    const float s = 1.0f - 2.0f * std::clamp(shoulder, 0.05f, 1.0f);
    std::vector<Vector2> out{{-1, -1}, {1, -1}};
    for (int i = 0; i <= segments; ++i) {
        const float a = kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.emplace_back(std::cos(a), s + (1.0f - s) * std::sin(a));
    }
    return out;
}

// Uses the same axle height as Wheelset, so pass both the same radius to line them up. It adds the
// side frames and cross beam but no wheels.
void TrainModelKit::BogieFrame(float x, float wheelRadius) {
    const float axle = kRailTop + wheelRadius;
    BoxPair(Layer::Trim, Vector3(x, axle, kWheelSide + 0.2f), Vector3(2.3f, 0.32f, 0.12f), Palette::DarkGrey);
    BoxPair(Layer::Trim, Vector3(x, axle - 0.08f, kWheelSide + 0.27f), Vector3(0.5f, 0.28f, 0.06f),
            Palette::Iron);
    Box(Layer::Trim, Vector3(x, axle + 0.22f, 0), Vector3(0.6f, 0.22f, 2.0f), Palette::DarkGrey);
}

// The wheel mesh is centred on its axle, so lifting it by its radius sets the rim on the rail top.
// It is merged into the trim and cannot turn by itself; a wheelset that should turn needs its own
// node.
void TrainModelKit::Wheelset(float x, float radius, bool spoked) {
    Part(Layer::Trim, WheelsetMesh(radius, spoked),
         glm::translate(Matrix4(1.0f), Vector3(x, kRailTop + radius, 0)), Palette::White);
}

void TrainModelKit::Buffers(float x, float direction, float height) {
    for (const float z : {0.95f, -0.95f}) {
        CylinderX(Layer::Trim, Vector3(x + direction * 0.1f, height, z), 0.1f, 0.2f, Palette::Iron, 10);
        CylinderX(Layer::Trim, Vector3(x + direction * 0.22f, height, z), 0.19f, 0.05f, Palette::Silver, 12);
    }
}

// The bar reaches 0.3 out from x in the given direction, and the plate is centred on its tip.
void TrainModelKit::Coupler(float x, float direction, float height) {
    Box(Layer::Trim, Vector3(x + direction * 0.15f, height, 0), Vector3(0.3f, 0.14f, 0.2f), Palette::Iron);
    Box(Layer::Trim, Vector3(x + direction * 0.3f, height, 0), Vector3(0.08f, 0.26f, 0.3f),
        Palette::DarkGrey);
}

std::shared_ptr<eng::Mesh> TrainModelKit::WheelsetMesh(float radius, bool spoked) {
    static std::map<std::pair<int, bool>, std::shared_ptr<eng::Mesh>> meshes;
    // The radius is keyed in whole thousandths, so 0.45 becomes 450 and tiny float differences
    // still find the same mesh. Radii that round alike share whichever mesh was built first.
    auto& mesh = meshes[{static_cast<int>(std::lround(radius * 1000.0f)), spoked}];
    if (mesh) return mesh;
    std::vector<eng::MeshBuilder::MergePart> parts;
    // Held in locals because the merge parts below carry raw pointers.
    auto cyl = UnitCylinder(18);
    auto thin = UnitCylinder(10);
    auto box = UnitBox();
    parts.push_back({thin.get(), Pose(Vector3(0), Vector3(90, 0, 0), Vector3(0.07f, 2 * kWheelSide, 0.07f)),
                     Palette::Iron, -1});
    for (const float side : {1.0f, -1.0f}) {
        const float z = side * kWheelSide;
        parts.push_back({cyl.get(), Pose(Vector3(0, 0, z), Vector3(90, 0, 0), Vector3(radius, 0.15f, radius)),
                         Palette::Black, -1});
        // Moved outward by 0.01 so the smaller disc stands proud of the black one and leaves a
        // dark rim showing.
        parts.push_back({cyl.get(),
                         Pose(Vector3(0, 0, z + side * 0.01f), Vector3(90, 0, 0),
                              Vector3(radius * 0.78f, 0.15f, radius * 0.78f)),
                         Palette::Iron, -1});
        parts.push_back({thin.get(),
                         Pose(Vector3(0, 0, z + side * 0.06f), Vector3(90, 0, 0),
                              Vector3(radius * 0.25f, 0.1f, radius * 0.25f)),
                         Palette::Silver, -1});
        // Spokes, or a few holes in a disc wheel, so that turning shows.
        const int marks = spoked ? 4 : 3;
        for (int i = 0; i < marks; ++i) {
            // A spoke bar crosses the whole wheel, so four bars over half a turn, at 0, 45, 90 and
            // 135 degrees, look like eight spokes. Holes sit on one side of the centre, so their
            // angle is doubled below: 0, 60, 120 become 0, 120, 240.
            const float a = 180.0f * static_cast<float>(i) / static_cast<float>(marks);
            if (spoked) {
                parts.push_back({box.get(),
                                 Pose(Vector3(0, 0, z + side * 0.08f), Vector3(0, 0, a),
                                      Vector3(0.06f, radius * 1.6f, 0.02f)),
                                 Palette::Grey, -1});
            } else {
                const float r = radius * 0.5f;
                const float rad = glm::radians(a * 2.0f);
                parts.push_back({thin.get(),
                                 Pose(Vector3(r * std::cos(rad), r * std::sin(rad), z + side * 0.075f),
                                      Vector3(90, 0, 0), Vector3(radius * 0.12f, 0.02f, radius * 0.12f)),
                                 Palette::Grey, -1});
            }
        }
    }
    // Assigns through the reference into the map, which fills the cache entry for later calls.
    mesh = eng::MeshBuilder::Merge(parts, "Wheelset");
    return mesh;
}

// Without a parent the node goes under the chassis, so its position uses the same x-forward axes
// as the shapes. Nodes are not part of the mesh cache and must be created for each train, even
// when its meshes are reused.
eng::GameObject* TrainModelKit::Node(const std::string& name, const Vector3& position,
                                     eng::Transform* parent) {
    eng::GameObject* node = eng::GameObject::Create(name, parent ? parent : chassis_->transform());
    node->transform()->SetLocalPosition(position);
    return node;
}

// Keeps the mesh on its own object instead of merging it into a layer, so it can be moved or
// turned separately.
eng::GameObject* TrainModelKit::MeshNode(const std::string& name, const Vector3& position,
                                         std::shared_ptr<eng::Mesh> mesh) {
    eng::GameObject* node = Node(name, position);
    eng::AddMesh(node, std::move(mesh), TrimMaterial());
    return node;
}

// The parent's name comes from the particle control's own constant, so the two stay in agreement.
// The parent sits at the chassis origin, which leaves both points in chassis coordinates.
void TrainModelKit::ExhaustPoints(const Vector3& first, const Vector3& second) {
    eng::GameObject* parent = Node(TrainParticleControl::kExhaustgasParentName, Vector3(0));
    Node("Exhaustgas_01", first, parent->transform());
    Node("Exhaustgas_02", second, parent->transform());
}

// This quarter turn adds to the chassis's own, so the plate node ends up half a turn from the
// root.
void TrainModelKit::NumberPlate(const Vector3& position) {
    Node("NumberPlate", position)->transform()->SetLocalEulerAngles(Vector3(0, -90, 0));
}

// On a cache hit the queued parts are ignored and the stored meshes are used, so one key must
// stand for exactly one set of shapes and part colours. The colour index need not be in the key,
// as it only selects the material.
eng::GameObject* TrainModelKit::Finish(const std::string& cacheKey) {
    auto& cache = MeshCache();
    auto it = cache.find(cacheKey);
    if (it == cache.end()) {
        MeshSet set;
        static constexpr const char* kNames[] = {"Body", "Trim", "Glow"};
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (!parts_[i].empty()) set[i] = eng::MeshBuilder::Merge(parts_[i], cacheKey + "_" + kNames[i]);
        }
        it = cache.emplace(cacheKey, set).first;
    }
    const MeshSet& set = it->second;
    // The body object gets a mesh even when nothing was queued for it, whereas the trim and lamp
    // objects are created only if their layer has one.
    eng::AddMesh(body_, set[0] ? set[0] : std::make_shared<eng::Mesh>("Empty"), BodyMaterial(colourIndex_));
    if (set[1]) eng::AddMesh(Turned("Trim"), set[1], TrimMaterial());
    if (set[2]) eng::AddMesh(Turned("Lamps"), set[2], GlowMaterial());
    // The merge is done, so the raw pointers are dropped first and then the meshes they pointed
    // to.
    parts_ = {};
    keep_.clear();
    return root_;
}

// The double remainder brings negative indices into range: -1 becomes 3, yellow, and 6 becomes 2,
// red. Trains of one colour share a material, so altering it alters them all.
std::shared_ptr<eng::Material> TrainModelKit::BodyMaterial(int colourIndex) {
    static const std::array<std::shared_ptr<eng::Material>, 4> materials = {
        eng::Material::Create("train_body_blue", Vector4(0.20f, 0.46f, 0.93f, 1)),
        eng::Material::Create("train_body_green", Vector4(0.24f, 0.71f, 0.33f, 1)),
        eng::Material::Create("train_body_red", Vector4(0.90f, 0.22f, 0.20f, 1)),
        eng::Material::Create("train_body_yellow", Vector4(1.0f, 0.80f, 0.16f, 1)),
    };
    return materials[static_cast<size_t>(((colourIndex % 4) + 4) % 4)];
}

std::shared_ptr<eng::Material> TrainModelKit::TrimMaterial() {
    static const std::shared_ptr<eng::Material> material = eng::Material::Create("train_trim");
    return material;
}

std::shared_ptr<eng::Material> TrainModelKit::GlowMaterial() {
    static const std::shared_ptr<eng::Material> material =
        eng::Material::Create("train_lamp", Vector4(1), true);
    return material;
}

std::shared_ptr<eng::Mesh> TrainModelKit::UnitBox() {
    static const std::shared_ptr<eng::Mesh> mesh = eng::MeshBuilder::Box(Vector3(1));
    return mesh;
}

// One mesh per segment count, created on first request. Callers vary radius and length through the
// part's transform, not by building new meshes.
std::shared_ptr<eng::Mesh> TrainModelKit::UnitCylinder(int segments) {
    static std::map<int, std::shared_ptr<eng::Mesh>> meshes;
    auto& mesh = meshes[segments];
    if (!mesh) mesh = eng::MeshBuilder::Cylinder(1.0f, 1.0f, segments);
    return mesh;
}

// Cached by segments and rings together, since either one changes the geometry.
std::shared_ptr<eng::Mesh> TrainModelKit::UnitSphere(int segments, int rings) {
    static std::map<std::pair<int, int>, std::shared_ptr<eng::Mesh>> meshes;
    auto& mesh = meshes[{segments, rings}];
    if (!mesh) mesh = eng::MeshBuilder::Sphere(1.0f, segments, rings);
    return mesh;
}
