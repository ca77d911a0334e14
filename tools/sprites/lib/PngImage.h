#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace assetgen {

// 8-bit RGBA picture, top row first.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    std::vector<uint8_t> Encode() const;
    // Always gives four channels; none when the bytes are no readable image.
    static std::optional<PngImage> Decode(const std::vector<uint8_t>& bytes);
};

}  // namespace assetgen
