#include "src/content/ResultScreenBuilder.h"

#include "engine/core/Core.h"
#include "src/economy/ResultManager.h"
#include "src/shell/TitleSceneFlowManager.h"

ResultScreenBuilder::Objects ResultScreenBuilder::Build(TitleSceneFlowManager* flow) {
    Objects out;
    out.screen = eng::GameObject::Create("ResultScreen");
    out.result = out.screen->AddComponent<ResultManager>();
    out.screen->SetActive(false);
    if (flow) {
        flow->_ResultManager = out.result;
        flow->_ScreenInfoList.push_back({out.screen, GameFlowManager::eGameScene::RESULT});
    }
    return out;
}
