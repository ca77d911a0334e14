// Goals: FromJson of the largest maps the reader takes (16 x 16 and 32 x 8) with 20 draw
// areas under 100 us; StageManager.InitSetting of the largest shipped stage, headless,
// under 2 ms.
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

std::string LargeMap(int width, int height) {
    const int tiles = width * height;
    nlohmann::json map;
    map["MapWidth"] = width;
    map["MapHeight"] = height;
    std::vector<int> data(tiles, 1), attributes(tiles, 0);
    attributes[0] = 1;
    attributes[tiles - 1] = 5;
    nlohmann::json anchors = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) {
        data[i * 27 % tiles] = 8;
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

void BM_FromJsonLargestLegal(benchmark::State& state) {
    const std::string text = LargeMap(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    MapDataToJson map;
    std::string error;
    if (!map.FromJson(text, error)) {
        state.SkipWithError(("the reader refuses the map: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        const bool ok = map.FromJson(text, error);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_FromJsonLargestLegal)->Args({16, 16})->Args({32, 8})->Unit(benchmark::kMicrosecond);

// The largest shipped stage, built into a fresh board each time as the game does at
// every stage start (the tile meshes are made by the first run and kept).
void BM_InitSettingLargestStage(benchmark::State& state) {
    eng::Engine engine;
    const bench::StageShape largest = bench::LargestStage();
    bench::StartStageEngine(engine, largest.number);
    eng::GameObject* root = bench::CreateStageRoot();
    engine.Step();
    const size_t objects = engine.ObjectCount();
    for (auto _ : state) {
        StageManager* board = bench::BuildBoard(root, root->transform());
        benchmark::DoNotOptimize(board->MapWidth());
        state.PauseTiming();
        eng::Destroy(board);  // the board's own teardown
        engine.Step();
        state.ResumeTiming();
    }
    if (engine.ObjectCount() != objects) state.SkipWithError("objects of a torn down board stayed behind");
    state.counters["stage"] = largest.number;
    state.counters["tiles"] = largest.tiles();
}
BENCHMARK(BM_InitSettingLargestStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
