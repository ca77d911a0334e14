// Goal: MainGameManager.MainGameUpdate in the drawing phase of the largest shipped
// stage under 20 us per frame, with no finger down and with a finger held on the board
// (a ray cast per frame).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchStage.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/content/MainGameBuilder.h"
#include "src/content/TrainModelTemplates.h"
#include "src/game/GameSceneManager.h"
#include "src/game/MainGameManager.h"
#include "src/shell/GameFlowManager.h"

namespace {

void MainGameUpdateDrawLargestStage(benchmark::State& state, bool fingerDown) {
    eng::Log::SetEchoToStderr(false);
    eng::AssetPaths::SetAssetRoot(bench::AssetRoot());
    eng::KeyValueStore store;
    eng::PlayerPrefs::SetStore(&store);
    const int stage = bench::LargestStage().number;
    eng::PlayerPrefs::SetInt("STAGE_NUM", stage);
    eng::PlayerPrefs::SetInt("SELECT_SKIN_NUM", 1);
    {
        eng::Engine engine;
        engine.RegisterScene("Bench", [] {});
        engine.LoadSceneImmediate("Bench");
        MainGameBuilder::RegisterTemplates(engine.prefabs());
        TrainModelTemplates::Register(engine.prefabs());
        GameFlowManager* flow = eng::GameObject::Create("GameFlowManager")->AddComponent<GameFlowManager>();
        const MainGameBuilder::Objects objects = MainGameBuilder::Build();
        engine.Step();
        flow->CurrentGameScene(GameFlowManager::eGameScene::MAIN_GAME);
        objects.scene->StartGameFunc();
        engine.StepFrames(90);  // anchors set up, camera in the top view
        if (fingerDown) {
            // Between two tiles of the middle of the board: the ray hits, no anchor is near.
            eng::Input::InjectTouch(eng::TouchPhase::Began, eng::Vector2(360, 640));
            engine.Step();
            eng::Input::InjectTouch(eng::TouchPhase::Stationary, eng::Vector2(360, 640));
            engine.Step();
        }
        MainGameManager* game = objects.game.Get();
        if (!game || game->m_ePhase != MainGameManager::PHASE::Draw) {
            state.SkipWithError("the stage did not reach the drawing phase");
        } else {
            for (auto _ : state) game->MainGameUpdate(false);
            state.counters["stage"] = stage;
        }
    }
    eng::PlayerPrefs::SetStore(nullptr);
}
void BM_MainGameUpdateDrawIdle(benchmark::State& state) { MainGameUpdateDrawLargestStage(state, false); }
void BM_MainGameUpdateDrawFingerHeld(benchmark::State& state) { MainGameUpdateDrawLargestStage(state, true); }
BENCHMARK(BM_MainGameUpdateDrawIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainGameUpdateDrawFingerHeld)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
