#pragma once

namespace eng {
class Engine;
}

// Registers the templates of the persistent system objects under "Prefabs/System/" and
// the start-up hooks that create them before the first scene loads.
void RegisterSystemTemplates(eng::Engine& engine);
