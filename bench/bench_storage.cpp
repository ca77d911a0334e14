// Goal: 1,000 key-value store writes followed by one Save() in under 20 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "railsketch-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::vector<std::string> MakeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("key" + std::to_string(i));
    return keys;
}

// The same 1,000 keys rewritten each time, as a running game does.
void BM_Write1000ThenSave(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    BenchFolder folder;
    const std::vector<std::string> keys = MakeKeys();
    eng::KeyValueStore store(folder.path / "prefs.db");
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : keys) store.SetInt(key, round);
        if (!store.Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_Write1000ThenSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// A flush as the game makes it: a few keys (coins, stage, tickets), then Save(), with
// the journal copied into the main file after each save (arg 1, the game's way) or left
// in the -wal (arg 0).
void BM_FlushFewKeys(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    BenchFolder folder;
    eng::KeyValueStore store(folder.path / "prefs.db");
    store.SetCheckpointAfterSave(state.range(0) != 0);
    int round = 0;
    for (auto _ : state) {
        ++round;
        store.SetInt("TOTAL_COIN", round);
        store.SetInt("STAGE_NUM", round % 12 + 1);
        store.SetInt("SCRATCH_ITEM", round % 4);
        if (!store.Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_FlushFewKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 new keys into a store that was just created.
void BM_Write1000ThenSaveFreshStore(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    BenchFolder folder;
    const std::vector<std::string> keys = MakeKeys();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = folder.path / ("prefs" + std::to_string(++round) + ".db");
        auto store = std::make_unique<eng::KeyValueStore>(file);
        state.ResumeTiming();
        for (const std::string& key : keys) store->SetInt(key, round);
        if (!store->Save()) state.SkipWithError("Save failed");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Write1000ThenSaveFreshStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
