/*
 * Puts each system object's prefab in the registry, then adds the start-up hook that creates the
 * object, game manager first and cross-scene object second.
 */
#include "src/content/SystemTemplates.h"

#include "engine/core/Engine.h"
#include "src/content/ExistInAllScenesBuilder.h"
#include "src/economy/GameManagerLoader.h"
#include "src/shell/ExistInAllScenes.h"

void RegisterSystemTemplates(eng::Engine& engine) {
    GameManagerLoader::RegisterTemplate(engine.prefabs());
    engine.AddStartupHook(&GameManagerLoader::CreateGameManager);
    ExistInAllScenesBuilder::RegisterTemplate(engine.prefabs());
    engine.AddStartupHook(&ExistInAllScenes_Create::CreateManager);
}
