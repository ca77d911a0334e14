// Goals: solving the hardest shipped stage under 1 s and every shipped stage together
// under 10 s, single-threaded (routes followed line by line, the drawings that reach every
// goal played in full at game speed 5); grading every shipped stage under 10 s for 120
// stages (the counter "per120" gives the seconds 120 stages of the shipped mix would
// take); drafting at least one accepted 8 x 8, 2-train stage per second.
// Also one full play of a solution and a full grade survey, for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "src/stagekit/StageGenerator.h"
#include "src/stagekit/StageGrade.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolver.h"
#include "tests/support/StageFixture.h"

namespace {

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// The stage the solver takes longest over (three trains, three areas).
constexpr int kHardest = 36;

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
BENCHMARK(SolveStage)->Arg(kHardest)->Arg(60)->Arg(40)->Unit(benchmark::kMillisecond);

void SolveEveryStage(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const int stages = test::ShippedStageCount();
    for (auto _ : state) {
        for (int stage = 1; stage <= stages; ++stage) {
            auto solution = StageSolver::Solve(Assets(), stage);
            if (!solution) state.SkipWithError("a stage without a solution");
            benchmark::DoNotOptimize(solution);
        }
    }
    state.counters["stages"] = stages;
}
BENCHMARK(SolveEveryStage)->Unit(benchmark::kMillisecond)->Iterations(1);

void GradeStage(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    for (auto _ : state) {
        auto grade = StageGrade::Of(Assets(), static_cast<int>(state.range(0)));
        if (!grade) state.SkipWithError("no grade");
        benchmark::DoNotOptimize(grade);
    }
}
BENCHMARK(GradeStage)->Arg(kHardest)->Unit(benchmark::kMillisecond);

void GradeEveryStage(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const int stages = test::ShippedStageCount();
    long long runs = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        runs = 0;
        const auto begin = std::chrono::steady_clock::now();
        for (int stage = 1; stage <= stages; ++stage) {
            auto survey = StageSolver::SurveyAll(Assets(), stage);
            if (!survey || !StageGrade::FromSurvey(*survey)) state.SkipWithError("a stage without a grade");
            if (survey) runs += survey->fullRuns;
            benchmark::DoNotOptimize(survey);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["stages"] = stages;
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["per120"] = seconds * 120.0 / stages;
}
BENCHMARK(GradeEveryStage)->Unit(benchmark::kMillisecond)->Iterations(1);

void GenerateEightByEight(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    StageGenerator::Options options;
    options.width = 8;
    options.height = 8;
    options.trains = 2;
    options.count = 10;
    StageGenerator::Stats stats;
    uint64_t seed = 1;
    int accepted = 0;
    for (auto _ : state) {
        options.seed = seed++;
        stats = {};
        auto drafts = StageGenerator::Generate(Assets(), options, nullptr, &stats);
        accepted += static_cast<int>(drafts.size());
        benchmark::DoNotOptimize(drafts);
    }
    // Accepted drafts per second of wall time.
    state.counters["accepted"] = benchmark::Counter(accepted, benchmark::Counter::kIsRate);
}
BENCHMARK(GenerateEightByEight)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlaySolution(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const auto solution = StageSolver::Solve(Assets(), kHardest);
    if (!solution) {
        state.SkipWithError("no solution");
        return;
    }
    for (auto _ : state) {
        auto outcome = StageSimulator::Play(Assets(), kHardest, solution->drawing, {});
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(PlaySolution)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
