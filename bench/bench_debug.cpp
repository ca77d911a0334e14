/*
 * Measures what the debug tools cost per frame by stepping the same title scene in three states.
 * Each run sets up its own offscreen context and preference store, boots the game, lets it settle
 * and then times single engine steps. The preference store and the debug switch are set globally,
 * so they are put in place before the boot and put back after the engine is gone.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchStage.h"
#include "engine/core/Core.h"
#include "engine/devui/DevOverlay.h"
#include "engine/render/OffscreenContext.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/debug/DebugSettings.h"
#include "src/debug/DebugSystemControl.h"

namespace {

// Travels through the benchmark's integer argument, hence the casts at registration and on
// reading.
enum class Tools { Absent, Closed, MenuOpen };

// One whole frame of the title scene drawn offscreen at 720 x 1280: without the debug
// tools, with them present but closed (as during a stage), and with the menu open.
void BM_TitleFrame(benchmark::State& state) {
    const auto tools = static_cast<Tools>(state.range(0));
    std::string why;
    auto context = eng::OffscreenContext::Create(720, 1280, &why);
    if (!context) {
        state.SkipWithError(("no GL: " + why).c_str());
        return;
    }
    eng::Log::SetEchoToStderr(false);
    eng::AssetPaths::SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
    eng::KeyValueStore store;
    eng::PlayerPrefs::SetStore(&store);
    DebugSettings::ForceEnable(tools != Tools::Absent);
    {
        // The inner scope destroys the engine before the store is detached below, so its teardown
        // still finds the preferences in place.
        const std::unique_ptr<eng::Engine> game = bench::BootOffscreenGame(*context);
        eng::Engine& engine = *game;
        engine.StepFrames(90);
        if (DebugSystemControl* control = DebugSystemControl::Instance()) {
            control->DebugButtonTransparent();
            control->SetMenuOpen(tools == Tools::MenuOpen);
        }
        // Lets the menu change take effect before timing starts, so that the measured frames show
        // the chosen state.
        engine.StepFrames(2);
        for (auto _ : state) engine.Step();
        const eng::DevOverlay* overlay = engine.FindSystem<eng::DevOverlay>();
        // Shows in the report whether the overlay really ran; 0 also stands for no overlay at all.
        state.counters["overlay_frames"] = overlay ? static_cast<double>(overlay->framesRun()) : 0.0;
        engine.Quit();
    }
    DebugSettings::ForceEnable(false);
    // The store is a local variable, so the global pointer must not outlive this function.
    eng::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_TitleFrame)
    ->Arg(static_cast<int>(Tools::Absent))
    ->Arg(static_cast<int>(Tools::Closed))
    ->Arg(static_cast<int>(Tools::MenuOpen))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
