/*
 * Decodes image files into textures and writes RGBA8 pixels as PNG through stb. LoadPng reads the
 * whole file into memory, decodes it there and copies the pixels into a new Texture. The two save
 * methods share stb's global flip flag, which is set before each write, so saves must not overlap
 * on different threads.
 */
#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<Texture> ImageFile::LoadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Image could not be opened: " + file.string());
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver four channels whatever the file holds; `channels` receives the
    // file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Image could not be decoded: " + file.string() + " (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h, file.stem().string());
    std::copy_n(data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4, texture->pixels().begin());
    // stb allocated the buffer, so it is released here once the texture has its copy.
    stbi_image_free(data);
    return texture;
}

bool ImageFile::SavePng(const Texture& texture, const std::filesystem::path& file) {
    if (texture.width() <= 0 || texture.height() <= 0) {
        Log::Error("Empty image not written: " + file.string());
        return false;
    }
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(file.string().c_str(), texture.width(), texture.height(), 4, texture.pixels().data(),
                        texture.width() * 4)) {
        Log::Error("Image could not be written: " + file.string());
        return false;
    }
    return true;
}

bool ImageFile::SavePngBottomUp(const std::vector<uint8_t>& rgba, int width, int height,
                                const std::filesystem::path& file) {
    // Multiplied as size_t because 30000 x 30000 x 4 is already beyond a 32-bit int. A longer
    // buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Empty image not written: " + file.string());
        return false;
    }
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4);
    // Reset before the result is checked, so a failed write restores the flag too.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("Image could not be written: " + file.string());
        return false;
    }
    return true;
}

}  // namespace eng
