#pragma once

#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

// Copies of a render target's pixels as plain textures and sprites.
class RenderTextureConverter {
public:
    // A new readable texture of the target's size; none (logged) for no target.
    static std::shared_ptr<eng::Texture> Texture2DConvert(
        const std::shared_ptr<eng::RenderTexture>& renderTexture);
    // The same as a sprite pivoted at its centre.
    static std::shared_ptr<eng::Sprite> SpriteConvert(
        const std::shared_ptr<eng::RenderTexture>& renderTexture);
};
