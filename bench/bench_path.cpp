#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Core.h"
#include "engine/path/PathCart.h"
#include "engine/path/SmoothPath.h"

namespace {

// The track points of a curve tile: 11 points on a quarter circle of radius 5.
std::vector<eng::Vector3> CurveTile() {
    std::vector<eng::Vector3> out;
    for (int i = 0; i <= 10; ++i) {
        const float a = static_cast<float>(i) / 10.0f * std::numbers::pi_v<float> / 2;
        out.emplace_back(5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a));
    }
    return out;
}

std::vector<eng::Vector3> StraightTile() {
    std::vector<eng::Vector3> out;
    for (int i = 0; i <= 10; ++i) out.emplace_back(0.0f, 0.0f, static_cast<float>(i));
    return out;
}

// What the route follower does at every tile: replace the waypoints (rebuilding the
// table), then the cart reads positions along the new path.
void BM_Build11PointsAndEvaluate1000(benchmark::State& state) {
    const std::vector<eng::Vector3> points = state.range(0) ? CurveTile() : StraightTile();
    eng::SmoothCurve curve;
    for (auto _ : state) {
        curve.SetWaypoints(points);
        const float step = curve.Length() / 999.0f;
        eng::Vector3 sum(0.0f);
        for (int i = 0; i < 1000; ++i) sum += curve.PositionAt(step * static_cast<float>(i));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Build11PointsAndEvaluate1000)->ArgName("curve")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 400 cars, each with its own path and cart on a curve tile, for one frame.
void BM_400CartsOneFrame(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::Engine engine;
    engine.RegisterScene("S", [] {
        const std::vector<eng::Vector3> points = CurveTile();
        for (int i = 0; i < 400; ++i) {
            auto* car = eng::GameObject::Create("car");
            auto* path = car->AddComponent<eng::SmoothPath>();
            path->SetWaypoints(points);
            auto* cart = car->AddComponent<eng::PathCart>();
            cart->SetPath(path);
            cart->SetSpeed(0.001f);  // stays mid-path for the whole run
            cart->SetPosition(path->PathLength() / 2);
        }
    });
    engine.LoadSceneImmediate("S");
    engine.Step();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_400CartsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
