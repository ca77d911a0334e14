// Goals: FromJson of a 24 x 24 map with 20 draw areas under 100 us; StageManager.InitSetting
// of the largest shipped stage, headless, under 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/BenchStage.h"
#include "engine/core/Core.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/BoardTemplates.h"
#include "src/board/MapDataToJson.h"
#include "src/board/StageManager.h"
#include "src/board/TileBuilder.h"

namespace {

std::string LargeMap() {
    nlohmann::json map;
    map["MapWidth"] = 24;
    map["MapHeight"] = 24;
    std::vector<int> data(24 * 24, 1), attributes(24 * 24, 0);
    attributes[0] = 1;
    attributes[24 * 24 - 1] = 5;
    nlohmann::json anchors = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) {
        data[i * 27 % (24 * 24)] = 8;
        anchors.push_back({{"m_cAnchorL", {true}},
                           {"m_cAnchorR", {false}},
                           {"m_cAnchorT", {true}},
                           {"m_cAnchorB", {true}}});
    }
    map["MapData"] = data;
    map["AttributeData"] = attributes;
    map["DrawAreaAnchor"] = anchors;
    return map.dump();
}

void BM_FromJson24x24(benchmark::State& state) {
    const std::string text = LargeMap();
    MapDataToJson map;
    for (auto _ : state) {
        const bool ok = map.FromJson(text);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_FromJson24x24)->Unit(benchmark::kMicrosecond);

// The largest shipped stage, built into a fresh board each time as the game does at
// every stage start (the tile meshes are made by the first run and kept).
void BM_InitSettingLargestStage(benchmark::State& state) {
    eng::Engine engine;
    bench::StartStageEngine(engine, 12);
    eng::GameObject* root = bench::CreateStageRoot();
    for (auto _ : state) {
        StageManager* board = bench::BuildBoard(root, root->transform());
        benchmark::DoNotOptimize(board->MapWidth());
        state.PauseTiming();
        eng::Destroy(board);
        for (eng::Transform* child : root->transform()->children()) eng::Destroy(child->gameObject());
        engine.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitSettingLargestStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
