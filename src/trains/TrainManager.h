#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "src/trains/CrashLog.h"
#include "src/trains/GameItemData.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/RunTrainTemplates.h"

// Owns the train sets of the stage being played; the main loop reaches the trains only
// through it.
class TrainManager : public eng::Component {
public:
    static constexpr float DefaultSpd = 10.0f;

    enum class eTrainType {
        None = -1,
        Train_01 = 0,
        Train_02 = 1,
        Train_03 = 2,
        Train_04 = 3,
        MaxTrainNum = 4
    };

    eng::Ref<eng::Transform> _RunTrainParent;
    // The game's own set template unless the scene gives another.
    eng::Prefab RunTrainBaseObj = RunTrainTemplates::RunTrainPrefab();
    std::vector<eng::Ref<RunTrainData>> _RunTrainArray;
    bool _TrainStartFlag = false;
    // Every crash of this attempt, first one first; a restart empties it.
    CrashLog _CrashLog;

    std::vector<eng::Ref<RunTrainData>>& _proRunTrainArray() { return _RunTrainArray; }

    void InitSetting(uint8_t TrainNum, const eng::Prefab& LeadObj, const eng::Prefab& CargoObj,
                     const std::vector<std::shared_ptr<eng::Material>>& setMatAr);
    void InitInGameSetting();
    void StartTrain();
    void GoalCheck(uint8_t element);
    bool GameOverCheck() const;
    bool IsAllTrainGoalCheck() const;
    void Reset();
    void ResetTrainInit();
    void ChangeModel(const eng::Prefab& LeadObj, const eng::Prefab& CargoObj);
    void TrainModelShow(bool showFlg);
    void ShowHideFirstTrain(bool showFlg);
    int32_t GetItemData(GameItemData::eItemType getitem) const;
    eng::Transform* GetTrainCameraNode(RunTrainData::CameraTransData::eCameraNodeType CameraType) const;

    void TrainDataSetting(uint8_t trainNum);
    // Takes the speed indicator's type by its number (-1 none, 0 to 3).
    static float GetTrainCalcSpd(int spdType);
    RunTrainData* GetGameOverTrain() const;
    // Tints every car of the trains a crash involved.
    void HighlightCrash(const CrashRecord& record);

private:
    eng::Routine TestRoutine();
};
