#pragma once

namespace eng {
class Engine;
}

// Registers the game's scenes, templates and start-up hooks with an engine.
void RegisterGameContent(eng::Engine& engine);
