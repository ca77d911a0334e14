#pragma once

#include <string_view>

#include "engine/core/Prefab.h"

// Brings GameManager to life before the first scene loads.
class GameManagerLoader {
public:
    static constexpr std::string_view PrefabPath = "Prefabs/System/GameManager";

    // Start-up hook: instantiates the template at PrefabPath (its GameManager wakes at
    // once). Without the template the loader's error is logged and nothing is created.
    static void CreateGameManager();

    // The template: one object carrying GameManager.
    static void RegisterTemplate(eng::PrefabRegistry& registry);
};
