/*
 * Builds the meshes of one tile template from its catalogue entry, then hangs them on the nodes of
 * tile objects. The constructor does the geometry once; Apply only creates child objects that
 * share those meshes, so it can serve any number of tiles. A part the template lacks stays a null
 * mesh, and Apply skips it. The anchor objects must already be under the anchors node when Apply
 * runs, or they get no marks.
 */
#include "src/board/TileLooks.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kCell = 10.0f;
constexpr float kGauge = 0.75f;  // rail centre from the track's middle
constexpr float kRailWidth = 0.24f;
constexpr float kRailTop = 0.28f;
constexpr float kSleeperTop = 0.12f;
const eng::Vector4 kRailColour(0.30f, 0.29f, 0.33f, 1.0f);
const eng::Vector4 kSleeperColour(0.74f, 0.60f, 0.43f, 1.0f);

// Merges the rails and sleepers of all tracks into one mesh, so a tile needs a single object for
// them. Their colours go into the meshes because the merged result is drawn with one material.
std::shared_ptr<eng::Mesh> BuildRails(const std::vector<TileCatalogue::Track>& tracks) {
    if (tracks.empty()) return nullptr;
    static const std::shared_ptr<eng::Mesh> sleeper =
        eng::MeshBuilder::Box(eng::Vector3(2.3f, kSleeperTop, 0.45f), kSleeperColour);
    // The merge parts hold bare pointers, so this list has to own the extruded rails until Merge
    // has run.
    std::vector<std::shared_ptr<eng::Mesh>> keep;
    std::vector<eng::MeshBuilder::MergePart> parts;
    for (const TileCatalogue::Track& track : tracks) {
        std::vector<eng::Vector3> path;
        // Heights in the catalogue are dropped: rails lie flat at y 0, the top of the slab.
        for (const eng::Vector3& p : track.points) path.emplace_back(p.x, 0.0f, p.z);
        eng::MeshBuilder::ExtrudeOptions options;
        options.color = kRailColour;
        for (const float side : {-1.0f, 1.0f}) {
            // The right rail runs from 0.63 to 0.87 and the left from -0.63 to -0.87. Taking min
            // and max below lists both outlines in the same corner order, so neither rail comes
            // out mirrored.
            const float inner = side * (kGauge - kRailWidth * 0.5f);
            const float outer = side * (kGauge + kRailWidth * 0.5f);
            const std::vector<eng::Vector2> section{{std::min(inner, outer), 0.0f},
                                                    {std::max(inner, outer), 0.0f},
                                                    {std::max(inner, outer), kRailTop},
                                                    {std::min(inner, outer), kRailTop}};
            keep.push_back(eng::MeshBuilder::ExtrudePath(section, path, options));
            parts.push_back({keep.back().get(), eng::Matrix4(1.0f), eng::Vector4(1), -1});
        }
        // Sleepers under every inner point; the end points belong to the seam with the neighbour.
        for (size_t i = 1; i + 1 < path.size(); ++i) {
            // The direction at a point is taken from its two neighbours, so on a bend the sleeper
            // lies square to the curve rather than to one segment.
            eng::Vector3 along = path[i + 1] - path[i - 1];
            // Neighbours at the same place give no direction, and normalising a zero vector would
            // put invalid numbers in the matrix.
            if (glm::length(along) < 1e-5f) continue;
            along = glm::normalize(along);
            // A quarter turn of along in the ground plane. The sleeper's long x side follows
            // across and its narrow z side follows the track: for a track heading along +z, across
            // is +x and the box is not turned at all.
            const eng::Vector3 across(along.z, 0.0f, -along.x);
            eng::Matrix4 m(1.0f);
            m[0] = eng::Vector4(across, 0.0f);
            m[1] = eng::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
            m[2] = eng::Vector4(along, 0.0f);
            m[3] = eng::Vector4(path[i].x, kSleeperTop * 0.5f, path[i].z, 1.0f);
            parts.push_back({sleeper.get(), m, eng::Vector4(1), -1});
        }
    }
    return eng::MeshBuilder::Merge(parts, "Rails");
}

eng::GameObject* MeshChild(const char* name, eng::Transform* parent, const eng::Vector3& position,
                           std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material) {
    eng::GameObject* child = eng::GameObject::Create(name, parent);
    child->transform()->SetLocalPosition(position);
    eng::AddMesh(child, std::move(mesh), std::move(material));
    return child;
}

}  // namespace

TileLooks::TileLooks(const TileCatalogue::Tile& tile)
    : size_(tile.size), drawArea_(tile.type == PanelBreed::ePanelType::DrawArea), centre_(tile.offsetPos2x2) {
    // One cell gives a slab 9.7 wide and four cells one of 39.7.
    const float span = size_ * kCell;
    if (size_ == 1) centre_ = eng::Vector3(0, 0, 0);
    // A small gap between slabs draws the grid.
    surface_ = eng::MeshBuilder::Box(eng::Vector3(span - 0.3f, 1.0f, span - 0.3f));
    rails_ = BuildRails(tile.tracks);
    // The first matching case wins: a draw area gets a plate and no scenery, even without tracks.
    // A two-cell tile with tracks gets neither.
    if (drawArea_) {
        plate_ = eng::MeshBuilder::Box(eng::Vector3(span - 1.6f, 0.06f, span - 1.6f));
    } else if (tile.tracks.empty()) {
        decoration_ = eng::MeshBuilder::Sphere(1.3f, 6, 4, eng::Vector4(0.55f, 0.55f, 0.52f, 1.0f));
    } else if (size_ >= 3) {
        decoration_ = eng::MeshBuilder::Sphere(5.5f, 10, 6, eng::Vector4(0.45f, 0.68f, 0.36f, 1.0f));
        hillAt_ = centre_;
        // A sweep leaves its inner corner bare: the hill sits there, away from the middle
        // of the arc.
        const std::vector<eng::Vector3>& points = tile.tracks.front().points;
        // The middle point of the first track stands for the middle of the arc. With the centre at
        // (15, -15) and that point at (12, -18), inward is (3, 3), and eight units along it put
        // the hill near (20.7, -9.3). The length test leaves the hill at the centre when the two
        // coincide.
        const eng::Vector3 middle = points[points.size() / 2];
        eng::Vector3 inward(centre_.x - middle.x, 0.0f, centre_.z - middle.z);
        if (size_ == 4 && glm::length(inward) > 1e-3f) hillAt_ = centre_ + glm::normalize(inward) * 8.0f;
    }
}

eng::MeshRenderer* TileLooks::Apply(eng::GameObject& root, eng::GameObject& surface,
                                    eng::Transform& anchorsNode) const {
    // The slab is 1 high, so its middle at -0.5 brings the top to y 0, where the rails and plate
    // rest.
    surface.transform()->SetLocalPosition(eng::Vector3(centre_.x, -0.5f, centre_.z));
    // The surface starts without a material; the returned renderer lets the caller give it the
    // tile colour.
    eng::MeshRenderer* renderer = eng::AddMesh(&surface, surface_, nullptr);
    if (rails_) MeshChild("Rails", root.transform(), eng::Vector3(0, 0, 0), rails_, RailMaterial());
    if (plate_)
        MeshChild("Plate", root.transform(), eng::Vector3(centre_.x, 0.03f, centre_.z), plate_,
                  PlateMaterial());
    if (decoration_) {
        const bool blank = size_ == 1;
        eng::GameObject* deco =
            MeshChild(blank ? "Rock" : "Hill", root.transform(),
                      blank ? eng::Vector3(2.2f, 0.2f, -2.0f) : eng::Vector3(hillAt_.x, -0.8f, hillAt_.z),
                      decoration_, SceneryMaterial());
        // Only the height is squashed, turning the ball into a low mound. The hill's negative y
        // also sinks it partly into the slab.
        deco->transform()->SetLocalScale(eng::Vector3(1.0f, 0.55f, 1.0f));
    }
    if (drawArea_) {
        // A square post on its corner, the anchor's diamond seen from above.
        static const std::shared_ptr<eng::Mesh> mark = eng::MeshBuilder::Box(eng::Vector3(1.2f, 0.25f, 1.2f));
        // The pad reaches out under each anchor, so a bright mark always sits on dark.
        static const std::shared_ptr<eng::Mesh> socket = eng::MeshBuilder::Cylinder(2.0f, 0.06f, 16);
        // The new objects go under each anchor, not under the node being walked, so the list of
        // children does not change during the loop. They also follow their anchor if it moves.
        for (eng::Transform* anchor : anchorsNode.children()) {
            MeshChild("Socket", anchor, eng::Vector3(0, 0.03f, 0), socket, PlateMaterial());
            MeshChild("Mark", anchor, eng::Vector3(0, 0.15f, 0), mark, MarkMaterial())
                ->transform()
                ->SetLocalEulerAngles(eng::Vector3(0, 45, 0));
        }
    }
    return renderer;
}

std::shared_ptr<eng::Material> TileLooks::RailMaterial() {
    static const std::shared_ptr<eng::Material> material = eng::Material::Create("Rail");
    return material;
}

// Plates and anchor sockets share this material, so a change to its colour shows on both, in every
// draw area.
std::shared_ptr<eng::Material> TileLooks::PlateMaterial() {
    static const std::shared_ptr<eng::Material> material =
        eng::Material::Create("DrawPlate", eng::Vector4(0.16f, 0.20f, 0.27f, 1.0f));
    return material;
}

std::shared_ptr<eng::Material> TileLooks::MarkMaterial() {
    static const std::shared_ptr<eng::Material> material =
        eng::Material::Create("AnchorMark", eng::Vector4(0.80f, 0.97f, 1.0f, 1.0f));
    return material;
}

// Rocks and hills can share one material because each mesh was given its own colour when it was
// built.
std::shared_ptr<eng::Material> TileLooks::SceneryMaterial() {
    static const std::shared_ptr<eng::Material> material = eng::Material::Create("Scenery");
    return material;
}
