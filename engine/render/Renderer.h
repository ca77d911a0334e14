#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace eng {

class RenderSystem;

// Base of everything drawn in the world. Enabled renderers on active objects register
// with the engine's RenderSystem; cameras pick them by the object's layer.
class Renderer : public Component {
public:
    enum class Kind { Mesh, Sprite, Line, Particles };

    explicit Renderer(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }

    // The first shared material (null when none).
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of its first material, made on first use and named
    // "<name> (Instance)"; changing it leaves other renderers alone.
    std::shared_ptr<Material> material();
    // Same as SetSharedMaterial (the material becomes this renderer's own).
    void SetMaterial(std::shared_ptr<Material> material);

    int sortingOrder = 0;  // among transparent things: higher draws later (on top)

    // World-space box around what this renderer draws; computed without a GPU.
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Move tracking for batching (render system only).
    struct Tracking {
        Matrix4 matrix{0.0f};
        uint64_t meshVersion = 0;
        uint64_t meshId = 0;
        int64_t lastChangeFrame = 0;
        int registryIndex = -1;  // place in the render system's list
    };
    Tracking& tracking() { return tracking_; }

private:
    Kind kind_;
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsInstance_ = false;
    RenderSystem* registeredWith_ = nullptr;
    Tracking tracking_;
};

}  // namespace eng
