// Goals: a whole stage played in-process with its shipped lines (build, draw, run to the
// result with a finger held, as `stagetool play` does) at 2,000 times its game time or more,
// on the shipped stage with the most trains; and what `stagetool play` spends before
// its first simulated frame (a fresh engine, the tables, the board, the lines) under 15 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/BenchStage.h"
#include "engine/core/Core.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolution.h"

namespace {

std::optional<StageSimulator::Drawing> ShippedLines(benchmark::State& state, int stage) {
    eng::Log::SetEchoToStderr(false);
    eng::AssetPaths::SetAssetRoot(bench::AssetRoot());
    std::optional<StageSimulator::Drawing> drawing = StageSolution::Load(stage);
    if (!drawing) state.SkipWithError("the stage has no shipped solution");
    return drawing;
}

void BM_WholeStageInProcess(benchmark::State& state) {
    const int stage = bench::MostTrainsStage().number;
    const auto drawing = ShippedLines(state, stage);
    if (!drawing) return;
    double gameSeconds = 0;
    for (auto _ : state) {
        StageSimulator sim(bench::AssetRoot(), stage);
        const std::string problem = sim.Ready() ? sim.Draw(*drawing) : sim.Error();
        if (!problem.empty() || sim.RunToResult({}).result != StageSimulator::Result::Clear) {
            state.SkipWithError(problem.empty() ? "the shipped lines did not clear the stage"
                                                : problem.c_str());
            break;
        }
        // Game time: the stage as long as it lasts at normal speed.
        gameSeconds += sim.Engine().time().time;
    }
    state.counters["stage"] = stage;
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeStageInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// Everything before the first simulated frame of the run.
void BM_PlayStartUp(benchmark::State& state) {
    const int stage = bench::MostTrainsStage().number;
    const auto drawing = ShippedLines(state, stage);
    if (!drawing) return;
    for (auto _ : state) {
        auto sim = std::make_unique<StageSimulator>(bench::AssetRoot(), stage);
        const std::string problem = sim->Ready() ? sim->Draw(*drawing) : sim->Error();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
        state.PauseTiming();
        sim.reset();
        state.ResumeTiming();
    }
    state.counters["stage"] = stage;
}
BENCHMARK(BM_PlayStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
