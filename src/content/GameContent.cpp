#include "src/content/GameContent.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/ui/UiDemoScene.h"

void RegisterGameContent(eng::Engine& engine) {
    // Until the title screen exists, the title scene shows the engine's demo: 3D
    // meshes, rails, a line, a sprite, particles and a UI with a button to press.
    engine.RegisterScene("TitleScene", [] {
        eng::BuildRenderDemoScene();
        eng::BuildUiDemoScene();
    });
}
