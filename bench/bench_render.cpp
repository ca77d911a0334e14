/*
 * Times whole rendered frames of a demo scene and of a stage-like board, and then the
 * frame-building work for that board without a GL context. The two drawn benchmarks share one
 * frame runner, which takes the scene builder as a parameter and borrows a single offscreen
 * context. Each benchmark makes its own engine and runs 40 frames before timing, so the figures
 * describe a settled scene.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/render/RenderSystem.h"

namespace {

eng::OffscreenContext* Context(std::string& why) {
    // Both statics are set on the first call only, so later benchmarks reuse the context, or get
    // the same failure reason without a new attempt. The returned pointer stays owned here.
    static std::string reason;
    static std::unique_ptr<eng::OffscreenContext> context = eng::OffscreenContext::Create(720, 1280, &reason);
    why = reason;
    return context.get();
}

// A stage-sized board: 8 x 12 tiles with a base, props and rails each, four trains of
// a few parts that move every frame, and two drawn lines.
void BuildStage() {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(eng::Vector3(0, 95, -55));
    cam->transform()->LookAt(eng::Vector3(0, 0, 0));
    cam->AddComponent<eng::Camera>()->backgroundColor = eng::Vector4(0.56f, 0.8f, 0.96f, 1);
    std::shared_ptr<eng::Material> tiles[2] = {eng::Material::Create("green", {0.47f, 0.8f, 0.38f, 1}),
                                               eng::Material::Create("orange", {1, 0.62f, 0.18f, 1})};
    auto rail = eng::Material::Create("rail", {0.25f, 0.25f, 0.3f, 1});
    auto sleeper = eng::Material::Create("sleeper", {0.95f, 0.9f, 0.8f, 1});
    // The plate, bar and tie meshes and their materials are made once and shared by all tiles,
    // which gives the batching repeated geometry to work on.
    auto plate = eng::MeshBuilder::Box(eng::Vector3(9.8f, 1, 9.8f));
    auto bar = eng::MeshBuilder::ExtrudePath({{-0.08f, 0}, {0.08f, 0}, {0.08f, 0.2f}, {-0.08f, 0.2f}},
                                             {{0, 0, -5}, {0, 0, -2}, {0, 0, 2}, {0, 0, 5}});
    auto tie = eng::MeshBuilder::Box(eng::Vector3(1.8f, 0.1f, 0.35f));
    // Each tile makes 9 meshes (plate, 2 rails, 6 sleepers), so 96 tiles make 864; four trains of
    // 6 parts bring the total to 888.
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 8; ++c) {
            eng::GameObject* tile = eng::GameObject::Create("Panel");
            // Centres the grid on the origin, with x from -35 to 35 and z from -55 to 55. The
            // plate is 1 high, so at y = -0.5 its top lies at 0.
            tile->transform()->SetPosition(eng::Vector3(c * 10 - 35, -0.5f, r * 10 - 55));
            eng::AddMesh(tile, plate, tiles[(r + c) % 2]);
            for (float x : {-0.6f, 0.6f}) {
                eng::GameObject* b = eng::GameObject::Create("Rail", tile->transform());
                b->transform()->SetLocalPosition(eng::Vector3(x, 0.5f, 0));
                eng::AddMesh(b, bar, rail);
            }
            for (int k = 0; k < 6; ++k) {
                eng::GameObject* t = eng::GameObject::Create("Sleeper", tile->transform());
                t->transform()->SetLocalPosition(eng::Vector3(0, 0.55f, -4.2f + k * 1.7f));
                eng::AddMesh(t, tie, sleeper);
            }
        }
    }
    struct Mover : eng::Component {
        float phase = 0;
        void Update() override {
            phase += eng::Time::DeltaTime();
            // Overwrites the z given at creation and keeps x. A phase of 2 puts the train at z =
            // -30; at 10 the fmod returns 0 and it starts again from -50.
            transform()->SetPosition(
                eng::Vector3(transform()->position().x, 1.5f, -50 + std::fmod(phase * 10, 100.0f)));
        }
    };
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* train = eng::GameObject::Create("Train");
        train->transform()->SetPosition(eng::Vector3(i * 20 - 30, 1.5f, 0));
        // Starting phases 2 seconds apart keep the trains 20 units from each other along z.
        train->AddComponent<Mover>()->phase = static_cast<float>(i) * 2;
        // Made anew for each train, unlike the tile materials, so the four trains do not share a
        // body material.
        auto body = eng::Material::Create("blue", {0.25f, 0.5f, 0.95f, 1});
        eng::AddMesh(train, eng::MeshBuilder::Box(eng::Vector3(2.5f, 2, 6)), body);
        eng::GameObject* boiler = eng::GameObject::Create("Boiler", train->transform());
        boiler->transform()->SetLocalEulerAngles(eng::Vector3(90, 0, 0));
        boiler->transform()->SetLocalPosition(eng::Vector3(0, 1.2f, 1));
        eng::AddMesh(boiler, eng::MeshBuilder::Cylinder(1, 4, 12), body);
        for (int w = 0; w < 4; ++w) {
            eng::GameObject* wheel = eng::GameObject::Create("Wheel", train->transform());
            wheel->transform()->SetLocalEulerAngles(eng::Vector3(0, 0, 90));
            // The low bit of w picks the side and w < 2 the end: wheel 0 sits at x = -1.3, z =
            // -1.5 and wheel 3 at x = 1.3, z = 1.5.
            wheel->transform()->SetLocalPosition(
                eng::Vector3(w % 2 ? 1.3f : -1.3f, -1, w < 2 ? -1.5f : 1.5f));
            eng::AddMesh(wheel, eng::MeshBuilder::Cylinder(0.6f, 0.3f, 10), rail);
        }
    }
    for (int i = 0; i < 2; ++i) {
        auto* line = eng::GameObject::Create("Line")->AddComponent<eng::LineRenderer>();
        for (int k = 0; k < 40; ++k) {
            // The count grows first so that index k exists when its position is set.
            line->SetPositionCount(k + 1);
            line->SetPosition(k, eng::Vector3(-20 + k, 0.3f, -20 + i * 30 + 3 * std::sin(k * 0.3f)));
        }
        line->startWidth = line->endWidth = 0.8f;
    }
}

// Build is any callable that fills the scene; it runs when the engine loads scene S.
template <class Build>
void RunFrames(benchmark::State& state, Build build) {
    eng::Log::SetEchoToStderr(false);
    std::string why;
    eng::OffscreenContext* context = Context(why);
    if (!context) {
        state.SkipWithError(why.c_str());
        return;
    }
    eng::EngineOptions options;
    options.headless = false;
    eng::Engine engine(options);
    engine.RegisterScene("S", build);
    engine.LoadSceneImmediate("S");
    context->Attach(engine);
    engine.StepFrames(40);  // past the warm-up, static batches settled
    // Kept outside the loop so its storage can be reused from one read to the next.
    std::vector<uint8_t> pixel;
    auto backend = context->backend();
    for (auto _ : state) {
        engine.Step();
        // Wait for the GPU (a one-pixel read) so the figure is whole frames, not queued ones.
        backend->ReadPixels(nullptr, 0, 0, 1, 1, pixel);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = backend->drawCalls();
}

void BM_DemoSceneFrame720x1280(benchmark::State& state) {
    RunFrames(state, [] { eng::BuildRenderDemoScene(); });
}
// Real time is used because waiting for the GPU may cost little CPU time yet belongs to the frame.
BENCHMARK(BM_DemoSceneFrame720x1280)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageFrame720x1280(benchmark::State& state) { RunFrames(state, BuildStage); }
BENCHMARK(BM_StageFrame720x1280)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU half alone (collect, batch, stream), as a headless tool would build it.
void BM_StageBuildFrameCpuOnly(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::Engine engine;
    engine.RegisterScene("S", BuildStage);
    engine.LoadSceneImmediate("S");
    engine.StepFrames(40);
    auto& system = engine.GetSystem<eng::RenderSystem>();
    // These extra builds bring the render system to a steady state, as no context is attached here
    // to draw the frames.
    for (int i = 0; i < 40; ++i) system.BuildFrame();
    for (auto _ : state) {
        // The step is timed together with the build, since it moves the trains and so gives the
        // build changed transforms to collect.
        engine.Step();
        benchmark::DoNotOptimize(system.BuildFrame());
    }
    state.counters["renderers"] = static_cast<double>(system.renderers().size());
    state.counters["items"] = system.stats().drawItems;
}
BENCHMARK(BM_StageBuildFrameCpuOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
