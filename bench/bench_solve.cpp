// Goals: solving the hardest shipped stage under 1 s and every shipped stage together
// under 10 s, single-threaded (routes followed line by line, the drawings that reach every
// goal played in full at game speed 5); grading every shipped stage under 10 s for 120
// stages (the counter "per120" gives the seconds 120 stages of the shipped mix would
// take); drafting at least one accepted 8 x 8, 2-train stage per second, and at least one
// accepted 8 x 10, 3-train stage per second around an idea.
// Also one full play of a solution and a full grade survey, for scale.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The shipped stage the solver takes longest over, timed once per run of the program:
// each stage's quickest of three solves (the machine's noise is smaller than the gaps
// between stages that way), the longest of those wins.
int SlowestSolveStage() {
    static const int slowest = [] {
        eng::Log::SetEchoToStderr(false);
        int stage = 1;
        double longest = -1;
        const int count = test::ShippedStageCount();
        for (int n = 1; n <= count; ++n) {
            double quickest = 1e30;
            for (int attempt = 0; attempt < 3; ++attempt) {
                StageSolver::Stats stats;
                StageSolver::Solve(Assets(), n, nullptr, &stats);
                quickest = std::min(quickest, stats.seconds);
            }
            if (quickest > longest) {
                longest = quickest;
                stage = n;
            }
        }
        return stage;
    }();
    return slowest;
}

void SolveSlowestStage(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const int stage = SlowestSolveStage();
    StageSolver::Stats stats;
    for (auto _ : state) {
        stats = {};
        auto solution = StageSolver::Solve(Assets(), stage, nullptr, &stats);
        if (!solution) state.SkipWithError("no solution");
        benchmark::DoNotOptimize(solution);
    }
    state.counters["followed"] = static_cast<double>(stats.drawings);
    state.counters["played"] = stats.played;
    state.counters["stage"] = stage;
}
BENCHMARK(SolveSlowestStage)->Unit(benchmark::kMillisecond);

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

void GradeSlowestStage(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    for (auto _ : state) {
        auto grade = StageGrade::Of(Assets(), SlowestSolveStage());
        if (!grade) state.SkipWithError("no grade");
        benchmark::DoNotOptimize(grade);
    }
}
BENCHMARK(GradeSlowestStage)->Unit(benchmark::kMillisecond);

void GradeEveryStage(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const int stages = test::ShippedStageCount();
    long long runs = 0;
    long long played = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        runs = 0;
        played = 0;
        const auto begin = std::chrono::steady_clock::now();
        for (int stage = 1; stage <= stages; ++stage) {
            auto survey = StageSolver::SurveyAll(Assets(), stage);
            if (!survey || !StageGrade::FromSurvey(*survey)) state.SkipWithError("a stage without a grade");
            if (survey) runs += survey->fullRuns;
            if (survey) played += survey->gameRuns;
            benchmark::DoNotOptimize(survey);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["stages"] = stages;
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["played"] = static_cast<double>(played);
    state.counters["per120"] = seconds * 120.0 / stages;
}
BENCHMARK(GradeEveryStage)->Unit(benchmark::kMillisecond)->Iterations(1);

// Drafts `count` stages a round, a new seed each; the counter is accepted drafts per second
// of wall time.
void Draft(benchmark::State& state, StageGenerator::Options options) {
    eng::Log::SetEchoToStderr(false);
    uint64_t seed = 1;
    int accepted = 0;
    for (auto _ : state) {
        options.seed = seed++;
        auto drafts = StageGenerator::Generate(Assets(), options);
        accepted += static_cast<int>(drafts.size());
        benchmark::DoNotOptimize(drafts);
    }
    state.counters["accepted"] = benchmark::Counter(accepted, benchmark::Counter::kIsRate);
}

void GenerateEightByEight(benchmark::State& state) {
    StageGenerator::Options options;
    options.width = 8;
    options.height = 8;
    options.trains = 2;
    options.count = 10;
    Draft(state, options);
}
BENCHMARK(GenerateEightByEight)->Unit(benchmark::kMillisecond)->Iterations(3);

// Drafts around one idea on 8 x 10 boards with three trains (four for four-trains).
void GenerateIdea(benchmark::State& state) {
    StageGenerator::Options options;
    options.width = 8;
    options.height = 10;
    options.trains = 3;
    options.count = 3;
    options.idea = static_cast<StageGenerator::Idea>(state.range(0));
    state.SetLabel(StageGenerator::IdeaName(options.idea));
    Draft(state, options);
}
BENCHMARK(GenerateIdea)
    ->DenseRange(static_cast<int>(StageGenerator::Idea::CrossingTiming),
                 static_cast<int>(StageGenerator::Idea::FourTrains))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void PlaySolution(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const int stage = SlowestSolveStage();
    const auto solution = StageSolver::Solve(Assets(), stage);
    if (!solution) {
        state.SkipWithError("no solution");
        return;
    }
    for (auto _ : state) {
        auto outcome = StageSimulator::Play(Assets(), stage, solution->drawing, {});
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(PlaySolution)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
