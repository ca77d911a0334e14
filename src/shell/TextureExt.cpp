/*
 * Builds a new texture from either source; the CPU version also carries over size, name and filter
 * setting, so later edits to the result leave the source's pixels alone.
 */
#include "src/shell/TextureExt.h"

std::shared_ptr<eng::Texture> TextureExt::ToTexture2D(const std::shared_ptr<eng::Texture>& texture) {
    if (!texture) return nullptr;
    auto copy = std::make_shared<eng::Texture>(texture->width(), texture->height(), texture->name());
    copy->pixels() = texture->pixels();
    copy->filterLinear = texture->filterLinear;
    copy->MarkChanged();
    return copy;
}

std::shared_ptr<eng::Texture> TextureExt::ToTexture2D(const std::shared_ptr<eng::RenderTexture>& texture) {
    if (!texture) return nullptr;
    return texture->ReadPixels();
}
