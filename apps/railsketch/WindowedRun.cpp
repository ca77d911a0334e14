/*
 * Boots the game on an engine and drives that engine from a real window. Start() builds the run,
 * opens the window, attaches it to the engine and passes SDL events on to the input system;
 * Frame() is then called until it returns false, and Finish() closes the run. BootGame() stands
 * apart from the class: it works on whatever engine it is handed and also allows for headless
 * options. The run keeps a reference to the CommandLine, so the caller's object must outlive it.
 */
#include "apps/railsketch/WindowedRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "apps/railsketch/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/content/GameContent.h"
#include "src/debug/DebugActions.h"
#include "src/shell/GameFlowManager.h"
#include "src/stagekit/DailyPuzzle.h"

#ifndef __EMSCRIPTEN__
// The browser build has no developer tools (Dear ImGui is not built for it).
#include "engine/devui/DevOverlay.h"
#endif

namespace railsketch {

namespace {

eng::EngineOptions MakeEngineOptions(const CommandLine& options) {
    eng::EngineOptions engineOptions;
    engineOptions.headless = false;
    // Every launch of a window plays differently unless --seed fixes it.
    engineOptions.seed = LaunchSeed(options, false, EntropySeed);
    return engineOptions;
}

}  // namespace

// The scene check comes before the stage is saved and the engine booted, so an unknown --scene
// returns false before either step.
bool BootGame(eng::Engine& engine, const CommandLine& options) {
    RegisterGameContent(engine);
    if (!engine.HasScene(options.scene)) {
        std::fprintf(stderr, "railsketch: --scene %s: this build has no such scene\n", options.scene.c_str());
        return false;
    }
    if (options.stage) {
        // Past the shipped stages a stage is made for the number, up to the last one the
        // plate can name.
        const int stage = *options.stage;
        // Both keys get the same capped number. If 30 stages shipped and the cap were 999, --stage
        // 40 would store 40 and --stage 5000 would store 999, while --stage 30 takes the other
        // branch.
        if (stage > DebugActions::StageCount()) {
            eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_NUM,
                                     std::min<int>(stage, ConstDefine::MAX_STAGESHOWNUM));
            eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_SHOWNAME,
                                     std::min<int>(stage, ConstDefine::MAX_STAGESHOWNUM));
            eng::PlayerPrefs::Save();
        } else {
            DebugActions::SetSavedStage(stage);
        }
    }
    // A date that does not parse falls back to the clock's day, except in a headless run, where it
    // stays empty so that the run does not depend on the day it is started.
    std::optional<DailyPuzzle::Date> today = DailyPuzzle::ParseDate(options.date);
    if (!today && !options.headless) {
        using std::chrono::system_clock;
        today = DailyPuzzle::FromUnixSeconds(
            std::chrono::duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count());
    }
    std::vector<std::string> problems;
    // Problems found here are logged and the boot goes on. The call comes before Boot(), so the
    // preparation is done when the first scene starts.
    DailyPuzzle::PrepareForPlay(eng::AssetPaths::AssetRoot(), today, problems);
    for (const std::string& problem : problems) eng::Log::Error("railsketch: " + problem);
    engine.Boot(options.scene);
    if (options.scene == GameFlowManager::SceneNameOf(GameFlowManager::eGameScene::SCRATCH)) {
        if (GameFlowManager* flow = GameFlowManager::Instance())
            flow->CurrentGameScene(GameFlowManager::eGameScene::SCRATCH);
    }
    return true;
}

WindowedRun::WindowedRun(const CommandLine& options)
    : options_(options), engine_(MakeEngineOptions(options)) {}

std::unique_ptr<WindowedRun> WindowedRun::Start(const CommandLine& options, std::string& error) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    auto run = std::unique_ptr<WindowedRun>(new WindowedRun(options));
    eng::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    run->window_ = eng::Window::Create(windowOptions, &error);
    if (!run->window_) return nullptr;
    // The listener keeps a raw pointer. It stays good when the unique_ptr is returned, since
    // moving the pointer does not move the object.
    WindowedRun* self = run.get();
    run->window_->Attach(run->engine_);
    run->window_->AddEventListener([self](const SDL_Event& event) {
        // SIZE_CHANGED is sent for size changes made by the program as well as by the user. The
        // mapping is renewed before the input system sees the event.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            self->UpdateInputMapping();
        }
        eng::Input::HandleSdlEvent(event);
#ifndef __EMSCRIPTEN__
        if (eng::DevOverlay* overlay = self->engine_.FindSystem<eng::DevOverlay>())
            overlay->HandleSdlEvent(event);
#endif
    });
    // The first mapping is set by hand, without waiting for a size event.
    run->UpdateInputMapping();
    return run;
}

// Mouse and finger positions arrive in window points; the game reads drawable pixels.
void WindowedRun::UpdateInputMapping() {
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_->sdlWindow(), &pointsW, &pointsH);
    const eng::Vector2 pixels = window_->drawableSize();
    // A window 720 points wide with 1440 drawable pixels gives scale 2, so 0.5 is passed on below.
    // A width of 0 points falls back to 1 and avoids the division.
    const float scale = pointsW > 0 ? pixels.x / static_cast<float>(pointsW) : 1.0f;
    eng::Input::SetWindowToScreenTransform(1.0f / scale, eng::Vector2(0, 0));
    eng::Input::SetWindowSize(pointsW, pointsH);
}

bool WindowedRun::Frame() {
    if (engine_.quitRequested() || !window_->PollEvents()) return false;
    // A negative budget means no limit. With --frames 3 the calls at frame_ 0, 1 and 2 run and the
    // fourth returns false.
    if (options_.frames >= 0 && frame_ >= options_.frames) return false;
    const auto now = Clock::now();
    frameStart_ = now;
    // The first frame has no predecessor: last_ still holds the clock's epoch, and the difference
    // would be a huge step. It takes the engine's configured frame length instead.
    const double dt =
        frame_ == 0 ? engine_.options().frameSeconds : std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // The first frame's dt is not a measured time, so it is left out: N frames give N - 1 samples.
    if (frame_ > 0) stats_.Add(dt);
    engine_.Step(dt);
    window_->Swap();
    ++frame_;
    return true;
}

void WindowedRun::Finish() {
    // The picture has to be saved before Quit(), while the engine still has its render system
    // running.
    if (!options_.screenshot.empty())
        engine_.GetSystem<eng::RenderSystem>().SaveFramePng(options_.screenshot);
    engine_.Quit();
}

}  // namespace railsketch
