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
    void SetName(std::string name) { name_ = std::move(name); }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // 0..1 per channel; (x, y) outside the image reads transparent black.
    Vector4 GetPixel(int x, int y) const;
    // Ignored outside the image. Call MarkChanged once after a batch of writes.
    void SetPixel(int x, int y, const Vector4& rgba);
    void Fill(const Vector4& rgba);
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    // Unique for the life of the process, so GPU caches never confuse two textures.
    uint64_t id() const { return id_; }
    bool filterLinear = true;
    bool wrapRepeat = false;  // uv beyond 0..1 repeat the image (read when first drawn)

private:
    int width_;
    int height_;
    std::string name_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint64_t id_;
};

// A rectangle of a texture with a pivot, as UI images and sprite renderers show it.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Vector4 rect{0, 0, 0, 0};   // x, y, width, height in texture pixels (y from the top)
    Vector2 pivot{0.5f, 0.5f};  // normalised, (0, 0) bottom left
    float pixelsPerUnit = 100.0f;
    std::string name;
    Vector4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels, for sliced drawing

    // The whole texture as a sprite; null texture gives null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // Texture coordinates of `rect`: uMin, vMin, uMax, vMax with (0, 0) the bottom-left
    // corner of the image, the convention of every uv in the engine.
    Vector4 UvRect() const;
    // Width and height in world units.
    Vector2 WorldSize() const { return Vector2(rect.z, rect.w) / pixelsPerUnit; }
};

}  // namespace eng
