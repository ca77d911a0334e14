/*
 * Registers the layers, then the templates, then two scenes with the engine. The scenes are given
 * as lambdas, so their objects are built when the engine runs them and not during registration.
 */
#include "src/content/GameContent.h"

#include "engine/core/Engine.h"
#include "src/board/BoardTemplates.h"
#include "src/common/GameLayers.h"
#include "src/content/MainGameBuilder.h"
#include "src/content/ParticleTemplates.h"
#include "src/content/ResultScreenBuilder.h"
#include "src/content/ScratchSceneBuilder.h"
#include "src/content/SkinSelectScreenBuilder.h"
#include "src/content/SystemTemplates.h"
#include "src/content/TitleScreenBuilder.h"
#include "src/content/TrainModelTemplates.h"
#include "src/content/WindowTemplates.h"
#include "src/game/MainGameManager.h"

void RegisterGameContent(eng::Engine& engine) {
    GameLayers::Register();
    RegisterSystemTemplates(engine);
    ParticleTemplates::Register(engine.prefabs());
    TrainModelTemplates::Register(engine.prefabs());
    WindowTemplates::Register(engine.prefabs());
    BoardTemplates::Register(engine.prefabs());
    MainGameBuilder::RegisterTemplates(engine.prefabs());
    SkinSelectScreenBuilder::RegisterTemplates(engine.prefabs());
    engine.RegisterScene("TitleScene", [] {
        // The main game comes first, since the title screen is connected to its objects. The
        // result and skin screens need the title screen's flow, and the skin screen gets a null
        // manager when there is no main game object.
        const MainGameBuilder::Objects game = MainGameBuilder::Build();
        const TitleScreenBuilder::Objects ui = TitleScreenBuilder::Build();
        TitleScreenBuilder::ConnectMainGame(ui, game, game.screen);
        ResultScreenBuilder::Build(ui.flow);
        SkinSelectScreenBuilder::Build(ui.flow, game.game ? game.game->_SkinSelectManager.Get() : nullptr);
        TitleScreenBuilder::HideButtonsWithoutScreens(ui);
    });
    engine.RegisterScene(ScratchSceneBuilder::kSceneName, [] { ScratchSceneBuilder::Build(); });
}
