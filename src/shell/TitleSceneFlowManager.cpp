/*
 * Switches between the screens of the title scene. OnPushDispScreen records the wanted scene in
 * GameFlowManager, activates the matching root from _ScreenInfoList and runs that screen's own
 * set-up through a manager or a callback. SCRATCH is the exception, as it is passed on to
 * GameFlowManager::ChangeScene.
 */
#include "src/shell/TitleSceneFlowManager.h"

#include "src/shell/OptionManager.h"
#include "src/shell/TitleManager.h"

using eGameScene = GameFlowManager::eGameScene;

TitleSceneFlowManager* TitleSceneFlowManager::Find() {
    eng::GameObject* object = eng::GameObject::Find(ObjectName);
    return object ? object->GetComponent<TitleSceneFlowManager>() : nullptr;
}

bool TitleSceneFlowManager::IsScreenShown(eGameScene SceneType) const {
    for (const ScreenInfo& info : _ScreenInfoList) {
        // A root under an inactive parent does not count as shown, even if it is active itself.
        if (info._ScreenType == SceneType && info._ScreenParent && info._ScreenParent->activeInHierarchy())
            return true;
    }
    return false;
}

void TitleSceneFlowManager::SelectSceneSettingActive(eGameScene SceneType) {
    for (const ScreenInfo& info : _ScreenInfoList) {
        if (!info._ScreenParent) continue;
        // A type that is not in the list hides every listed root.
        info._ScreenParent->SetActive(info._ScreenType == SceneType);
    }
}

void TitleSceneFlowManager::OnPushDispScreen(eGameScene typeNum) {
    GameFlowManager* flow = GameFlowManager::Instance();
    if (!flow) {
        eng::Log::Error("GameFlowManagerがありません。画面を切り替えられません");
        return;
    }
    flow->CurrentGameScene(typeNum);
    // Branches on what the flow manager now reports, not on the argument.
    switch (flow->CurrentGameScene()) {
        case eGameScene::TITLE:
            SelectSceneSettingActive(eGameScene::TITLE);
            if (_TitleManager) {
                // Coins and skin are read again from the saved values, as they may have changed
                // while another screen was up.
                _TitleManager->SetupCoinCounter();
                _TitleManager->ShowSelectedSkin();
                _TitleManager->TitleAnimationPlay("FadeIn");
            }
            break;
        case eGameScene::RESULT:
            SelectSceneSettingActive(eGameScene::RESULT);
            // Runs after its root is active, whereas the options below are initialised before
            // theirs is shown.
            if (_ResultStartFunc) _ResultStartFunc();
            break;
        case eGameScene::SCRATCH:
            flow->ChangeScene(eGameScene::SCRATCH);
            break;
        case eGameScene::SKIN_CHANGE:
            SelectSceneSettingActive(eGameScene::SKIN_CHANGE);
            if (_SkinSelectSetupFunc) _SkinSelectSetupFunc();
            break;
        case eGameScene::OPTION:
            if (_OptionManager) _OptionManager->OptionInit();
            SelectSceneSettingActive(eGameScene::OPTION);
            break;
        case eGameScene::MAIN_GAME:
            SelectSceneSettingActive(eGameScene::MAIN_GAME);
            break;
        // Other scenes become current without any root being switched.
        default:
            break;
    }
}
