// Goal: making one day's puzzle, its proof included, median at most 300 ms natively (and
// under 1 s in the browser build). Fourteen consecutive days, so every weekday's band is
// in the median twice; the counter gives each day's time.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "src/stagekit/DailyPuzzle.h"

namespace {

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

void MakeDailyPuzzle(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const int64_t day = DailyPuzzle::DayIndex({2027, 1, 4}) + state.range(0);
    for (auto _ : state) {
        std::string error;
        auto draft = DailyPuzzle::ForDay(Assets(), DailyPuzzle::FromDayIndex(day), &error);
        if (!draft) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(draft);
    }
}
BENCHMARK(MakeDailyPuzzle)->DenseRange(0, 13)->Unit(benchmark::kMillisecond)->Iterations(1);

void MakeStagePastTheLast(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    for (auto _ : state) {
        std::string error;
        auto draft = DailyPuzzle::ForStage(Assets(), static_cast<int>(state.range(0)), &error);
        if (!draft) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(draft);
    }
}
BENCHMARK(MakeStagePastTheLast)->DenseRange(121, 127)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
