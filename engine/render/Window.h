#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

class Engine;
class GlBackend;

struct WindowOptions {
    std::string title = "Railsketch";
    int width = 0;  // 0 x 0: the 720 x 1280 design scaled to fit the desktop
    int height = 0;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
};

// An SDL2 window with a GLES 3.0 context. The Screen size follows its drawable size.
// The app owns the loop: PollEvents, then Engine::Step, then Swap.
class Window {
public:
    // Null with the reason in `error` when no video driver or GLES 3 context is available.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {}, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The default window size for a desktop: 720 x 1280 when it fits with room to spare,
    // else 450 x 800, else the largest 9:16 size that fits.
    static Vector2 DefaultSize(int desktopWidth, int desktopHeight);

    // Makes this window the engine's render backend.
    void Attach(Engine& engine);
    std::shared_ptr<RenderBackend> backend() const;

    // Listeners see every SDL event PollEvents takes (the input module registers here).
    int AddEventListener(std::function<void(const SDL_Event&)> listener);
    void RemoveEventListener(int id);
    // Drains the SDL queue: resize updates the Screen, minimise and restore pause and
    // resume the current engine, and every event goes to the listeners and to `extra`.
    // False once closing was asked for (window close button or quit event).
    bool PollEvents(const std::function<void(const SDL_Event&)>& extra = {});
    void Swap();

    bool closeRequested() const { return closeRequested_; }
    bool hasFocus() const { return focused_; }
    Vector2 drawableSize() const;
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    Window() = default;
    void RefreshScreenSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::shared_ptr<GlBackend> backend_;
    std::map<int, std::function<void(const SDL_Event&)>> listeners_;
    int nextListenerId_ = 1;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool paused_ = false;
};

}  // namespace eng
