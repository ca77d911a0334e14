#pragma once

#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

// Copies of any texture into a new RGBA 32-bit texture that can be read and written.
class TextureExt {
public:
    // Textures already live on the CPU, so this is a plain pixel copy; none for none.
    static std::shared_ptr<eng::Texture> ToTexture2D(const std::shared_ptr<eng::Texture>& texture);
    // A render target's pixels, read back from the GPU (black without one); none for none.
    static std::shared_ptr<eng::Texture> ToTexture2D(const std::shared_ptr<eng::RenderTexture>& texture);
};
