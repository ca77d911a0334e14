#pragma once

#include "engine/core/Prefab.h"

namespace eng {
class GameObject;
}

// The persistent root "Prefabs/System/ExistInAllScenesPrefab": ExistInAllScenes with
// its always-present canvas and one object per persistent manager under it.
class ExistInAllScenesBuilder {
public:
    static constexpr int kCanvasSortingOrder = 900;

    static eng::GameObject* Build();
    static void RegisterTemplate(eng::PrefabRegistry& registry);
};
