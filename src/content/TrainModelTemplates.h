#pragma once

#include <string>

#include "engine/core/Prefab.h"

// The train templates the main game loads by path: one lead model per skin
// ("Prefabs/MainGame/Models/Kisya/train_kisya_NNN"), the cargo-car models that the skin
// table's RearNum values name ("Prefabs/MainGame/Models/Kamotu/kamotu_NNN") and the
// smoke and exhaust effects of the cars.
class TrainModelTemplates {
public:
    static constexpr int kLeadCount = 15;
    static constexpr int kCargoCount = 15;
    // The state machines of the two kinds of car (states "stay", "train_reset",
    // "train_drive", "train_goal" and "stay", "kamotu_smallstay", "kamotu_start",
    // "kamotu_drive", "kamotu_goal").
    static constexpr const char* kLeadAnimController = "Anim/LeadTrain";
    static constexpr const char* kCargoAnimController = "Anim/CargoTrain";

    static std::string LeadPath(int number);
    static std::string CargoPath(int number);
    static void Register(eng::PrefabRegistry& registry);
};
