#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Texture;
class RenderTexture;

enum class BlendMode { Opaque, Alpha, Additive };

// How a surface looks: a colour, an optional texture, and whether the fixed sun lights
// it. Shared between renderers through shared_ptr; a change shows on all of them.
class Material {
public:
    explicit Material(std::string name = "Material", const Vector4& color = Vector4(1));
    static std::shared_ptr<Material> Create(std::string name, const Vector4& color = Vector4(1),
                                            bool unlit = false);

    std::string name;
    Vector4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    std::shared_ptr<RenderTexture> renderTexture;  // shown instead of mainTexture when set
    bool unlit = false;                            // lit: flat sun + ambient
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    float alphaClip = 0.0f;  // fragments with alpha below are discarded

    bool transparent() const { return blend != BlendMode::Opaque; }
    // A copy with a new identity (a renderer's own instance).
    std::shared_ptr<Material> Clone(std::string newName) const;
    // "name (Material)", the text form game code prints.
    std::string ToString() const { return name + " (Material)"; }
    uint64_t id() const { return id_; }

private:
    uint64_t id_;
};

}  // namespace eng
