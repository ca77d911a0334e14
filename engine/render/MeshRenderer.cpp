/*
 * Finds the mesh to draw through the object's MeshFilter, looked up on first need, and derives
 * world bounds from it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace eng {

const Mesh* MeshRenderer::mesh() const {
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_ ? filter_->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    const Transform* t = transform();
    if (!t) return Bounds();
    // Without a mesh the bounds shrink to a point at the object, not at the world origin.
    if (!m) return Bounds(t->position(), Vector3(0));
    return m->bounds().Transformed(t->localToWorldMatrix());
}

MeshRenderer* AddMesh(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    if (!object) return nullptr;
    object->AddComponent<MeshFilter>(std::move(mesh));
    return object->AddComponent<MeshRenderer>(std::move(material));
}

}  // namespace eng
