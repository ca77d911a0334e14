/*
 * Keeps an image as one byte array, four bytes a pixel and row after row, and converts to and from
 * 0..1 floats at its edges. Fill raises the version itself, while SetPixel leaves that to the
 * caller. A sprite shares ownership of its texture and turns a top-down pixel rectangle into
 * bottom-up texture coordinates.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

namespace {
// Atomic, so textures built on different threads still get different ids.
std::atomic<uint64_t> g_nextTextureId{1};

// Clamps before scaling and then rounds: 1.5 gives 255, -0.2 gives 0, and 0.5 (127.5) gives 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0),
      id_(g_nextTextureId++) {}

Vector4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vector4(0);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Vector4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const Vector4& rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = ToByte(rgba.r);
    pixels_[i + 1] = ToByte(rgba.g);
    pixels_[i + 2] = ToByte(rgba.b);
    pixels_[i + 3] = ToByte(rgba.a);
}

void Texture::Fill(const Vector4& rgba) {
    const uint8_t c[4] = {ToByte(rgba.r), ToByte(rgba.g), ToByte(rgba.b), ToByte(rgba.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::copy(c, c + 4, pixels_.begin() + static_cast<long>(i));
    MarkChanged();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = Vector4(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    sprite->pivot = pivot;
    // WorldSize divides by this value, so zero or a negative number falls back to 100.
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    sprite->name = texture->name();
    sprite->texture = std::move(texture);
    return sprite;
}

Vector4 Sprite::UvRect() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return Vector4(0, 0, 1, 1);
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // Flips y: in a 100 x 200 texture, rect (10, 20, 30, 40) gives u 0.1 to 0.4 and v 0.7 to 0.9.
    return Vector4(rect.x / w, 1.0f - (rect.y + rect.w) / h, (rect.x + rect.z) / w, 1.0f - rect.y / h);
}

}  // namespace eng
