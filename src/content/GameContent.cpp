#include "src/content/GameContent.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/ui/UiDemoScene.h"
#include "src/common/GameLayers.h"
#include "src/content/ParticleTemplates.h"
#include "src/content/SystemTemplates.h"

void RegisterGameContent(eng::Engine& engine) {
    GameLayers::Register();
    RegisterSystemTemplates(engine);
    ParticleTemplates::Register(engine.prefabs());
    // Until the title screen exists, the title scene shows the engine's demo: 3D
    // meshes, rails, a line, a sprite, particles and a UI with a button to press.
    engine.RegisterScene("TitleScene", [] {
        eng::BuildRenderDemoScene();
        eng::BuildUiDemoScene();
    });
}
