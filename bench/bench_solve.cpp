// Goal: solving the hardest shipped stage (Stage12: three trains, two draw areas) under
// 2 s: routes followed line by line, the drawings that reach every goal played in full
// at game speed 5. Also one full play of its solution, for scale.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "src/game/StageSimulator.h"
#include "src/game/StageSolver.h"

namespace {

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

void SolveStage(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const int stage = static_cast<int>(state.range(0));
    StageSolver::Stats stats;
    for (auto _ : state) {
        stats = {};
        auto solution = StageSolver::Solve(Assets(), stage, nullptr, &stats);
        if (!solution) state.SkipWithError("no solution");
        benchmark::DoNotOptimize(solution);
    }
    state.counters["followed"] = static_cast<double>(stats.drawings);
    state.counters["played"] = stats.played;
}
BENCHMARK(SolveStage)->Arg(12)->Arg(10)->Unit(benchmark::kMillisecond);

void PlaySolution(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const auto solution = StageSolver::Solve(Assets(), 12);
    if (!solution) {
        state.SkipWithError("no solution");
        return;
    }
    for (auto _ : state) {
        auto outcome = StageSimulator::Play(Assets(), 12, solution->drawing, {});
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(PlaySolution)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
