#pragma once

#include <string>

#include "engine/core/Core.h"

// The one record of which logical scene the game is in, and the loader of the three
// engine scenes. Persistent singleton.
class GameFlowManager : public eng::Component {
public:
    enum class eGameScene {
        NONE = -1,
        TITLE = 0,
        MAIN_GAME = 1,
        RESULT = 2,
        SCRATCH = 3,
        SKIN_CHANGE = 4,
        OPTION = 5,
    };
    static std::string eGameSceneName(eGameScene scene);

    static eng::Ref<GameFlowManager> _Instance;
    static GameFlowManager* Instance() { return _Instance.Get(); }

    eGameScene CurrentGameScene() const { return _CurrentGameScene; }
    void CurrentGameScene(eGameScene scene) { _CurrentGameScene = scene; }

    void Awake() override;
    void OnDestroy() override;

    // The engine scene a value stands for: "SkinSelectScene", "ScratchScene" or
    // "TitleScene" for SKIN_CHANGE, SCRATCH and TITLE; empty for the others.
    static std::string SceneNameOf(eGameScene scene);

    // Records the scene, then loads "SkinSelectScene", "ScratchScene" or "TitleScene" for
    // SKIN_CHANGE, SCRATCH and TITLE (other values load nothing). Unused assets are let
    // go in every case.
    void ChangeScene(eGameScene gameSceneType);

private:
    eGameScene _CurrentGameScene = eGameScene::NONE;
};
