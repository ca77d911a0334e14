#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "apps/railsketch/FrameStats.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"

namespace railsketch {

struct CommandLine;

// Content, the start stage and the first scene; false (with the reason printed) when
// the scene asked for is not part of this build.
bool BootGame(eng::Engine& engine, const CommandLine& options);

// The game in a window: the desktop's loop and the browser's animation frames both call
// Frame(), so a frame is the same everywhere: the window's events, one engine step,
// the swap.
class WindowedRun {
public:
    using Clock = std::chrono::steady_clock;

    // Null (with the reason in `error`) when no window can be opened.
    static std::unique_ptr<WindowedRun> Start(const CommandLine& options, std::string& error);
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Runs one frame; false (without running it) once the game or the window asked to
    // end or the frame budget of --frames is spent.
    bool Frame();
    // Flushes what the last frame drew to the screenshot file, when one was asked for,
    // and shuts the engine down.
    void Finish();

    eng::Engine& engine() { return engine_; }
    eng::Window& window() { return *window_; }
    Clock::time_point frameStart() const { return frameStart_; }
    int64_t frames() const { return frame_; }
    const FrameStats& stats() const { return stats_; }

private:
    explicit WindowedRun(const CommandLine& options);
    void UpdateInputMapping();

    const CommandLine& options_;
    eng::Engine engine_;
    std::unique_ptr<eng::Window> window_;
    FrameStats stats_;
    Clock::time_point frameStart_{};
    Clock::time_point last_{};
    int64_t frame_ = 0;
};

}  // namespace railsketch
