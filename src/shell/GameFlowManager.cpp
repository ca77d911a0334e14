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
    switch (flow->CurrentGameScene()) {
        case eGameScene::SKIN_CHANGE:
            eng::Engine::Current().LoadScene("SkinSelectScene");
            break;
        case eGameScene::SCRATCH:
            eng::Engine::Current().LoadScene("ScratchScene");
            break;
        case eGameScene::TITLE:
            eng::Engine::Current().LoadScene("TitleScene");
            break;
        default:
            break;
    }
    // Nothing is collected by hand here; dropping the image cache lets go of every
    // image that no live object holds any more.
    eng::SpriteLibrary::Clear();
}
