/*
 * Manages a renderer's material slots and its registration with the RenderSystem. ownsInstance_
 * records whether slot 0 is private, which decides if material() must clone.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
    } else {
        materials_[0] = std::move(m);
    }
    // The new material may be shared, so the next material() call clones it again.
    ownsInstance_ = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsInstance_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!ownsInstance_) {
        materials_[0] = materials_[0]->Clone(materials_[0]->name + " (Instance)");
        ownsInstance_ = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Must follow SetSharedMaterial, which resets the flag; material() then returns m itself, not
    // a clone.
    ownsInstance_ = true;
}

void Renderer::OnEnable() {
    registeredWith_ = &Engine::Current().GetSystem<RenderSystem>();
    registeredWith_->RegisterRenderer(this);
}

void Renderer::OnDisable() {
    // Uses the system remembered by OnEnable, so both calls reach the same registry.
    if (registeredWith_) registeredWith_->UnregisterRenderer(this);
    registeredWith_ = nullptr;
}

}  // namespace eng
