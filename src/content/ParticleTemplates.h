#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "src/media/ParticleManager.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The game's effect templates ("Prefabs/Particle/<type name>") and the particle manager
// with its pool list ("Prefabs/System/ParticleManager").
//
// Effects for the 3D field are authored in world units (a tile is 10 units). Effects
// attached to UI nodes are authored in canvas pixels. Effects placed in front of a camera
// at a screen point (the coin bursts) are authored in design pixels of a 1280-pixel-high
// screen seen through a 60-degree camera at ParticleManager::cSCREEN_POZITION_Z.
class ParticleTemplates {
public:
    struct Entry {
        ParticleManager::ePARTICLE_TYPE type;
        int createVal;
        std::function<eng::GameObject*()> build;
    };

    // World size of one design pixel at the screen-effect distance.
    static float ScreenUnit();

    // Every template, in pool-list order.
    static const std::vector<Entry>& Entries();
    static std::string PathOf(ParticleManager::ePARTICLE_TYPE type);
    static void Register(eng::PrefabRegistry& registry);

    // Creates the manager's object under the parent (none: a scene root) with the pool
    // list of every template; its pools are built on its first frame.
    static eng::GameObject* BuildParticleManager(eng::Transform* parent = nullptr);
};
