#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

// Draws a sprite as a quad in its object's x-y plane (facing -z), sized by the sprite's
// pixels per unit and placed by its pivot. Always blended, never lit.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(Kind::Sprite) {}
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : Renderer(Kind::Sprite), sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Vector4 color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    // Bottom left, bottom right, top right, top left in the object's space; all at the
    // origin without a sprite.
    std::array<Vector3, 4> LocalCorners() const;
    Bounds localBounds() const;
    // The box around the quad in world space; a sprite-less renderer gives a zero box at
    // the object's position.
    Bounds bounds() const override;
    // The quad in world space, tinted by `color` (uv flipped as asked).
    void AppendQuad(std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) const;
};

}  // namespace eng
