// Goals: opening the skin shop (its 15 tiles built, their pictures and the prices set)
// under 2 ms of CPU, and a frame of the open shop while its strip slides between pages
// under 0.2 ms of CPU.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Core.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/content/SkinSelectScreenBuilder.h"
#include "src/economy/PriceData.h"
#include "src/economy/ScrollRectControl.h"
#include "src/economy/SelectSkinData.h"
#include "src/economy/SkinPanel.h"
#include "src/economy/SkinSelectManager.h"

namespace {

// Sets up a skin shop with known saved data for one benchmark and takes it down again. The engine
// is held by pointer because the asset root, the store and the saved values must be in place
// before it is constructed.
struct ShopBench {
    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    SkinSelectManager* shop = nullptr;
    SkinSelectScreenBuilder::Objects screen;

    ShopBench() {
        eng::Log::SetEchoToStderr(false);
        eng::AssetPaths::SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
        eng::PlayerPrefs::SetStore(&store);
        eng::PlayerPrefs::SetInt("SKINDATA", 1);
        // Keys "1" to "15" get 1 for the first six and 0 for the rest; the next line then changes
        // key "3" to 2, so all three values occur.
        for (int i = 1; i <= 15; ++i) eng::PlayerPrefs::SetInt(std::to_string(i), i <= 6 ? 1 : 0);
        eng::PlayerPrefs::SetInt("3", 2);
        eng::PlayerPrefs::SetInt("TOTAL_COIN", 40);
        engine = std::make_unique<eng::Engine>();
        engine->RegisterScene("Bench", [] {});
        engine->LoadSceneImmediate("Bench");
        SkinSelectScreenBuilder::RegisterTemplates(engine->prefabs());
        // The manager must exist before the screen is built, as Build takes it as an argument.
        shop = eng::GameObject::Create("MainGameManager")->AddComponent<SkinSelectManager>();
        screen = SkinSelectScreenBuilder::Build(nullptr, shop);
        screen.screen->SetActive(true);
        engine->Step();
    }
    ~ShopBench() {
        // The engine goes first, while the store is still attached for anything that uses it
        // during teardown. Then the static shop data is reset, and the store is detached before
        // the member itself is destroyed.
        engine.reset();
        SelectSkinData::ResetForTests();
        PriceData::ResetForTests();
        eng::PlayerPrefs::SetStore(nullptr);
    }
    bool Opened() const { return shop->_SkinPanelArray.size() == 15 && shop->Panel(15) != nullptr; }
};

void BM_ShopOpen(benchmark::State& state) {
    ShopBench bench;
    for (auto _ : state) {
        // Runs up to the screen's first animation wait: tiles, pictures, buttons, prices.
        bench.shop->SelectSkinInit();
        state.PauseTiming();
        if (!bench.Opened()) {
            state.SkipWithError("the shop did not build its tiles");
            break;
        }
        // Stops the opening sequence at its wait; otherwise the step below could resume it after
        // its tiles are gone.
        bench.shop->StopAllRoutines();
        for (const auto& tile : bench.shop->_SkinPanelArray) eng::Destroy(tile->gameObject());
        // Both lists are emptied by hand so that the next opening starts from nothing and the size
        // check sees 15 again, not 30.
        bench.shop->_SkinPanelArray.clear();
        bench.shop->GetSkinIndexList.clear();
        bench.engine->Step();  // the old tiles go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopOpen)->Unit(benchmark::kMicrosecond);

void BM_ShopFrameWhileTheStripSlides(benchmark::State& state) {
    ShopBench bench;
    bench.shop->SelectSkinInit();
    // Runs the opening through its waits, so that only sliding frames are timed.
    bench.engine->StepFrames(90);
    ScrollRectControl* scroll = bench.screen.scroll;
    // At least two pages are needed, or the first and last page would be the same and nothing
    // would slide.
    if (!bench.Opened() || !scroll || scroll->SlideContentList().size() < 2) {
        state.SkipWithError("the shop did not open with a paging strip");
        return;
    }
    const int last = static_cast<int>(scroll->SlideContentList().size()) - 1;
    int slides = 0;
    for (auto _ : state) {
        // A new slide starts only when the previous one has ended, so the strip keeps moving from
        // end to end: with three pages it goes 0, 2, 0, 2.
        if (!scroll->CurrentSlideFlag()) {
            scroll->SlideToPage(scroll->CurrenPage() == 0 ? last : 0);
            ++slides;
        }
        bench.engine->Step();
    }
    // A count of zero would mean that the frames measured a resting strip.
    state.counters["slides"] = slides;
}
BENCHMARK(BM_ShopFrameWhileTheStripSlides)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
