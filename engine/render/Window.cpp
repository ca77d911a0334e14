/*
 * Opens an SDL window with a GLES context, starts the GL backend on it and feeds SDL events to the
 * engine and to registered listeners. Create builds the parts in order of dependence (video
 * subsystem, window, context, backend) and the destructor takes them down in reverse. PollEvents
 * keeps the close, focus and pause flags, and passes focus and pause on to the current engine only
 * when they change. Screen is refreshed from the drawable size at creation and on each resize
 * event.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"

namespace eng {

Vector2 Window::DefaultSize(int desktopWidth, int desktopHeight) {
    // Leave room for the title bar and panels.
    constexpr int kMargin = 80;
    const int usableH = desktopHeight - kMargin, usableW = desktopWidth - kMargin / 2;
    if (usableH >= 1280 && usableW >= 720) return Vector2(720, 1280);
    if (usableH >= 800 && usableW >= 450) return Vector2(450, 800);
    // A 1366 x 768 desktop leaves 688 usable rows, too few for either fixed size, so h is 688 and
    // the width 387. The height never goes below 320, even on a smaller desktop. Rounding down to
    // a multiple of 16 makes h * 9 / 16 come out whole.
    int h = std::max(320, std::min(usableH, usableW * 16 / 9));
    h -= h % 16;
    return Vector2(h * 9 / 16, h);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail(std::string("SDL video could not start: ") + SDL_GetError());
    }
    // From here on the destructor undoes whatever has been set up, so each later failure can
    // simply return. It also quits the SDL subsystems, which is why the object is made only after
    // they have started.
    auto out = std::unique_ptr<Window>(new Window());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
        // These values stay in use if neither bounds query succeeds; they lead DefaultSize to 720
        // x 1280 only if both margins fit, and 680 usable columns give 450 x 800 instead.
        SDL_Rect usable{0, 0, 720, 1400};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        const Vector2 size = DefaultSize(usable.w, usable.h);
        w = static_cast<int>(size.x);
        h = static_cast<int>(size.y);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    out->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!out->window_) return fail(std::string("SDL window could not be created: ") + SDL_GetError());
    out->context_ = SDL_GL_CreateContext(out->window_);
    if (!out->context_) return fail(std::string("GLES 3.0 context could not be created: ") + SDL_GetError());
    SDL_GL_MakeCurrent(out->window_, static_cast<SDL_GLContext>(out->context_));
    // A refused swap interval is not fatal, and it is worth a warning only when vsync was asked
    // for.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        Log::Warning(std::string("vsync could not be turned on: ") + SDL_GetError());
    }
    std::string why;
    // The backend compiles shaders and creates GL objects at once, so the context must already be
    // current.
    out->backend_ = GlBackend::Create(&why);
    if (!out->backend_) return fail("GLES backend could not start: " + why);
    out->RefreshScreenSize();
    return out;
}

Window::~Window() {
    // Deleting GL objects acts on the current context, so this one is made current before the
    // backend reference is dropped, and the context outlives that step.
    if (context_ && window_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    backend_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Attach(Engine& engine) { engine.GetSystem<RenderSystem>().SetBackend(backend_); }

std::shared_ptr<RenderBackend> Window::backend() const { return backend_; }

Vector2 Window::drawableSize() const {
    int w = 0, h = 0;
    // With high-DPI windows the drawable can have more pixels than the window's nominal size, so
    // the size is asked for in pixels.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vector2(w, h);
}

void Window::RefreshScreenSize() {
    const Vector2 size = drawableSize();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    Screen::SetSafeArea(Vector4(0, 0, size.x, size.y));
}

int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    const int id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void Window::RemoveEventListener(int id) { listeners_.erase(id); }

bool Window::PollEvents(const std::function<void(const SDL_Event&)>& extra) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // One gate for every source of pausing: minimising a window that then loses focus pauses
        // the engine once, because the second call finds paused_ already set. The flag changes
        // even when there is no current engine to tell.
        auto setPaused = [this](bool paused) {
            if (paused_ == paused) return;
            paused_ = paused;
            if (Engine* engine = Engine::TryCurrent()) engine->SetApplicationPause(paused);
        };
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closeRequested_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        RefreshScreenSize();
                        break;
                    // On a desktop, a window in the background counts as a paused app.
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_FOCUS_LOST: {
                        const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        if (focused_ != focused) {
                            focused_ = focused;
                            if (Engine* engine = Engine::TryCurrent()) engine->SetApplicationFocus(focused);
                        }
                        setPaused(!focused);
                        break;
                    }
                    case SDL_WINDOWEVENT_MINIMIZED:
                        setPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        setPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        // The copy lets a listener add or remove listeners during the call without upsetting the
        // loop. One removed midway still gets the current event, and one added starts with the
        // next.
        const auto snapshot = listeners_;
        for (const auto& [id, fn] : snapshot) fn(e);
        if (extra) extra(e);
    }
    // Nothing here clears the flag, so once closing has been asked for, later calls return false
    // too.
    return !closeRequested_;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace eng
