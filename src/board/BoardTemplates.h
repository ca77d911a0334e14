#pragma once

#include "engine/core/Prefab.h"

// Registers every template the board loads by path: tiles, stage backgrounds, the goal
// marker and the field-item layouts.
class BoardTemplates {
public:
    static void Register(eng::PrefabRegistry& registry);
};
