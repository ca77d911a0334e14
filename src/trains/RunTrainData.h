#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "src/media/AudioManager.h"
#include "src/trains/CrashLog.h"
#include "src/trains/TrainClass.h"

class GameItemData;
class TrainStartArrowData;

// One train: a lead car followed by cargo cars, in one colour, from one start tile to
// one goal tile. It starts its cars one after another, watches the lead for arrival,
// counts what its cars pick up and turns a contact with another train into a crash of
// all of them.
class RunTrainData : public eng::Component {
public:
    static constexpr float TRAIN_START_INTERVAL = 0.5f;
    static constexpr float GoalPanelStopPos = 0.5f;

    enum class eLeadTrainAnim { stay = 0, train_reset = 1, train_drive = 2, train_goal = 3 };
    enum class eCargoTrainAnim {
        stay = 0,
        kamotu_smallstay = 1,
        kamotu_start = 2,
        kamotu_drive = 3,
        kamotu_goal = 4
    };
    static const char* LeadAnimName(eLeadTrainAnim anim);
    static const char* CargoAnimName(eCargoTrainAnim anim);

    struct InitSettingData {
        uint8_t _CargoNum = 0;
        uint8_t _ID = 0;
        eng::Prefab _LeadTrainObj;
        eng::Prefab _CargoTrainObj;
    };

    struct CameraTransData {
        enum class eCameraNodeType { None = -1, CloseUp = 0, FirstParson = 1, ThirdParson = 2 };
        eng::Ref<eng::Transform> _CloseUpCamera;
        eng::Ref<eng::Transform> _FirstParsonCamera;
        eng::Ref<eng::Transform> _ThirdParsonCamera;
    };

    eng::Ref<TrainClass> _LeadTrainData;
    std::shared_ptr<const eng::AnimatorController> _LeadTrainAnimCon;
    std::shared_ptr<const eng::AnimatorController> _CargoTrainAnimCon;
    std::vector<eng::Ref<TrainClass>> _AllTrainClassArray;
    eng::Prefab _TrainTemplate;
    eng::Ref<eng::Transform> _GoalEffect;
    CameraTransData _CameraTransData;
    eng::Ref<TrainStartArrowData> _StartArrowCon;
    std::vector<eng::Ref<eng::GameObject>> _ShowHideObjArray;
    std::vector<eng::Ref<TrainClass>> _CargoTrainData;
    uint8_t _RunTrainID = 0;
    bool _StartTrainFlag = false;
    bool _GoalArrivalFlag = false;
    uint8_t _GetCoinNum = 0;
    uint8_t _GetScratchNum = 0;
    // Told who ran into whom when a contact crashes this train (the train manager's log).
    std::function<void(const CrashRecord&)> _ActCrashReport;

    uint8_t _proRunTrainID() const { return _RunTrainID; }

    void InitSetting(const InitSettingData& initData, std::shared_ptr<eng::Material> setMat);
    void GameStartSetting();
    void ResetInit();
    void StartTrain(float spd);
    void TrainGoalCheck();
    void Reset();
    void ChangeModel(const eng::Prefab& LeadObj, const eng::Prefab& CargoObj);
    void AllShowRunTrainModel(bool showflg);
    const CameraTransData& GetCameraTransData() const { return _CameraTransData; }
    void TrainSpdSetting(float spd);
    void ShowHideSettingObjFunc(bool flg);

    // Contact callbacks handed to every car.
    // `ownCar` is the car whose sensor saw `colTrain`, when known.
    void CollisionTrain(TrainClass* colTrain, TrainClass* ownCar = nullptr);
    void actItemGet(GameItemData* getItem);
    // Crashes every car of the set with this kind.
    void CrashTrainAction(TrainClass::eGameoverType gameOverType);

    void LeadTrainPlayAnim(eLeadTrainAnim anim);
    void CargoTrainPlayAnim(eCargoTrainAnim anim);
    void StopLeadEffects();

    eng::Routine StartTrainRoutine(float spd);
    eng::Routine StopTrainRoutine();
    eng::Routine GoalCargoRoutine(uint8_t elem);

    // The start arrow colour a material's name asks for; false when it names none.
    static bool ArrowColorForMaterial(std::string_view materialName, eng::Vector4& colour);
    // The looping running sound of a train id; false for ids without one.
    static bool RunningSound(uint8_t trainId, AudioManager::SEList& sound);

private:
    // The train's number on the lead car's roof, on a disc in the train's colour.
    void AddNumberBadge(TrainClass& lead, const std::shared_ptr<eng::Material>& setMat);

    enum class ArrowState { ScaleZeroWait_Object, In_Object, Out_Object };
    void ArrowPlay(ArrowState state);
    void ArrowColor(const eng::Vector4& colour);
    void ArrowShow(bool show);
};
