#include "src/shell/GameFlowManager.h"

#include "engine/render/SpriteLibrary.h"

eng::Ref<GameFlowManager> GameFlowManager::_Instance;

std::string GameFlowManager::eGameSceneName(eGameScene scene) {
    switch (scene) {
        case eGameScene::NONE:
            return "NONE";
        case eGameScene::TITLE:
            return "TITLE";
        case eGameScene::MAIN_GAME:
            return "MAIN_GAME";
        case eGameScene::RESULT:
            return "RESULT";
        case eGameScene::SCRATCH:
            return "SCRATCH";
        case eGameScene::SKIN_CHANGE:
            return "SKIN_CHANGE";
        case eGameScene::OPTION:
            return "OPTION";
    }
    return std::to_string(static_cast<int>(scene));
}

std::string GameFlowManager::SceneNameOf(eGameScene scene) {
    switch (scene) {
        case eGameScene::SKIN_CHANGE:
            return "SkinSelectScene";
        case eGameScene::SCRATCH:
            return "ScratchScene";
        case eGameScene::TITLE:
            return "TitleScene";
        default:
            return "";
    }
}

void GameFlowManager::Awake() {
    // Set before the rule, so the copy that stays starts at the title.
    _CurrentGameScene = eGameScene::TITLE;
    eng::ClaimPersistentInstance(this, _Instance);
}

void GameFlowManager::OnDestroy() {
    if (_Instance == this) _Instance.Reset();
}

void GameFlowManager::ChangeScene(eGameScene gameSceneType) {
    _CurrentGameScene = gameSceneType;
    GameFlowManager* flow = Instance() ? Instance() : this;
    if (const std::string scene = SceneNameOf(flow->CurrentGameScene()); !scene.empty())
        eng::Engine::Current().LoadScene(scene);
    // Nothing is collected by hand here; dropping the image cache lets go of every
    // image that no live object holds any more.
    eng::SpriteLibrary::Clear();
}
