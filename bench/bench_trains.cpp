// Goal: one frame with every train of the largest shipped stage running (cars on their
// carts, contact sensors, exhaust, goal tests and the route hand-over) under 50 us.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchStage.h"
#include "engine/core/Core.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/BoardTemplates.h"
#include "src/board/StageDataConfigManager.h"
#include "src/board/StageManager.h"
#include "src/content/TrainModelTemplates.h"
#include "src/game/MainGameManager.h"
#include "src/trains/TrainManager.h"

namespace {

bool AnyTrainEnded(const TrainManager& trains) {
    if (trains.GameOverCheck()) return true;
    for (const auto& set : trains._RunTrainArray) {
        if (set && set->_AllTrainClassArray.size() > 0 && set->_AllTrainClassArray[0]->_GoalFlag) return true;
    }
    return false;
}

void BM_FrameAllTrainsRunningLargestStage(benchmark::State& state) {
    eng::Engine engine;
    bench::StartStageEngine(engine, 12);
    TrainModelTemplates::Register(engine.prefabs());

    eng::GameObject* root = bench::CreateStageRoot();
    StageManager* board = bench::BuildBoard(root, root->transform());
    engine.StepFrames(3);

    auto* trains = eng::GameObject::Create("TrainManager")->AddComponent<TrainManager>();
    trains->_RunTrainParent = trains->transform();
    auto* loop = eng::GameObject::Create("MainGameManager")->AddComponent<MainGameManager>();
    loop->SetEnabled(false);
    loop->m_cStageManager = board;
    loop->_TrainManager = trains;

    const eng::Prefab lead = *eng::Resources::LoadPrefab(TrainModelTemplates::LeadPath(1));
    const eng::Prefab cargo = *eng::Resources::LoadPrefab(TrainModelTemplates::CargoPath(1));
    std::vector<std::shared_ptr<eng::Material>> materials;
    if (auto mats = board->GetTrainMatData()) materials.assign(mats->begin(), mats->end());

    // A fresh start of every train, run until the cargo cars are moving too.
    auto restart = [&] {
        trains->Reset();
        engine.Step();
        trains->InitSetting(board->GetCurrentStageTrainNum(), lead, cargo, materials);
        loop->TrainInitPosSetting();
        engine.Step();  // the carts put the cars on their start tiles
        trains->StartTrain();
        engine.StepFrames(70);
    };
    restart();
    int64_t frames = 0;
    int64_t runs = 1;
    for (auto _ : state) {
        engine.Step();
        auto& sets = trains->_proRunTrainArray();
        for (uint8_t i = 0; i < sets.size(); ++i) {
            trains->GoalCheck(i);
            if (RunTrainData* set = sets[i].Get()) {
                for (const auto& car : set->_AllTrainClassArray) loop->RouteUpdate(car.Get());
            }
        }
        ++frames;
        if (AnyTrainEnded(*trains)) {
            state.PauseTiming();
            restart();
            ++runs;
            state.ResumeTiming();
        }
    }
    state.counters["trains"] = board->GetCurrentStageTrainNum();
    state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(runs);
}
BENCHMARK(BM_FrameAllTrainsRunningLargestStage)->Unit(benchmark::kMicrosecond);

// The same board without trains: what a frame costs before the trains add theirs.
void BM_FrameBoardOnlyLargestStage(benchmark::State& state) {
    eng::Engine engine;
    bench::StartStageEngine(engine, 12);
    eng::GameObject* root = bench::CreateStageRoot();
    bench::BuildBoard(root, root->transform());
    engine.StepFrames(3);
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameBoardOnlyLargestStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
