#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

// Collects the simple shapes of one car model and turns them into a few merged meshes:
// the body (first child of the root, drawn in the train's colour, shapes tinted by their
// vertex colour), the trim (fixed colours) and lamps (unlit). Shapes and nodes are given
// in the model's own space: x forward, y up, z to the left. The root itself stays
// unturned and faces +z, because a crash body resets the model's local rotation; its
// children are turned a quarter instead, and the named nodes (wheels, rods, effect
// points) hang under one of them, "Chassis", whose local x is forward.
class TrainModelKit {
public:
    enum class Layer { Body, Trim, Glow };

    struct Palette {
        static const eng::Vector4 White, Black, Iron, DarkGrey, Grey, Silver, Gold, Copper, Red, Glass,
            DarkGlass, Wood, DarkWood, Cream, Coal, Lamp, Cyan, Rust;
        static eng::Vector4 Shade(float f) { return eng::Vector4(f, f, f, 1); }
    };

    // A ring of the cross-section lofts: at x, spanning y0..y1 and -halfWidth..halfWidth.
    struct Station {
        float x;
        float y0, y1;
        float halfWidth;
    };

    static constexpr const char* kChassisName = "Chassis";

    // The root with its body child and the chassis already in place.
    TrainModelKit(std::string rootName, int colourIndex);

    eng::GameObject* root() const { return root_; }
    // Parent of the nodes made by Node and MeshNode; a locomotive's controller sits here.
    eng::GameObject* chassis() const { return chassis_; }

    void Box(Layer layer, const eng::Vector3& centre, const eng::Vector3& size, const eng::Vector4& colour,
             const eng::Vector3& eulerDegrees = eng::Vector3(0));
    // The same box on both sides: at centre and mirrored to -z.
    void BoxPair(Layer layer, const eng::Vector3& centre, const eng::Vector3& size,
                 const eng::Vector4& colour, const eng::Vector3& eulerDegrees = eng::Vector3(0));
    // Cylinders lying along x (forward), standing along y, or lying across along z.
    void CylinderX(Layer layer, const eng::Vector3& centre, float radius, float length,
                   const eng::Vector4& colour, int segments = 16);
    void CylinderY(Layer layer, const eng::Vector3& centre, float radius, float length,
                   const eng::Vector4& colour, int segments = 14);
    void CylinderZ(Layer layer, const eng::Vector3& centre, float radius, float length,
                   const eng::Vector4& colour, int segments = 14);
    void Ellipsoid(Layer layer, const eng::Vector3& centre, const eng::Vector3& radii,
                   const eng::Vector4& colour, int segments = 16, int rings = 8);
    // A cone or tapered tube standing along y from radius r0 at y0 to r1 at y1.
    void Frustum(Layer layer, const eng::Vector3& base, float r0, float r1, float height,
                 const eng::Vector4& colour, int segments = 14);
    // A convex outline in the x-y plane, extruded across from z0 to z1.
    void PrismZ(Layer layer, const std::vector<eng::Vector2>& outlineXY, float z0, float z1,
                const eng::Vector4& colour);
    // Consecutive stations joined by a convex cross-section (unit points in z-y, both in
    // -1..1); ends capped.
    void SectionLoft(Layer layer, const std::vector<Station>& stations,
                     const std::vector<eng::Vector2>& profile, const eng::Vector4& colour);
    // Convex rings of equal size joined in order; the ends are capped.
    void Loft(Layer layer, const std::vector<std::vector<eng::Vector3>>& rings, const eng::Vector4& colour);
    void Part(Layer layer, std::shared_ptr<eng::Mesh> mesh, const eng::Matrix4& transform,
              const eng::Vector4& colour);

    // Cross-sections for SectionLoft: a rectangle with rounded corners (0: square,
    // 1: fully round) and a rounded top over a flat bottom.
    static std::vector<eng::Vector2> RoundedProfile(float corner, int cornerSegments = 3);
    static std::vector<eng::Vector2> ArchProfile(float shoulder, int segments = 8);

    // Running gear shared by the models, all in the trim. Rails lie 0.28 above the
    // root, their centres 0.75 to each side.
    static constexpr float kRailTop = 0.28f;
    static constexpr float kWheelSide = 0.78f;
    // The side frames and bolster of a two-axle bogie centred at x.
    void BogieFrame(float x, float wheelRadius);
    // A pair of wheels on an axle across the car, standing on the rails.
    void Wheelset(float x, float radius, bool spoked);
    // Two sprung buffers on an end beam at x, heads towards `direction` (+1 forward).
    void Buffers(float x, float direction, float height = 1.2f);
    void Coupler(float x, float direction, float height = 1.1f);
    // A wheelset in its own space: axle along z, wheels at +-kWheelSide, centre at 0.
    static std::shared_ptr<eng::Mesh> WheelsetMesh(float radius, bool spoked);

    // An empty node (child of the chassis unless a parent is given), at a local position.
    eng::GameObject* Node(const std::string& name, const eng::Vector3& position,
                          eng::Transform* parent = nullptr);
    // A node drawing its own mesh with the trim material.
    eng::GameObject* MeshNode(const std::string& name, const eng::Vector3& position,
                              std::shared_ptr<eng::Mesh> mesh);
    // "ExhaustgasParent" with its two exhaust points.
    void ExhaustPoints(const eng::Vector3& first, const eng::Vector3& second);
    // "NumberPlate": its +z points into the car, so a quad or sprite under it faces forward.
    void NumberPlate(const eng::Vector3& position);

    // Merges the shapes (once per cache key; later instances share the meshes) and
    // returns the root.
    eng::GameObject* Finish(const std::string& cacheKey);

    static std::shared_ptr<eng::Material> BodyMaterial(int colourIndex);
    static std::shared_ptr<eng::Material> TrimMaterial();
    static std::shared_ptr<eng::Material> GlowMaterial();
    // Unit shapes shared by every model.
    static std::shared_ptr<eng::Mesh> UnitBox();
    static std::shared_ptr<eng::Mesh> UnitCylinder(int segments);
    static std::shared_ptr<eng::Mesh> UnitSphere(int segments, int rings);

private:
    std::vector<eng::MeshBuilder::MergePart>& Parts(Layer layer);
    // A child of the root turned a quarter about y.
    eng::GameObject* Turned(const std::string& name);

    eng::GameObject* root_ = nullptr;
    eng::GameObject* body_ = nullptr;
    eng::GameObject* chassis_ = nullptr;
    eng::GameObject* trim_ = nullptr;
    eng::GameObject* glow_ = nullptr;
    int colourIndex_ = 0;
    std::array<std::vector<eng::MeshBuilder::MergePart>, 3> parts_;
    std::vector<std::shared_ptr<eng::Mesh>> keep_;
};
