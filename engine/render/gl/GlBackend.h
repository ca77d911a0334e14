#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace eng {

// The OpenGL ES 3.0 backend. Create and use it only while its context is current, and
// destroy it before the context. Meshes and textures are uploaded once and again only
// when their version changes; render textures become FBOs on first use.
class GlBackend final : public RenderBackend {
public:
    // Null (with the reason in `error`) when the current context cannot run the shaders.
    static std::shared_ptr<GlBackend> Create(std::string* error);
    ~GlBackend() override;

    // Draws the "surface" into an FBO of this size instead of framebuffer 0 (offscreen).
    bool UseOffscreenSurface(int width, int height);

    void BeginFrame(int surfaceWidth, int surfaceHeight, bool clearSurface) override;
    void Execute(const RenderPass& pass, const Lighting& lighting) override;
    void EndFrame() override;
    bool ReadPixels(const RenderTexture* target, int x, int y, int width, int height,
                    std::vector<uint8_t>& rgba) override;
    void BindSurface() override;
    GpuMemoryUse memoryUse() const override;
    int drawCalls() const override;
    std::string description() const override;

    struct Impl;

private:
    explicit GlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
