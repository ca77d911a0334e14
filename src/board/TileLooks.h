#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "src/board/TileCatalogue.h"

// What a tile looks like, made from its own catalogue entry so that the rails drawn are
// the track the cars follow: a slab for the surface (it takes the stage's tile colour),
// two rails with sleepers along every track, and for draw areas a drawing plate and a
// mark on every anchor. The meshes are built once per template and shared.
class TileLooks {
public:
    explicit TileLooks(const TileCatalogue::Tile& tile);

    // Gives the surface node its mesh (its renderer is the tile's _MeshRen) and adds the
    // rails, plate and marks under the root and the anchor objects.
    eng::MeshRenderer* Apply(eng::GameObject& root, eng::GameObject& surface,
                             eng::Transform& anchorsNode) const;

    static std::shared_ptr<eng::Material> RailMaterial();
    static std::shared_ptr<eng::Material> PlateMaterial();
    static std::shared_ptr<eng::Material> MarkMaterial();
    static std::shared_ptr<eng::Material> SceneryMaterial();

private:
    int size_ = 1;
    bool drawArea_ = false;
    eng::Vector3 centre_{0, 0, 0};
    std::shared_ptr<eng::Mesh> surface_;
    std::shared_ptr<eng::Mesh> rails_;
    std::shared_ptr<eng::Mesh> plate_;
    std::shared_ptr<eng::Mesh> decoration_;  // a rock on blank tiles, a hill inside a loop or sweep
    eng::Vector3 hillAt_{0, 0, 0};
};
