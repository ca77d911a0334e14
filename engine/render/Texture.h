#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// An RGBA8 image kept on the CPU; a GPU backend uploads it on first use and again
// whenever `version` changes. Row 0 is the top row.
class Texture {
public:
    Texture(int width, int height, std::string name = {});
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Vector4 GetPixel(int x, int y) const;  // 0..1 per channel
    void SetPixel(int x, int y, const Vector4& rgba);
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    bool filterLinear = true;

private:
    int width_;
    int height_;
    std::string name_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

// A rectangle of a texture with a pivot, as UI images and sprite renderers show it.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Vector4 rect{0, 0, 0, 0};    // x, y, width, height in texture pixels (y from the top)
    Vector2 pivot{0.5f, 0.5f};   // normalised, (0, 0) bottom left
    float pixelsPerUnit = 100.0f;
    std::string name;
};

}  // namespace eng
