#include "src/content/SystemTemplates.h"

#include "engine/core/Engine.h"
#include "src/economy/GameManagerLoader.h"

void RegisterSystemTemplates(eng::Engine& engine) {
    GameManagerLoader::RegisterTemplate(engine.prefabs());
    engine.AddStartupHook(&GameManagerLoader::CreateGameManager);
}
