#include "src/content/GameContent.h"

#include "engine/core/Engine.h"

void RegisterGameContent(eng::Engine& engine) {
    // The title scene hosts the game's screens; it starts empty until they exist.
    engine.RegisterScene("TitleScene", [] {});
}
