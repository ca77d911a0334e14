#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

// PNG files in and out (stb). Failures log one error naming the file and give none/false.
class ImageFile {
public:
    // Any PNG as RGBA8, row 0 the top row.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file);
    static bool SavePng(const Texture& texture, const std::filesystem::path& file);
    // Rows given bottom-up (as a GPU reads them); the file comes out upright.
    static bool SavePngBottomUp(const std::vector<uint8_t>& rgba, int width, int height,
                                const std::filesystem::path& file);
};

}  // namespace eng
