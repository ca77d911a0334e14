#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "src/presentation/CameraControl.h"
#include "src/presentation/GameUIControl.h"
#include "src/presentation/SpdUIControl.h"
#include "src/trains/CrashLog.h"
#include "src/trains/GameItemData.h"
#include "src/trains/TrainClass.h"

class DrawAreaManager;
class SkinSelectManager;
class StageHintManager;
class StageManager;
class TrainClass;
class TrainManager;

// Runs one stage: sets board, draw areas, trains and camera up, lets the player draw
// until every draw area is connected, then hands each running car from tile to tile.
// It also picks the game speed from the finger, triggers the finger tutorial and sets
// up another attempt. Whether the stage is over is asked by the game scene flow.
class MainGameManager : public eng::Component {
public:
    enum class PHASE { Setup = 0, Draw = 1, Run = 2, RunDraw = 3, End = 4, Reset = 5 };
    enum class eShowTutorialType { None = -1, NoOperation = 0, NoResponseTouch = 1 };
    using eSpdType = SpdUIControl::eSpdType;

    static constexpr float ShowTutorialTime = 3.0f;
    // The camera's way back to the drawing view on a retry, in game seconds.
    static constexpr float RetryCameraSeconds = 0.4f;
    // The glide to the run's view as the trains leave, in game seconds.
    static constexpr float RunCameraSeconds = 0.5f;

    static MainGameManager* Instance() { return instance_.Get(); }

    eng::Ref<TrainManager> _TrainManager;
    eng::Ref<DrawAreaManager> m_cDrawAreaManager;
    eng::Ref<StageManager> m_cStageManager;
    eng::Ref<GameUIControl> _GameUIControl;
    eng::Ref<SkinSelectManager> _SkinSelectManager;
    eng::Ref<CameraControl> _CameraControl;
    // The hint button's drawer; a new attempt ends a hint it is drawing.
    eng::Ref<StageHintManager> _StageHintManager;

    PHASE m_ePhase = PHASE::Setup;
    eSpdType _CurrentSpdType = eSpdType::None;
    float _TutorialTimer = 0.0f;
    eShowTutorialType _ShowCurrntTutorialType = eShowTutorialType::None;
    eShowTutorialType _OldShowCurrntTutorialType = eShowTutorialType::None;
    bool _ButtonPushFlg = false;
    // After a retry the kept lines connect every area already: the trains wait until the
    // player has changed the drawing (taken a line back and drawn again).
    bool _AwaitRedrawFlg = false;
    // The x1/x5 button: the speed a run keeps while no finger is down. Kept across retries.
    bool _FastForwardFlg = false;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void InitSetting();
    void GameStart();
    void InitInGameSetting();
    void MainGameUpdate(bool ResultFlg);
    // -1 go on, 0 cleared (tested first), 1 lost; always -1 in Setup.
    int ResultMigrationCheck() const;
    void Reset();
    // Another attempt that keeps the player's lines: everything else starts over as after
    // Reset, and the camera glides back to the drawing view.
    void Retry();

    void TrainManagerInit();
    void TrainInitPosSetting();
    void RouteUpdate(TrainClass* train);
    // The time scale of a speed type: 0, 1, 1, 5 for Spd_0..Spd_3, 1 for None and
    // Max_SpdType; any other value leaves the scale alone.
    void SwitchGameSpd(eSpdType type);
    void SwitchSpeedUI();
    // Back from a pause: fast forward goes on only while a finger is down. The loop did
    // not run under the pause window, so a finger lifted there went unseen.
    void ResumeSpeedAfterPause();

    // The x1/x5 button, while the trains run and the stage has not ended.
    void ToggleFastForward();
    void PushDownButtonFunc() { _ButtonPushFlg = true; }
    void PushUpButtonFunc() { _ButtonPushFlg = false; }
    eSpdType GetSpdUIType() const { return _CurrentSpdType; }
    void ChangeTrainModel();
    void ClearFunc();
    void GameOverFunc();
    int GetItemData(GameItemData::eItemType type) const;
    void HideGameUI();
    void ShowTutorial(int type);
    void HideTutorial(int type);
    // "STAGE_NUM" when it is 1 to 4, else 0 (the general hint).
    static int CurrentStagePlayTutorial();

    void NoResponseTouchOperationCallBack();
    void HideTutorialCallBack();

private:
    // Crashes a car for the route follower and logs why, if the car was running.
    void CrashAndReport(TrainClass& car, TrainClass::eGameoverType type, CrashRecord::eCrashKind kind);
    void StartOver(bool keepLines);
    eSpdType RestingSpd() const { return _FastForwardFlg ? eSpdType::Spd_3 : eSpdType::Spd_2; }
    void NoGameOperationShowTutorial();
    void CameraNodeSetting();
    eng::Routine AllPanelSettingRoutine();
    // The glide from the drawing view to the run's quarter view, which keeps every train
    // and goal in sight.
    eng::Routine RunCameraRoutine();
    eng::Routine StartTrainCameraMoveEnd(float waitTime);

    bool stageEnded_ = false;
    static eng::Ref<MainGameManager> instance_;
};
