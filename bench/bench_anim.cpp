/*
 * Measures two costs of the animation system: stepping a scene full of animators, and parsing a
 * controller from JSON. Both use the same kController text, so the parse figure belongs to the
 * controller being played.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Core.h"

namespace {

// A looping state moving and scaling a child, with an event per pass: about what a
// pulsing anchor or a bobbing coin plays.
constexpr const char* kController = R"({
  "parameters": [{"name": "tri_Next", "type": "trigger"}],
  "layers": [{"states": [
    {"name": "Loop", "length": 0.5, "loop": true,
     "curves": [
       {"property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]},
       {"path": "Child", "property": "localScale.x", "interpolation": "smooth", "keys": [[0, 1], [1, 2]]},
       {"path": "Child", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 360]]}
     ],
     "events": [{"time": 0.5, "function": "Pulse"}]},
    {"name": "Other", "length": 1.0}
  ],
  "transitions": [{"from": "Loop", "to": "Other", "conditions": [{"trigger": "tri_Next"}]}]}]
})";

void BM_AnimateAnimatorsWithCurves(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    std::string error;
    const auto controller = eng::AnimatorController::ParseText(kController, "bench", error);
    eng::Engine engine;
    // The animators share one parsed controller, so parsing stays out of the timing. Nothing here
    // sets tri_Next, so they keep playing Loop.
    engine.RegisterScene("S", [&] {
        for (int64_t i = 0; i < state.range(0); ++i) {
            auto* go = eng::GameObject::Create("animated");
            // The name must match the "Child" path in the curves, which is how they find the
            // object to scale and turn.
            eng::GameObject::Create("Child", go->transform());
            go->AddComponent<eng::Animator>()->SetRuntimeAnimatorController(controller);
        }
    });
    engine.LoadSceneImmediate("S");
    // One frame runs before the timed loop, keeping first-frame work out of the result.
    engine.Step();
    for (auto _ : state) engine.Step();
    // Counts one animator in one frame as an item: 100 animators over 1000 iterations give
    // 100,000, so rates compare across both sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimateAnimatorsWithCurves)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParseController(benchmark::State& state) {
    std::string error;
    // DoNotOptimize keeps the otherwise unused result from letting the compiler drop the parse.
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::AnimatorController::ParseText(kController, "bench", error));
}
BENCHMARK(BM_ParseController)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
