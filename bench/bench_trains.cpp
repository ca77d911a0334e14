// Goals: the game logic of one frame while every train runs (cars on their carts, contact
// sensors, exhaust, goal tests, the route hand-over, the UI), headless at normal speed:
// 30 us on the shipped stage with the most trains, 50 us on the largest legal boards
// (16 x 16 and 32 x 8) with four trains.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/BenchStage.h"
#include "engine/core/Core.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolution.h"
#include "tests/support/TempDir.h"

namespace {

using Drawing = StageSimulator::Drawing;

// Frames of the run only: each run starts from a fresh stage with its lines drawn and
// ends with the phase machine's result; building and drawing are not timed.
void RunFrames(benchmark::State& state, const std::filesystem::path& assets, int stage,
               const Drawing& drawing) {
    eng::Log::SetEchoToStderr(false);
    std::unique_ptr<StageSimulator> sim;
    auto restart = [&]() -> bool {
        sim.reset();
        sim = std::make_unique<StageSimulator>(assets, stage);
        if (!sim->Ready()) {
            state.SkipWithError(sim->Error().c_str());
            return false;
        }
        const std::string problem = sim->Draw(drawing);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return false;
        }
        return true;
    };
    if (!restart()) return;
    const int trains = sim->TrainCount();
    const int tiles = sim->Board()->MapWidth() * sim->Board()->MapHeight();
    int64_t frames = 0, runs = 1;
    for (auto _ : state) {
        sim->Engine().Step();
        ++frames;
        if (sim->ResultMigrationCheck() != -1) {
            state.PauseTiming();
            const bool ok = restart();
            ++runs;
            state.ResumeTiming();
            if (!ok) break;
        }
    }
    state.counters["stage"] = stage;
    state.counters["trains"] = trains;
    state.counters["tiles"] = tiles;
    state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(runs);
}

void BM_RunFrameMostTrainsStage(benchmark::State& state) {
    const int stage = bench::MostTrainsStage().number;
    eng::AssetPaths::SetAssetRoot(bench::AssetRoot());
    const std::optional<Drawing> drawing = StageSolution::Load(stage);
    if (!drawing) {
        state.SkipWithError("the stage has no shipped solution");
        return;
    }
    RunFrames(state, bench::AssetRoot(), stage, *drawing);
}
BENCHMARK(BM_RunFrameMostTrainsStage)->Unit(benchmark::kMicrosecond);

// Four lanes with a draw area each, at the corner of a board padded with blank tiles to
// the largest size the reader takes.
void BM_RunFrameFourTrainsPadded(benchmark::State& state) {
    test::TempDir dir;
    bench::InstallPaddedFourTrains(dir.Path(), static_cast<int>(state.range(0)),
                                   static_cast<int>(state.range(1)));
    const Drawing drawing(4, StageSimulator::AreaLines{{"Anchor_T0", "Anchor_B0"}});
    RunFrames(state, dir.Path(), 1, drawing);
}
BENCHMARK(BM_RunFrameFourTrainsPadded)->Args({16, 16})->Args({32, 8})->Unit(benchmark::kMicrosecond);

// The same board without trains: what a frame costs before the trains add theirs.
void BM_FrameBoardOnlyLargestStage(benchmark::State& state) {
    eng::Engine engine;
    bench::StartStageEngine(engine, bench::LargestStage().number);
    eng::GameObject* root = bench::CreateStageRoot();
    bench::BuildBoard(root, root->transform());
    engine.StepFrames(3);
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameBoardOnlyLargestStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
