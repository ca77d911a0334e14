/*
 * Turns the command line into one run of the game and an exit code. RunApp settles the asset root
 * first, because a shared level is opened from it; a browser build then hands over to the page,
 * while a desktop run binds the store, opens the level and plays with or without a window. Both
 * desktop runs start the input tape, boot the game, step frames and then save the recording. The
 * game reaches its store through the static pointer in eng::PlayerPrefs, so that is bound before
 * boot. Bad arguments or a failed boot give 2; a failed replay, window or screenshot gives 1.
 */
#include "apps/railsketch/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "apps/railsketch/BrowserRun.h"
#include "apps/railsketch/CommandLine.h"
#include "apps/railsketch/RunSummary.h"
#include "apps/railsketch/SharedLevel.h"
#include "apps/railsketch/WindowedRun.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/debug/DebugSettings.h"
#include "src/shell/SaveNotice.h"

namespace railsketch {

namespace {

using Clock = std::chrono::steady_clock;

// With --data-dir saves the file is saves/prefs.db; without the flag the engine picks the place.
std::filesystem::path StorePath(const CommandLine& options) {
    if (options.dataDir.empty()) return eng::KeyValueStore::DefaultPath();
    return std::filesystem::path(options.dataDir) / "prefs.db";
}

// Restores the static store on every way out, so nothing points at a dead store.
struct StoreBinding {
    explicit StoreBinding(eng::KeyValueStore& store) { eng::PlayerPrefs::SetStore(&store); }
    ~StoreBinding() { eng::PlayerPrefs::SetStore(nullptr); }
};

// Scripted touches in, recorded touches out: the same inputs give the same frames.
class InputTape {
public:
    // Runs before BootGame, so the script and the recorder are in place for the first frame.
    // Replay and record can be used together; false means the script did not load, and the run
    // stops there.
    bool Begin(const CommandLine& options) {
        if (!options.replay.empty()) {
            auto script = eng::InputScript::Load(options.replay);
            if (!script) {
                std::fprintf(stderr, "railsketch: cannot replay '%s' (see the log above)\n",
                             options.replay.c_str());
                return false;
            }
            eng::Input::SetScript(*script);
        }
        // An empty path doubles as the "not recording" mark that End checks.
        recordTo_ = options.record;
        if (!recordTo_.empty()) eng::Input::StartRecording();
        return true;
    }
    void End() {
        if (recordTo_.empty()) return;
        if (!eng::Input::StopRecording().Save(recordTo_)) {
            std::fprintf(stderr, "railsketch: could not write the recording to '%s'\n", recordTo_.c_str());
        }
        // Clearing the path makes a second End do nothing.
        recordTo_.clear();
    }

private:
    std::string recordTo_;
};

eng::EngineOptions MakeEngineOptions(const CommandLine& options, bool headless) {
    eng::EngineOptions engineOptions;
    engineOptions.headless = headless;
    // EntropySeed is passed, not called, so LaunchSeed draws from it only when it needs a fresh
    // seed.
    engineOptions.seed = LaunchSeed(options, headless, EntropySeed);
    return engineOptions;
}

// Plays a fixed number of frames without a window, then prints the summary and writes the picture
// if they were asked for.
int RunHeadless(const CommandLine& options) {
    // A screenshot needs a GPU context; without one the frames still run.
    std::unique_ptr<eng::OffscreenContext> offscreen;
    if (!options.screenshot.empty()) {
        std::string error;
        // Without --size both sides are 0, and the frame becomes 720 x 1280.
        const bool sized = options.width > 0 && options.height > 0;
        offscreen =
            eng::OffscreenContext::Create(sized ? options.width : 720, sized ? options.height : 1280, &error);
        if (!offscreen) {
            std::fprintf(stderr,
                         "railsketch: no GL available for --screenshot (%s); running the frames anyway\n",
                         error.c_str());
        }
    }
    // Declared after the offscreen context, so the engine is destroyed first and the context
    // outlives it. The engine is headless only when no context was made.
    eng::Engine engine(MakeEngineOptions(options, offscreen == nullptr));
    if (offscreen) offscreen->Attach(engine);
    InputTape tape;
    if (!tape.Begin(options)) return 1;
    if (!BootGame(engine, options)) return 2;
    // No --frames leaves -1, which plays one frame; --frames 0 boots the game and steps none. A
    // quit request ends the loop early.
    const int frames = options.frames < 0 ? 1 : options.frames;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step();
    tape.End();
    if (options.stats) std::printf("%s\n", HeadlessRunSummary().c_str());
    int code = 0;
    // Without a context this is skipped, so missing GL does not change the exit code. The picture
    // shows the last frame stepped, and is taken before the engine quits.
    if (offscreen && !engine.GetSystem<eng::RenderSystem>().SaveFramePng(options.screenshot)) {
        std::fprintf(stderr, "railsketch: could not write the screenshot '%s'\n", options.screenshot.c_str());
        code = 1;
    }
    engine.Quit();
    return code;
}

int RunWindowed(const CommandLine& options) {
    std::string error;
    auto run = WindowedRun::Start(options, error);
    if (!run) {
        std::fprintf(stderr, "railsketch: cannot open a window: %s\n(use --headless to run without one)\n",
                     error.c_str());
        return 1;
    }
    InputTape tape;
    if (!tape.Begin(options)) return 1;
    if (!BootGame(run->engine(), options)) return 2;
    while (run->Frame()) {
        // Without vsync, hold the frame rate the game asked for.
        const int fps = eng::Time::TargetFrameRate();
        // At 60 fps the wait lasts until about 16.7 ms after the frame began; a frame that took
        // longer goes on at once, as that time has passed. With --stats nothing is held here, so
        // this wait does not pace the measured frames.
        if (fps > 0 && !options.stats) {
            std::this_thread::sleep_until(run->frameStart() + std::chrono::duration_cast<Clock::duration>(
                                                                  std::chrono::duration<double>(1.0 / fps)));
        }
    }
    tape.End();
    run->Finish();
    if (options.stats) std::printf("%s\n", run->stats().Summary().c_str());
    return 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
    std::string error;
    const auto options = ParseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "railsketch: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    // A wrong --assets folder ends the run instead of falling back to another one.
    if (!options->assetsDir.empty()) {
        if (!std::filesystem::is_directory(options->assetsDir)) {
            std::fprintf(stderr, "railsketch: --assets %s is not a folder\n", options->assetsDir.c_str());
            return 2;
        }
        eng::AssetPaths::SetAssetRoot(options->assetsDir);
    } else if (!std::filesystem::is_directory(eng::AssetPaths::LocateDefaultRoot())) {
        // A build folder outside the checkout still finds the checkout's assets.
        eng::AssetPaths::SetAssetRoot(RAILSKETCH_SOURCE_ASSETS);
    }

#ifdef __EMSCRIPTEN__
    // The page's frames carry on after main returns.
    return StartInBrowser(*options);
#endif
    // Declared before the binding and the level, so it is destroyed after both.
    eng::KeyValueStore store(StorePath(*options));
    StoreBinding binding(store);
    // Dumps the player's own store before a shared level is opened, so --level leaves no mark in
    // the dump.
    if (options->dumpStore) {
        std::fputs(store.DumpText().c_str(), stdout);
        return 0;
    }
    // Checked before the game's engine exists: the check plays the stage in one of its own.
    std::unique_ptr<SharedLevel> level;
    // A refused code leaves this null, and the game then starts on the player's own store.
    if (!options->level.empty()) level = SharedLevel::Open(options->level, store);
    // Replaces the pointer set by the binding: with a level the game writes to the level's copy,
    // while the final Save still goes to the player's store.
    eng::PlayerPrefs::SetStore(level ? &level->store() : &store);

    // Whoever cannot keep the progress hears it from the game, not only from the log.
    SaveNotice::Watch(store);
    DebugSettings::ForceEnable(options->debug);
    const int code = options->headless ? RunHeadless(*options) : RunWindowed(*options);
    // Quitting flushes the store.
    store.Save();
    return code;
}

}  // namespace railsketch
