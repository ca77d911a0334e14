/*
 * Holds the train sets of a stage: creates them, starts them, answers whether they have arrived or
 * crashed, adds up their items and clears them away. A train's slot in _RunTrainArray is also the
 * ID it is given. InitSetting has to fill the array first, since the other calls just pass over
 * empty slots and do nothing without trains. Crash reports come back from the sets through a
 * callback into _CrashLog, and HighlightCrash uses such a record to find the trains involved.
 */
#include "src/trains/TrainManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/media/AudioManager.h"

void TrainManager::InitSetting(uint8_t TrainNum, const eng::Prefab& LeadObj, const eng::Prefab& CargoObj,
                               const std::vector<std::shared_ptr<eng::Material>>& setMatAr) {
    // All slots exist from the start, so a train that fails to build leaves a gap and the later
    // ones keep slot and ID equal. Assigning drops earlier refs without destroying their objects;
    // Reset does that.
    _RunTrainArray.assign(TrainNum, nullptr);
    for (uint8_t i = 0; i < TrainNum; ++i) {
        eng::GameObject* object = eng::Instantiate(RunTrainBaseObj, _RunTrainParent.Get());
        RunTrainData* set = object ? object->GetComponent<RunTrainData>() : nullptr;
        if (!set) {
            eng::Log::Error("TrainManager: the train set template has no RunTrainData");
            if (object) eng::Destroy(object);
            continue;
        }
        RunTrainData::InitSettingData data;
        data._ID = i;
        // One cargo car for each train, so a set consists of the lead plus one.
        data._CargoNum = 1;
        data._LeadTrainObj = LeadObj;
        data._CargoTrainObj = CargoObj;
        // A short material list leaves the later trains without one; the set reports it.
        set->InitSetting(data, i < setMatAr.size() ? setMatAr[i] : nullptr);
        // The callback holds a Ref and not a bare `this`, so a report that arrives after the
        // manager is gone is ignored.
        eng::Ref<TrainManager> self(this);
        set->_ActCrashReport = [self](const CrashRecord& record) {
            if (self) self->_CrashLog.Add(record);
        };
        _RunTrainArray[i] = set;
    }
}

void TrainManager::InitInGameSetting() {
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        if (RunTrainData* set = ref.Get()) set->GameStartSetting();
    }
}

// The departure sound is played once for all trains together, not once per set, and TestRoutine
// takes it away again.
void TrainManager::StartTrain() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetSe(AudioManager::SEList::train_driving2, 1.0f, 1, false, 0.0f, false);
    }
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        if (RunTrainData* set = ref.Get()) set->StartTrain(DefaultSpd);
    }
    StartRoutine(TestRoutine());
}

// Lets the departure sound play for 2 seconds, then starts its fade-out. The audio manager is
// looked up after the wait, as it may have gone in the meantime.
eng::Routine TrainManager::TestRoutine() {
    co_await eng::WaitSeconds{2.0f};
    if (AudioManager* audio = AudioManager::Instance())
        audio->FadeOutSelectSe(AudioManager::SEList::train_driving2, 5.0f);
}

// An index past the end or an empty slot is ignored, so callers need not know how many trains were
// built.
void TrainManager::GoalCheck(uint8_t element) {
    if (element >= _RunTrainArray.size()) return;
    if (RunTrainData* set = _RunTrainArray[element].Get()) set->TrainGoalCheck();
}

// One crashed car in one train is enough. It only reads the flags that the cars raise in their
// crash functions, so it can be polled freely.
bool TrainManager::GameOverCheck() const {
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        const RunTrainData* set = ref.Get();
        if (!set) continue;
        for (const eng::Ref<TrainClass>& car : set->_AllTrainClassArray) {
            if (car && car->_GameOverFlag) return true;
        }
    }
    return false;
}

// Empty slots count towards the total but cannot arrive: with three slots and one of them empty,
// at most 2 of 3 arrive and the stage is not cleared.
bool TrainManager::IsAllTrainGoalCheck() const {
    size_t arrived = 0;
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        if (ref && ref->_GoalArrivalFlag) ++arrived;
    }
    // No trains at all is not a clear.
    return !_RunTrainArray.empty() && arrived == _RunTrainArray.size();
}

void TrainManager::Reset() {
    // IDs start at 0 again with the next set of trains, so old records would point at the wrong
    // ones.
    _CrashLog.Clear();
    for (eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        if (RunTrainData* set = ref.Get()) {
            // The set cleans up first, while its object and cars still exist; destroying the
            // object comes after.
            set->Reset();
            eng::Destroy(set->gameObject());
        }
        // Empties the slot only; the array keeps its length until InitSetting assigns a new one.
        ref.Reset();
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopBgm();
        audio->StopSe();
    }
}

// Unlike Reset, this keeps the train objects and their slots, and leaves the crash log and the
// sounds alone.
void TrainManager::ResetTrainInit() {
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        if (RunTrainData* set = ref.Get()) set->ResetInit();
    }
}

void TrainManager::ChangeModel(const eng::Prefab& LeadObj, const eng::Prefab& CargoObj) {
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        if (RunTrainData* set = ref.Get()) set->ChangeModel(LeadObj, CargoObj);
    }
}

void TrainManager::TrainModelShow(bool showFlg) {
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        if (RunTrainData* set = ref.Get()) set->AllShowRunTrainModel(showFlg);
    }
}

void TrainManager::ShowHideFirstTrain(bool showFlg) {
    if (!_RunTrainArray.empty()) {
        if (RunTrainData* set = _RunTrainArray[0].Get()) set->AllShowRunTrainModel(showFlg);
    }
}

int32_t TrainManager::GetItemData(GameItemData::eItemType getitem) const {
    // The counters are 8 bits wide but the sum is 32, so two trains with 200 coins each give 400.
    // Item types other than Scratch and Coin give 0.
    int32_t sum = 0;
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        const RunTrainData* set = ref.Get();
        if (!set) continue;
        if (getitem == GameItemData::eItemType::Scratch) sum += set->_GetScratchNum;
        if (getitem == GameItemData::eItemType::Coin) sum += set->_GetCoinNum;
    }
    return sum;
}

// The anchors are those of the train in slot 0. Callers must expect null: without that train, for
// None, or when the anchor itself is gone.
eng::Transform* TrainManager::GetTrainCameraNode(
    RunTrainData::CameraTransData::eCameraNodeType CameraType) const {
    if (_RunTrainArray.empty() || !_RunTrainArray[0]) return nullptr;
    const RunTrainData::CameraTransData& nodes = _RunTrainArray[0]->GetCameraTransData();
    using Node = RunTrainData::CameraTransData::eCameraNodeType;
    switch (CameraType) {
        case Node::CloseUp:
            return nodes._CloseUpCamera.Get();
        case Node::FirstParson:
            return nodes._FirstParsonCamera.Get();
        case Node::ThirdParson:
            return nodes._ThirdParsonCamera.Get();
        default:
            return nullptr;
    }
}

// Reserves empty slots without creating trains, and refuses as soon as the array has any slot,
// filled or not.
void TrainManager::TrainDataSetting(uint8_t trainNum) {
    if (!_RunTrainArray.empty()) {
        eng::Log::Warning("既に設定済みです。");
        return;
    }
    _RunTrainArray.assign(trainNum, nullptr);
}

// Types -1, 1 and 2 share speed 10 and type 3 runs at 50; 0 and any unlisted type mean standstill.
float TrainManager::GetTrainCalcSpd(int spdType) {
    switch (spdType) {
        case -1:
            return 10.0f;
        case 0:
            return 0.0f;
        case 1:
            return 10.0f;
        case 2:
            return 10.0f;
        case 3:
            return 50.0f;
        default:
            return 0.0f;
    }
}

// Returns the lowest slot with a crashed car. When two trains crash into each other, that is not
// necessarily the one that caused it; the crash record names both.
RunTrainData* TrainManager::GetGameOverTrain() const {
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        RunTrainData* set = ref.Get();
        if (!set) continue;
        for (const eng::Ref<TrainClass>& car : set->_AllTrainClassArray) {
            if (car && car->_GameOverFlag) return set;
        }
    }
    return nullptr;
}

// Tints both trains named in the record, matched by ID and not by slot. The cars reach their
// models even inside crash bodies, and 0.7 leaves 30 percent of the original colour. Call it once
// per crash, since each call reddens further.
void TrainManager::HighlightCrash(const CrashRecord& record) {
    static const eng::Vector4 kCrashRed(1.0f, 0.12f, 0.08f, 1.0f);
    for (const eng::Ref<RunTrainData>& ref : _RunTrainArray) {
        RunTrainData* set = ref.Get();
        if (!set || (set->_RunTrainID != record.train && set->_RunTrainID != record.other)) continue;
        for (const eng::Ref<TrainClass>& car : set->_AllTrainClassArray) {
            if (car) car->TintModel(kCrashRed, 0.7f);
        }
    }
}
