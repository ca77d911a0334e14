/*
 * Packs colours for vertices and compares draw states, which decides whether neighbouring streamed
 * draws can be joined.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {

uint32_t PackColor(const Vector4& c) {
    auto byte = [](float v) {
        // Clamping keeps each channel inside its 8 bits; 0.5 becomes 127.5 and rounds to 128.
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

bool DrawState::operator==(const DrawState& o) const {
    return texture == o.texture && renderTexture == o.renderTexture && color == o.color && lit == o.lit &&
           blend == o.blend && depthTest == o.depthTest && depthWrite == o.depthWrite &&
           cullBack == o.cullBack && alphaClip == o.alphaClip && scissor == o.scissor;
}

}  // namespace eng
