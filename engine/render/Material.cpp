/*
 * Makes materials and gives each constructed or cloned one its own id from an atomic counter.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<uint64_t> g_nextMaterialId{1};
}

Material::Material(std::string materialName, const Vector4& materialColor)
    : name(std::move(materialName)), color(materialColor), id_(g_nextMaterialId++) {}

std::shared_ptr<Material> Material::Create(std::string materialName, const Vector4& materialColor,
                                           bool isUnlit) {
    auto m = std::make_shared<Material>(std::move(materialName), materialColor);
    m->unlit = isUnlit;
    return m;
}

std::shared_ptr<Material> Material::Clone(std::string newName) const {
    auto m = std::make_shared<Material>(*this);
    m->name = std::move(newName);
    // The copy brought the source's id along, so it is replaced here. Both textures stay shared
    // with the source through their pointers.
    m->id_ = g_nextMaterialId++;
    return m;
}

}  // namespace eng
