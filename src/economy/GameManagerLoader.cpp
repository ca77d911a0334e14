/*
 * Links registration and creation through PrefabPath: RegisterTemplate must have stored the
 * factory under that path before CreateGameManager asks for it, or the lookup comes back empty and
 * no object is made.
 */
#include "src/economy/GameManagerLoader.h"

#include <string>

#include "engine/core/GameObject.h"
#include "src/economy/GameManager.h"

void GameManagerLoader::CreateGameManager() {
    const std::optional<eng::Prefab> prefab = eng::Resources::LoadPrefab(std::string(PrefabPath));
    if (!prefab) return;
    eng::Instantiate(*prefab);
}

void GameManagerLoader::RegisterTemplate(eng::PrefabRegistry& registry) {
    registry.Register(std::string(PrefabPath), [] {
        eng::GameObject* root = eng::GameObject::Create("GameManager");
        root->AddComponent<GameManager>();
        return root;
    });
}
