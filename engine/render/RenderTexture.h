#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace eng {

// A colour (RGBA8) and depth target that cameras draw into and materials can show; own it
// through a shared_ptr (Create), which the GPU side watches to free its framebuffer.
// Its pixels live on the GPU; ReadPixels copies them back. Without a GPU backend
// (headless) nothing is ever drawn and reads give transparent black of the right size.
class RenderTexture : public std::enable_shared_from_this<RenderTexture> {
public:
    RenderTexture(int width, int height, int depthBits = 24, std::string name = {});
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24,
                                                 std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    const std::string& name() const { return name_; }
    uint64_t id() const { return id_; }

    // A texture of the pixels in (x, y, width, height), y from the top like Texture rows;
    // the rectangle is clamped into the target. Never null.
    std::shared_ptr<Texture> ReadPixels(int x, int y, int width, int height) const;
    std::shared_ptr<Texture> ReadPixels() const { return ReadPixels(0, 0, width_, height_); }

    // A pooled target of this size; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 24);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

private:
    int width_;
    int height_;
    int depthBits_;
    std::string name_;
    uint64_t id_;
};

}  // namespace eng
