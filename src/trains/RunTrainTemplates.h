#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

// The templates of the train objects: the train set (its lead car, camera anchors and
// goal sparkle node), the cargo car and the crash body. A car is a path holder with the
// car object beside its path: path and car sit under the same parent at the origin.
class RunTrainTemplates {
public:
    static constexpr const char* kRunTrainPath = "Prefabs/MainGame/RunTrain";
    static constexpr const char* kTrainCarPath = "Prefabs/MainGame/TrainCar";
    static constexpr const char* kGameOverTrainPath = "Prefabs/MainGame/GameOverTrain";
    static constexpr const char* kLeadAnimController = "Anim/LeadTrain";
    static constexpr const char* kCargoAnimController = "Anim/CargoTrain";

    // Car collider and contact sensor, centred above the car's origin; the car faces +z.
    // The close-up looks down on the lead as steeply as the quarter view does.
    static constexpr float kCloseUpTilt = 58.0f;
    static constexpr float kCarWidth = 2.2f;
    static constexpr float kCarHeight = 2.6f;
    static constexpr float kCarLength = 6.4f;
    // The crash body's mass turns the impulses of a crash into a hop of a few units.
    static constexpr float kCrashBodyMass = 10.0f;

    static eng::GameObject* BuildRunTrain();
    static eng::GameObject* BuildTrainCar();
    static eng::GameObject* BuildGameOverTrain();
    static eng::Prefab RunTrainPrefab();
    static eng::Prefab TrainCarPrefab();
    static eng::Prefab GameOverTrainPrefab();
    static void Register(eng::PrefabRegistry& registry);
};
