/*
 * Turns RGBA pixels into PNG bytes and image bytes back into pixels, all in memory through stb;
 * failure shows as an empty vector or nullopt.
 */
#include "tools/sprites/lib/PngImage.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace assetgen {

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> PngImage::Encode() const {
    std::vector<uint8_t> out;
    // Keeps stb from reading past the buffer: a 2x2 picture must hold exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return out;
    if (!stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
    return out;
}

std::optional<PngImage> PngImage::Decode(const std::vector<uint8_t>& bytes) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb convert to RGBA, so the copy below is w * h * 4 bytes whatever count
    // lands in `channels`.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (data == nullptr) return std::nullopt;
    PngImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace assetgen
