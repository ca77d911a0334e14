/*
 * Measures two physics costs: a fixed step full of moving triggers, and a single layer-filtered
 * ray cast. Both scenes are built inside a registered scene callback through the same box helper,
 * then stepped before timing so that start-up work is left out. In the first, movers shift the
 * cars in each fixed step and counters on the trigger objects add to one shared total, which is
 * reported per step. The second repeats one fixed ray over a still grid.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using eng::Vector3;

struct LaneMover : eng::Component {
    float speed = 10.0f;
    void FixedUpdate() override {
        Vector3 p = transform()->position();
        p.x += speed * eng::Time::FixedDeltaTime();
        // Subtracting the lane length instead of resetting to 0 keeps the overshoot: at 0.2 per
        // step, 99.9 becomes 100.1 and then 0.1, so the spacing between cars holds.
        if (p.x > 100.0f) p.x -= 100.0f;
        transform()->SetPosition(p);
    }
};

struct ContactCounter : eng::Component {
    // Must be set before the first physics step, as the callbacks write through it unchecked; the
    // target has to outlive the engine.
    int64_t* count = nullptr;
    void OnTriggerEnter(eng::Collider&) override { ++*count; }
    void OnTriggerStay(eng::Collider&) override { ++*count; }
    void OnTriggerExit(eng::Collider&) override { ++*count; }
};

eng::BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size, bool trigger,
                      eng::Transform* parent = nullptr) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    // Sets the world position after parenting, so callers pass world coordinates even for a child.
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

// Eight cars (a solid box and a kinematic sensor each) running along lanes through 60 coin
// triggers, beside 40 anchor sensors that each hold a static box: one 0.02 s frame is
// one fixed step with its callbacks.
void BM_FixedStepCarsAndTriggers(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::EngineOptions options;
    // With the frame as long as the fixed step, each Step call runs one physics step, which the
    // per-step counters rely on.
    options.frameSeconds = eng::Engine::kFixedDeltaTime;
    eng::Engine engine(options);
    int64_t callbacks = 0;
    engine.RegisterScene("S", [&callbacks] {
        for (int car = 0; car < 8; ++car) {
            eng::BoxCollider* body =
                Box("car", Vector3(12.5f * car, 0.5f, 10.0f * car + 5.0f), Vector3(2, 1, 4), false);
            body->gameObject()->SetTag("Train");
            body->gameObject()->AddComponent<LaneMover>();
            // As a child of the body, the sensor is carried along by the body's LaneMover and
            // needs no mover of its own.
            eng::BoxCollider* sensor =
                Box("sensor", body->transform()->position(), Vector3(1.8f, 1, 3.8f), true, body->transform());
            sensor->gameObject()->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
            sensor->gameObject()->AddComponent<ContactCounter>()->count = &callbacks;
        }
        for (int i = 0; i < 60; ++i) {
            eng::GameObject* coin = eng::GameObject::Create("coin");
            coin->SetTag("Item");
            // The z formula matches the car lanes, so coins lie in the cars' way: coin 8 is at x =
            // 20, z = 5, in the first lane. The pattern repeats after 56 coins, so the last four
            // share places with the first four.
            coin->transform()->SetPosition(Vector3(7.0f + 13.0f * (i % 7), 0.5f, 10.0f * (i % 8) + 5.0f));
            auto* sphere = coin->AddComponent<eng::SphereCollider>();
            sphere->SetIsTrigger(true);
            coin->AddComponent<ContactCounter>()->count = &callbacks;
        }
        for (int i = 0; i < 40; ++i) {
            // Four rows of ten from z = 90 on, clear of the last car lane at z = 75.
            const Vector3 at(10.0f * (i % 10), 0.3f, 10.0f * (i / 10) + 90.0f);
            eng::BoxCollider* anchor = Box("anchor", at, Vector3(1.2f), true);
            anchor->gameObject()->AddComponent<ContactCounter>()->count = &callbacks;
            Box("connect", at, Vector3(0.5f), false)->gameObject()->SetTag("ConneCollision");
        }
    });
    engine.LoadSceneImmediate("S");
    engine.StepFrames(5);
    auto& physics = engine.GetSystem<eng::PhysicsSystem>();
    // Drops the callbacks of the warm-up frames, including the first enters, so the average covers
    // timed steps only.
    callbacks = 0;
    size_t pairs = 0;
    for (auto _ : state) {
        engine.Step();
        pairs += physics.TriggerPairCount();
    }
    state.counters["pairs/step"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
    state.counters["callbacks/step"] =
        benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_FixedStepCarsAndTriggers)->Unit(benchmark::kMicrosecond);

// A touch ray from a camera above the board onto a 10 x 10 grid of tile colliders, most
// of them on the "Panel" layer; the query brings every collider up to date first.
void BM_RaycastOneHundredBoxes(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::Engine engine;
    engine.RegisterScene("S", [] {
        for (int i = 0; i < 100; ++i) {
            eng::BoxCollider* tile =
                Box("tile", Vector3(10.0f * (i % 10), -0.5f, 10.0f * (i / 10)), Vector3(10, 1, 10), false);
            // Every fifth tile goes on layer 0, which the mask 1 << 8 leaves out, so the query has
            // 20 tiles to reject.
            tile->gameObject()->SetLayer(i % 5 == 0 ? 0 : 8);
        }
    });
    engine.LoadSceneImmediate("S");
    engine.Step();
    const Vector3 camera(45, 80, -40);
    // The ray meets the tile tops at y = 0 on tile 66 (column 6, row 6), which is on layer 8. That
    // is about 127 units from the camera, inside the 200 limit, so the hit rate should read 1.
    const Vector3 target(62, 0, 57);
    int hits = 0;
    for (auto _ : state) {
        eng::RaycastHit hit;
        hits += eng::Physics::Raycast(camera, target - camera, hit, 200.0f, 1 << 8) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastOneHundredBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
