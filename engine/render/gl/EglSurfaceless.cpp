/*
 * Creates a GLES 3 context that draws with no window or EGL surface, for use with framebuffer
 * objects. Create checks for the platform extension, opens and initialises the display, picks a
 * config, makes the context and leaves it current on the calling thread. Each step that fails puts
 * its reason in the error string and gives null. The object owns its context but not the
 * process-wide display.
 */
#include "engine/render/gl/EglSurfaceless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace eng {

#ifndef __EMSCRIPTEN__
namespace {
// Must be called right after the failing call, since eglGetError reports only the latest EGL call
// on this thread and resets the code as it is read.
std::string EglErrorText(const char* what) {
    return std::string(what) + " failed (EGL error 0x" + [] {
        char buf[16];
        std::snprintf(buf, sizeof(buf), "%04X", static_cast<unsigned>(eglGetError()));
        return std::string(buf);
    }() + ")";
}
}  // namespace
#endif

std::unique_ptr<EglSurfaceless> EglSurfaceless::Create(std::string& error) {
#ifdef __EMSCRIPTEN__
    // A page draws only into its canvas.
    error = "the browser has no surfaceless EGL";
    return nullptr;
#else
    // Asking without a display lists the client extensions, which tell whether the platform exists
    // before any display is opened. An EGL that cannot answer this query returns null.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless missing)";
        return nullptr;
    }
    // An extension function may not be exported by the library for linking, so its address is
    // looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "eglGetPlatformDisplayEXT is not available";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglErrorText("eglGetPlatformDisplayEXT(surfaceless)");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglErrorText("eglInitialize");
        return nullptr;
    }
    auto fail = [&](const std::string& why) -> std::unique_ptr<EglSurfaceless> {
        error = why;
        return nullptr;
    };
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(EglErrorText("eglBindAPI(GLES)"));
    // The surface type defaults to window support, so the explicit 0 is needed to let in configs
    // that cannot draw to a window.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       0,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match at all, so the count is tested as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        return fail("no EGL config with GLES 3 rendering");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail(EglErrorText("eglCreateContext(GLES 3.0)"));
    auto out = std::unique_ptr<EglSurfaceless>(new EglSurfaceless());
    out->display_ = display;
    out->context_ = context;
    // On failure the error text is read first; then `out` goes out of scope and its destructor
    // destroys the context.
    if (!out->MakeCurrent()) {
        error = EglErrorText("eglMakeCurrent(surfaceless)");
        return nullptr;
    }
    return out;
#endif
}

EglSurfaceless::~EglSurfaceless() {
    if (!display_) return;
    // The context is released first because EGL puts off destroying one that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // The display stays initialised: it is one per process, shared by every context, and
    // terminating it unloads the driver with allocations still owned by it.
    if (context_) eglDestroyContext(display_, context_);
}

bool EglSurfaceless::MakeCurrent() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace eng
