/*
 * Brings up windowless rendering in stages: an EGL context, a GL backend, then an offscreen
 * surface, handing out an object only when each stage succeeded. The Screen is set last, so a
 * failed Create leaves its size untouched. Teardown goes the other way, backend before context.
 */
#include "engine/render/OffscreenContext.h"

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/EglSurfaceless.h"
#include "engine/render/gl/GlBackend.h"

namespace eng {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string* error) {
    std::string why;
    auto egl = EglSurfaceless::Create(why);
    if (!egl) {
        if (error) *error = "offscreen rendering unavailable: " + why;
        return nullptr;
    }
    // GL calls need a context, so this comes after EGL. From here on an early return releases what
    // was built so far through the local pointers.
    auto backend = GlBackend::Create(&why);
    if (!backend) {
        if (error) *error = "offscreen rendering unavailable: " + why;
        return nullptr;
    }
    if (!backend->UseOffscreenSurface(width, height)) {
        if (error) *error = "offscreen rendering unavailable: the offscreen framebuffer is incomplete";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    auto out = std::unique_ptr<OffscreenContext>(new OffscreenContext());
    out->egl_ = std::move(egl);
    out->backend_ = std::move(backend);
    out->width_ = width;
    out->height_ = height;
    Screen::SetSize(width, height);
    Screen::SetSafeArea(Vector4(0, 0, width, height));
    return out;
}

OffscreenContext::~OffscreenContext() {
    // GL objects go while their context is still current.
    if (egl_) egl_->MakeCurrent();
    backend_.reset();
    egl_.reset();
}

void OffscreenContext::Attach(Engine& engine) { engine.GetSystem<RenderSystem>().SetBackend(backend_); }

std::shared_ptr<RenderBackend> OffscreenContext::backend() const { return backend_; }

bool OffscreenContext::MakeCurrent() { return egl_ && egl_->MakeCurrent(); }

void OffscreenContext::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    Screen::SetSize(width, height);
    Screen::SetSafeArea(Vector4(0, 0, width, height));
}

std::string OffscreenContext::description() const {
    return backend_ ? backend_->description() : std::string();
}

}  // namespace eng
