// Goal: a share code opened in under 50 ms natively: decoded, checked by the validator and
// its lines played headless to a clear, on the shipped stage with the most trains, in a
// scratch asset folder already made. Also measured: the same with the survey of every
// drawing for an idle-line clear, and the first check of a process, which copies the
// asset folder.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchStage.h"
#include "src/stagekit/ShareCode.h"

namespace {

std::string CodeOfMostTrains(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    std::string error;
    const auto stage = ShareCode::FromAssets(bench::AssetRoot(), bench::MostTrainsStage().number, error);
    const auto code = stage ? ShareCode::Encode(*stage, error) : std::nullopt;
    if (!code) state.SkipWithError(error.c_str());
    return code.value_or("");
}

void Open(benchmark::State& state, ShareCode::Verifier& verifier, const std::string& code, bool survey) {
    std::string error;
    const auto stage = ShareCode::Decode(code, error);
    if (stage) error = verifier.Verify(*stage, {.surveyIdleClears = survey});
    if (!error.empty()) state.SkipWithError(error.c_str());
}

void BM_OpenCodeLinesPlayed(benchmark::State& state) {
    const std::string code = CodeOfMostTrains(state);
    ShareCode::Verifier verifier(bench::AssetRoot());
    Open(state, verifier, code, false);  // makes the scratch folder
    for (auto _ : state) Open(state, verifier, code, false);
    state.counters["stage"] = bench::MostTrainsStage().number;
    state.counters["chars"] = static_cast<double>(code.size());
}
BENCHMARK(BM_OpenCodeLinesPlayed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCodeWithIdleSurvey(benchmark::State& state) {
    const std::string code = CodeOfMostTrains(state);
    ShareCode::Verifier verifier(bench::AssetRoot());
    Open(state, verifier, code, true);
    for (auto _ : state) Open(state, verifier, code, true);
}
BENCHMARK(BM_OpenCodeWithIdleSurvey)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCodeFirstInProcess(benchmark::State& state) {
    const std::string code = CodeOfMostTrains(state);
    for (auto _ : state) {
        ShareCode::Verifier verifier(bench::AssetRoot());
        Open(state, verifier, code, false);
    }
}
BENCHMARK(BM_OpenCodeFirstInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
