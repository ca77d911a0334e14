// Goal: reading a 400,000-line input script whose lines are out of frame order (a
// recording merged by hand, or written backwards) in well under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/InputScript.h"

namespace {

std::string BackwardsScript(int lines) {
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 24);
    for (int i = lines; i-- > 0;) {
        text += std::to_string(i / 4);
        text += (i % 4 == 0) ? " Began 360 640\n" : (i % 4 == 3) ? " Ended 360 640\n" : " Moved 361.5 642\n";
    }
    return text;
}

void BM_ParseOutOfOrderScript(benchmark::State& state) {
    const std::string text = BackwardsScript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto script = eng::InputScript::Parse(text, error);
        if (!script) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(script);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseOutOfOrderScript)->Arg(400'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
