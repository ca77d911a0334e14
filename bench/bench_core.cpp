/*
 * Times the engine's frame loop under two loads: 1000 objects with a small Update each, and 10,000
 * coroutines that wait a single frame. Each benchmark builds its own engine and scene before
 * timing starts.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"

namespace {

// Does almost nothing per update, so the measured time is mostly the engine's own cost per
// component.
struct Spinner : eng::Component {
    float angle = 0;
    void Update() override { angle += eng::Time::DeltaTime(); }
};

void BM_FrameStep1000Objects(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::Engine engine;
    engine.RegisterScene("S", [] {
        for (int i = 0; i < 1000; ++i) eng::GameObject::Create("obj")->AddComponent<Spinner>();
    });
    engine.LoadSceneImmediate("S");
    engine.Step();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameStep1000Objects)->Unit(benchmark::kMicrosecond);

eng::Routine OneFrame() { co_await eng::NextFrame{}; }

void BM_TenThousandOneFrameRoutines(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::Engine engine;
    engine.RegisterScene("S", [] {});
    engine.LoadSceneImmediate("S");
    auto* host = eng::GameObject::Create("host")->AddComponent<Spinner>();
    for (auto _ : state) {
        // Starting the routines is timed along with the two frames that follow, so one iteration
        // covers all three.
        for (int i = 0; i < 10000; ++i) host->StartRoutine(OneFrame());
        engine.Step();
        engine.Step();
    }
}
BENCHMARK(BM_TenThousandOneFrameRoutines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
