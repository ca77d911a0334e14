#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace eng {

// Draws the MeshFilter's mesh of its object; sub-mesh i uses material i (the last
// material serves any sub-meshes beyond the list; no material: plain white, lit).
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    explicit MeshRenderer(std::shared_ptr<Material> material) : Renderer(Kind::Mesh) {
        SetSharedMaterial(std::move(material));
    }

    // The mesh of the object's MeshFilter, or null.
    const Mesh* mesh() const;
    Bounds bounds() const override;

private:
    mutable Ref<MeshFilter> filter_;
};

// Adds a MeshFilter with the mesh and a MeshRenderer with the material to an object.
MeshRenderer* AddMesh(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

}  // namespace eng
