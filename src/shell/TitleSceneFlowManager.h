#pragma once

#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "src/shell/GameFlowManager.h"

class CameraControl;
class CommonDispUIManager;
class MainGameManager;
class OptionManager;
class ResultManager;
class SkinSelectManager;
class TitleManager;

// One screen of the title scene: its root and the logical scene it shows.
struct ScreenInfo {
    eng::Ref<eng::GameObject> _ScreenParent;
    GameFlowManager::eGameScene _ScreenType = GameFlowManager::eGameScene::NONE;
};

// The switchboard of the title scene: five sibling screens, exactly one active, and the
// way to the scratch scene. Built with the scene; not persistent.
class TitleSceneFlowManager : public eng::Component {
public:
    static constexpr std::string_view ObjectName = "TitleSceneFlowManager";
    // The one of the loaded title scene, found by its object's name; null without one.
    static TitleSceneFlowManager* Find();

    std::vector<ScreenInfo> _ScreenInfoList;
    eng::Ref<TitleManager> _TitleManager;
    eng::Ref<CommonDispUIManager> _CommonManager;
    eng::Ref<OptionManager> _OptionManager;
    eng::Ref<ResultManager> _ResultManager;
    eng::Ref<SkinSelectManager> _SkinSelectManager;
    eng::Ref<MainGameManager> _MainGameManager;
    eng::Ref<eng::Camera> MainCamera;
    eng::Ref<CameraControl> _CameraControl;

    // What the results and the skin shop do when their screen is chosen: the results set
    // their coin counter up and start; the shop starts its set-up routine on its own
    // object. Filled by whoever builds those screens; empty: only the screen switches.
    std::function<void()> _ResultStartFunc;
    std::function<void()> _SkinSelectSetupFunc;
    // The same stage again, its lines kept (the loss panel's RETRY). Filled by whoever
    // connects the main game; empty: the results go back to the title instead.
    std::function<void()> _RetryStageFunc;

    const std::vector<ScreenInfo>& ScreenInfoList() const { return _ScreenInfoList; }
    CommonDispUIManager* getCommonManager_() const { return _CommonManager.Get(); }
    ResultManager* getResultManager_() const { return _ResultManager.Get(); }
    SkinSelectManager* getSkinSelectManager() const { return _SkinSelectManager.Get(); }
    MainGameManager* getMainGameManager() const { return _MainGameManager.Get(); }
    eng::Camera* getMainCamera() const { return MainCamera.Get(); }
    CameraControl* GetCameraControl() const { return _CameraControl.Get(); }
    TitleManager* getTitleManager() const { return _TitleManager.Get(); }
    OptionManager* getOptionManager() const { return _OptionManager.Get(); }

    // True when a root listed for `SceneType` is shown.
    bool IsScreenShown(GameFlowManager::eGameScene SceneType) const;
    // Activates the roots of `SceneType`, deactivates every other listed root.
    void SelectSceneSettingActive(GameFlowManager::eGameScene SceneType);
    // Makes `typeNum` the current logical scene and shows it.
    void OnPushDispScreen(GameFlowManager::eGameScene typeNum);
};
