/*
 * Reads a render target back into a texture, which SpriteConvert wraps as a sprite.
 */
#include "src/shell/RenderTextureConverter.h"

#include "engine/core/Log.h"

std::shared_ptr<eng::Texture> RenderTextureConverter::Texture2DConvert(
    const std::shared_ptr<eng::RenderTexture>& renderTexture) {
    if (!renderTexture) {
        eng::Log::Error("RenderTextureConverter: no render texture to convert");
        return nullptr;
    }
    return renderTexture->ReadPixels();
}

// A missing target is logged by Texture2DConvert, whose null result is passed on to
// Sprite::Create.
std::shared_ptr<eng::Sprite> RenderTextureConverter::SpriteConvert(
    const std::shared_ptr<eng::RenderTexture>& renderTexture) {
    return eng::Sprite::Create(Texture2DConvert(renderTexture), eng::Vector2(0.5f, 0.5f));
}
