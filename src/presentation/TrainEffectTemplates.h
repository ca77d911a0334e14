#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

// The templates that TrainParticleControl creates and destroys: the steam smoke that
// pours from a chimney while the locomotive runs, and one short exhaust puff.
class TrainEffectTemplates {
public:
    static constexpr const char* kSmokePath = "Prefabs/MainGame/Effect/eff_smoke";
    static constexpr const char* kExhaustgasPath = "Prefabs/MainGame/Effect/eff_Exhaustgas";

    // Both rise in world space whatever the carrier's rotation, and leave their trail
    // behind a moving car.
    static eng::GameObject* BuildSmoke();
    static eng::GameObject* BuildExhaustgas();
    static void Register(eng::PrefabRegistry& registry);
};
