#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace eng {

class Engine;
class EglSurfaceless;
class GlBackend;

// Rendering without a window or X server: an EGL surfaceless GLES 3 context drawing
// into an offscreen surface (720 x 1280 by default). Sets the Screen size to it.
class OffscreenContext {
public:
    // Null with the reason in `error` when EGL or GLES 3 is not available; the caller
    // then runs without rendering.
    static std::unique_ptr<OffscreenContext> Create(int width = 720, int height = 1280,
                                                    std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes this the engine's render backend.
    void Attach(Engine& engine);
    std::shared_ptr<RenderBackend> backend() const;
    // Makes the context current again (after another context was used).
    bool MakeCurrent();
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    std::string description() const;

private:
    OffscreenContext() = default;
    std::unique_ptr<EglSurfaceless> egl_;
    std::shared_ptr<GlBackend> backend_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace eng
