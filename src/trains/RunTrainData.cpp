/*
 * Builds one train from templates and drives it from departure to arrival or crash. InitSetting
 * creates the cars and hands them contact callbacks that lead back here; StartTrain then sets the
 * lead moving and leaves the cargo to a routine that starts it car by car. TrainGoalCheck watches
 * the lead and hands over to the goal routines, while a contact with another train goes through
 * CollisionTrain to CrashTrainAction. These paths can overlap in time, so they coordinate through
 * the set's start flag and the cars' own start, goal and game-over flags. Reset destroys the cars,
 * and InitSetting has to run again before the next departure.
 */
#include "src/trains/RunTrainData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "src/media/ParticleManager.h"
#include "src/media/VibrationManager.h"
#include "src/presentation/TrainStartArrowData.h"
#include "src/presentation/UprightNumber.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/trains/GameItemData.h"

namespace {

// Silent when there is no audio manager. The last argument is false here, while the running loop
// in StartTrain passes true.
void PlayOnce(AudioManager::SEList se) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(se, 1.0f, 1, false, 0.0f, false);
}

std::string MaterialText(const std::shared_ptr<eng::Material>& material) {
    return material ? material->ToString() : std::string("null");
}

// The last segment of a resource path: the name its instances carry.
std::string TemplateName(const eng::Prefab& prefab) {
    // A path such as "A/B/Car" gives "Car"; a path without a slash is returned whole.
    const size_t slash = prefab.path.find_last_of('/');
    return slash == std::string::npos ? prefab.path : prefab.path.substr(slash + 1);
}

// Stops at 255, where a plain increment would wrap the count back to 0.
void AddSaturated(uint8_t& counter) {
    if (counter < UINT8_MAX) ++counter;
}

}  // namespace

const char* RunTrainData::LeadAnimName(eLeadTrainAnim anim) {
    switch (anim) {
        case eLeadTrainAnim::stay:
            return "stay";
        case eLeadTrainAnim::train_reset:
            return "train_reset";
        case eLeadTrainAnim::train_drive:
            return "train_drive";
        case eLeadTrainAnim::train_goal:
            return "train_goal";
    }
    // Reached just for a value outside the enum, since the named ones return inside the switch.
    return "stay";
}

const char* RunTrainData::CargoAnimName(eCargoTrainAnim anim) {
    switch (anim) {
        case eCargoTrainAnim::stay:
            return "stay";
        case eCargoTrainAnim::kamotu_smallstay:
            return "kamotu_smallstay";
        case eCargoTrainAnim::kamotu_start:
            return "kamotu_start";
        case eCargoTrainAnim::kamotu_drive:
            return "kamotu_drive";
        case eCargoTrainAnim::kamotu_goal:
            return "kamotu_goal";
    }
    return "stay";
}

// Looks for the colour word anywhere in the name, in lower case, and the first test that matches
// wins: a name holding both "red" and "blue" gives red. On false the output colour is left as it
// was, so callers must check the result before using it.
bool RunTrainData::ArrowColorForMaterial(std::string_view materialName, eng::Vector4& colour) {
    if (materialName.find("red") != std::string_view::npos) {
        colour = eng::Vector4(1, 0, 0, 1);
    } else if (materialName.find("blue") != std::string_view::npos) {
        colour = eng::Vector4(0, 0, 1, 1);
    } else if (materialName.find("yellow") != std::string_view::npos) {
        colour = eng::Vector4(1, 0.92156863f, 0.015686275f, 1);
    } else if (materialName.find("green") != std::string_view::npos) {
        colour = eng::Vector4(0, 1, 0, 1);
    } else {
        return false;
    }
    return true;
}

// For ids from 4 up the output is not written. Callers declare it without a value, so they may
// read it only after a true result.
bool RunTrainData::RunningSound(uint8_t trainId, AudioManager::SEList& sound) {
    switch (trainId) {
        case 0:
            sound = AudioManager::SEList::train_loop_01;
            return true;
        case 1:
            sound = AudioManager::SEList::train_loop_02;
            return true;
        case 2:
            sound = AudioManager::SEList::train_loop_03;
            return true;
        case 3:
            sound = AudioManager::SEList::train_loop_04;
            return true;
        default:
            return false;
    }
}

void RunTrainData::ArrowPlay(ArrowState state) {
    using Anim = TrainStartArrowData::eAnimType;
    // Indexed by the value of ArrowState, so the entries must stay in the same order as that enum.
    static constexpr Anim kStates[] = {Anim::ScaleZeroWait_Object, Anim::In_Object, Anim::Out_Object};
    if (TrainStartArrowData* arrow = _StartArrowCon.Get()) arrow->PlayAnim(kStates[static_cast<int>(state)]);
}

void RunTrainData::ArrowColor(const eng::Vector4& colour) {
    if (TrainStartArrowData* arrow = _StartArrowCon.Get()) arrow->ChangeSprColor(colour);
}

void RunTrainData::ArrowShow(bool show) {
    if (TrainStartArrowData* arrow = _StartArrowCon.Get()) arrow->ShowHideGameObj(show);
}

// Run this after the lead's model has been created under the model root, because the badge height
// is measured from the renderers found there.
void RunTrainData::AddNumberBadge(TrainClass& lead, const std::shared_ptr<eng::Material>& setMat) {
    eng::Transform* root = lead._ModelRoot.Get();
    // Ids count from 0 but the badge counts from 1, so id 0 loads the picture for 1.
    std::shared_ptr<eng::Sprite> digit =
        eng::SpriteLibrary::Load("Image/Digits/" + std::to_string(_RunTrainID + 1));
    if (!root || !digit) return;
    // On the roof: just above the highest point of the model.
    float top = 0.0f;
    // Measured from the root's own height and starting at 0, so the badge never ends up below the
    // root even if there are no renderers.
    for (eng::MeshRenderer* r : root->gameObject()->GetComponentsInChildren<eng::MeshRenderer>())
        top = std::max(top, r->bounds().max().y - root->position().y);
    eng::GameObject* badge = eng::GameObject::Create("NumberBadge", root);
    badge->transform()->SetLocalPosition(eng::Vector3(0, top + 0.05f, 0));
    static const auto disc = eng::MeshBuilder::Cylinder(1.35f, 0.12f, 20);
    const eng::Vector4 base = setMat ? setMat->color : eng::Vector4(0.5f, 0.5f, 0.5f, 1);
    // Mixes in one fifth of white to lighten the disc: a channel of 0 becomes 0.2, the grey
    // fallback of 0.5 becomes 0.6, and 1 stays 1.
    const eng::Vector4 colour(base.r * 0.8f + 0.2f, base.g * 0.8f + 0.2f, base.b * 0.8f + 0.2f, 1);
    eng::GameObject* plate = eng::GameObject::Create("Plate", badge->transform());
    eng::AddMesh(plate, disc, eng::Material::Create("TrainBadge", colour, true));
    eng::GameObject* number = eng::GameObject::Create("Number", badge->transform());
    number->transform()->SetLocalPosition(eng::Vector3(0, 0.1f, 0));
    number->transform()->SetLocalEulerAngles(eng::Vector3(90, 0, 0));
    // Scales the digit to a height of 2.1 units whatever the picture's resolution. A sprite 420
    // pixels high at 100 pixels per unit is 4.2 units, so the scale is 0.5. A height of zero keeps
    // scale 1 instead of dividing by it.
    const float height = digit->rect.w / digit->pixelsPerUnit;
    const float scale = height > 0 ? 2.1f / height : 1.0f;
    number->transform()->SetLocalScale(eng::Vector3(scale, scale, scale));
    number->AddComponent<eng::SpriteRenderer>(digit);
    // "1" heading east would read as "l", a southbound "2" upside down.
    number->AddComponent<UprightNumber>();
}

void RunTrainData::InitSetting(const InitSettingData& initData, std::shared_ptr<eng::Material> setMat) {
    // Without a material the set is still built: the cars keep their models' own
    // colour and the arrow its default one.
    if (!setMat) eng::Log::Error("マテリアルがnull");

    // Set before any car is built, since initCar copies the id to the cars and AddNumberBadge
    // reads it.
    _RunTrainID = initData._ID;
    ArrowPlay(ArrowState::ScaleZeroWait_Object);
    eng::Vector4 colour;
    if (setMat && ArrowColorForMaterial(setMat->name, colour)) ArrowColor(colour);

    // Drops the references only; destroying the cars of an earlier run is the work of Reset.
    _CargoTrainData.clear();
    _AllTrainClassArray.clear();
    const std::string matText = MaterialText(setMat);

    // Shared by lead and cargo: puts the model under the car's root, passes material, callbacks
    // and animator controller in one bundle, then ties the car to this set and its id.
    auto initCar = [&](TrainClass* car, const eng::Prefab& modelTemplate,
                       const std::shared_ptr<const eng::AnimatorController>& controller) {
        eng::GameObject* model = eng::Instantiate(modelTemplate, car->_ModelRoot.Get());
        TrainClass::InitTrainClass data;
        data.setMat = setMat;
        data.setModelObj = model;
        // Every car gets its own callback holding a reference to itself, so CollisionTrain learns
        // which car of the set made the contact. The reference is resolved at the moment of
        // contact, not now.
        data.setAction = [this, own = eng::Ref<TrainClass>(car)](TrainClass* other) {
            CollisionTrain(other, own.Get());
        };
        data.ActItemGet = [this](GameItemData* item) { actItemGet(item); };
        data.setAnimCon = controller;
        car->InitSetting(data);
        car->_MyRunTrainData = this;
        car->_TrainID = _RunTrainID;
    };

    TrainClass* lead = _LeadTrainData.Get();
    if (!lead) {
        eng::Log::Error("RunTrainData: the set template has no lead car");
        return;
    }
    initCar(lead, initData._LeadTrainObj, _LeadTrainAnimCon);
    lead->gameObject()->SetName("Lead_" + matText);
    // The lead must go in first: the cargo list below is cut from this array by skipping index 0.
    _AllTrainClassArray.emplace_back(lead);
    AddNumberBadge(*lead, setMat);

    for (uint8_t i = 0; i < initData._CargoNum; ++i) {
        eng::GameObject* holder = eng::Instantiate(_TrainTemplate, transform());
        TrainClass* cargo = holder ? holder->GetComponentInChildren<TrainClass>(true) : nullptr;
        if (!cargo) {
            // A car that cannot be built is skipped, so the set can end up with fewer cargo cars
            // than _CargoNum asks for.
            eng::Log::Error("RunTrainData: the car template has no TrainClass");
            if (holder) eng::Destroy(holder);
            continue;
        }
        initCar(cargo, initData._CargoTrainObj, _CargoTrainAnimCon);
        cargo->gameObject()->SetName("Cargo_" + matText);
        _AllTrainClassArray.emplace_back(cargo);
    }
    // The lead is certain to be in the array here, so begin() + 1 is valid even with no cargo.
    // With three cargo cars the array holds four entries and this list the last three.
    _CargoTrainData.assign(_AllTrainClassArray.begin() + 1, _AllTrainClassArray.end());

    _StartTrainFlag = false;
    _GoalArrivalFlag = false;
    LeadTrainPlayAnim(eLeadTrainAnim::train_reset);
    CargoTrainPlayAnim(eCargoTrainAnim::kamotu_smallstay);
}

void RunTrainData::GameStartSetting() {
    // Shown before the state is played, so the entrance runs on a visible arrow.
    ArrowShow(true);
    ArrowPlay(ArrowState::In_Object);
}

void RunTrainData::ResetInit() { GameStartSetting(); }

void RunTrainData::StartTrain(float spd) {
    // A second call would start another routine over the same cars. InitSetting clears the flag
    // for the next run.
    if (_StartTrainFlag) {
        eng::Log::Warning("発進済みです。");
        return;
    }
    ArrowPlay(ArrowState::Out_Object);
    TrainClass* lead = _LeadTrainData.Get();
    // A missing lead counts as not steam and gets the horn.
    const bool steam = lead && lead->GetTrainType() == TrainClass::eTrainType::Kisya;
    PlayOnce(steam ? AudioManager::SEList::locomotive_whistle2 : AudioManager::SEList::train_horn_c1);
    AudioManager::SEList loop;
    if (RunningSound(_RunTrainID, loop)) {
        if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(loop, 1.0f, 1, false, 0.0f, true);
    }
    // From here on CollisionTrain takes contacts seriously; before this it ignores them.
    _StartTrainFlag = true;
    StartRoutine(StartTrainRoutine(spd));
}

eng::Routine RunTrainData::StartTrainRoutine(float spd) {
    // Declared outside the loop and not set back, so the interval holds up the first cargo car,
    // while those after it are spaced by the wait for kamotu_start.
    float timer = 0.0f;
    if (TrainClass* lead = _LeadTrainData.Get()) {
        if (eng::PathCart* cart = lead->_cTrains.Get()) cart->SetSpeed(spd);
        lead->_StartFlag = true;
        lead->ShowHideSteamParticle();
        // A steam lead shows its drive state at once; other types get it at the end of this
        // routine, when the cargo is under way.
        if (lead->GetTrainType() == TrainClass::eTrainType::Kisya)
            LeadTrainPlayAnim(eLeadTrainAnim::train_drive);
    }
    // On a short run the lead can reach its goal before the cargo has started; from then
    // on the goal routines own the set's cars and animations.
    const auto arrived = [this] {
        // Looks the lead up afresh on each call, because the routine sleeps between calls and the
        // car may be gone by then.
        const TrainClass* lead = _LeadTrainData.Get();
        return lead && lead->_GoalFlag;
    };
    size_t i = 0;
    while (i < _CargoTrainData.size()) {
        // Time scale times scaled frame time, so this wait shrinks with the square of
        // the game speed.
        while (timer < TRAIN_START_INTERVAL) {
            timer += eng::Time::TimeScale() * eng::Time::DeltaTime();
            co_await eng::NextFrame{};
        }
        // Checked again after each wait: Reset may have emptied the list while the routine slept,
        // which would leave i out of range.
        if (arrived() || i >= _CargoTrainData.size()) co_return;
        CargoTrainPlayAnim(eCargoTrainAnim::kamotu_start);
        eng::Ref<eng::Animator> anim;
        if (_CargoTrainData[i]) anim = _CargoTrainData[i]->_myAnim;
        // A named routine: g++ 12 can destroy temporaries inside co_await twice.
        eng::Routine wait =
            GlobalFunctionManager::WaitEndAnimRoutine(anim, CargoAnimName(eCargoTrainAnim::kamotu_start));
        co_await wait;
        if (arrived() || i >= _CargoTrainData.size()) co_return;
        if (TrainClass* cargo = _CargoTrainData[i].Get()) {
            // A train that crashed during the start wait keeps its cars where they fell.
            if (!cargo->_GameOverFlag) {
                if (eng::PathCart* cart = cargo->_cTrains.Get()) cart->SetSpeed(spd);
                cargo->_StartFlag = true;
            }
        }
        ++i;
    }
    // Without this last check the drive states below would replace the goal animations of a train
    // that has just arrived.
    if (arrived()) co_return;
    LeadTrainPlayAnim(eLeadTrainAnim::train_drive);
    CargoTrainPlayAnim(eCargoTrainAnim::kamotu_drive);
    co_await eng::NextFrame{};
}

void RunTrainData::TrainGoalCheck() {
    TrainClass* lead = _LeadTrainData.Get();
    if (!lead || lead->_GoalFlag) return;
    eng::PathCart* cart = lead->_cTrains.Get();
    eng::SmoothPath* rails = lead->_cRails.Get();
    if (!cart || !rails) return;
    // The lead must be past the middle of its rail: on a path 10 units long, position 5 is still
    // too early and 5.1 passes. The next test then asks that the rail's tile is the goal tile.
    if (cart->position() <= rails->PathLength() * GoalPanelStopPos) return;
    if (lead->_vMapPoses != lead->_GoalMapPos) return;

    PlayOnce(AudioManager::SEList::decision26);
    AudioManager::SEList loop;
    if (RunningSound(_RunTrainID, loop)) {
        if (AudioManager* audio = AudioManager::Instance()) audio->StopSelectSe(loop);
    }
    // Makes the arrival happen once, since the check at the top returns from now on. It also stops
    // TrainSpdSetting from giving the parked train a new speed and ends StartTrainRoutine early.
    lead->_GoalFlag = true;
    for (const eng::Ref<TrainClass>& ref : _CargoTrainData) {
        TrainClass* cargo = ref.Get();
        if (!cargo) continue;
        cargo->_GoalFlag = true;
        // The parked cargo cars stop taking part in contacts. The lead's box is not touched here.
        if (eng::BoxCollider* box = cargo->_MyBoxCol.Get()) box->SetEnabled(false);
    }
    StartRoutine(StopTrainRoutine());
}

eng::Routine RunTrainData::StopTrainRoutine() {
    if (VibrationManager* vibration = VibrationManager::Instance()) {
        vibration->CallNativeVibration(VibrationManager::eVIBRATION_LONG::MIDDLE);
    }
    if (ParticleManager* particles = ParticleManager::Instance()) {
        particles->CreateParticle(ParticleManager::ePARTICLE_TYPE::eff_shiny, _GoalEffect.Get(), std::nullopt,
                                  300, "Particle2D");
    }
    if (TrainClass* lead = _LeadTrainData.Get()) {
        if (eng::PathCart* cart = lead->_cTrains.Get()) cart->SetSpeed(0.0f);
    }
    LeadTrainPlayAnim(eLeadTrainAnim::train_goal);
    StopLeadEffects();
    for (size_t i = 0; i < _CargoTrainData.size(); ++i) {
        TrainClass* cargo = _CargoTrainData[i].Get();
        if (!cargo) continue;
        if (eng::PathCart* cart = cargo->_cTrains.Get()) cart->SetSpeed(0.0f);
        // Each cargo car gets a routine of its own, so the goal animations run side by side. The
        // index fits the cast because _CargoNum is a uint8_t: at most 255 cars, so at most index
        // 254.
        StartRoutine(GoalCargoRoutine(static_cast<uint8_t>(i)));
    }
    co_await eng::NextFrame{};
}

eng::Routine RunTrainData::GoalCargoRoutine(uint8_t elem) {
    // An index beyond the list gives an empty reference, and the steps below that use the car are
    // then skipped.
    eng::Ref<TrainClass> cargo = elem < _CargoTrainData.size() ? _CargoTrainData[elem] : nullptr;
    const char* state = CargoAnimName(eCargoTrainAnim::kamotu_goal);
    if (cargo && cargo->_myAnim) cargo->_myAnim->Play(state);
    // Named locals, not temporaries inside co_await: g++ 12 can destroy those twice.
    eng::Ref<eng::Animator> anim;
    if (cargo) anim = cargo->_myAnim;
    eng::Routine wait = GlobalFunctionManager::WaitEndAnimRoutine(anim, state);
    co_await wait;
    if (cargo) cargo->DesExhaustgas();
    // Each cargo car's routine sets this, so it turns true when the first of them finishes, not
    // the last.
    _GoalArrivalFlag = true;
    co_await eng::NextFrame{};
}

void RunTrainData::CollisionTrain(TrainClass* colTrain, TrainClass* ownCar) {
    if (!colTrain || !_StartTrainFlag) return;
    // Cars of one train touch each other in normal running, and equal ids mark such a contact as
    // harmless.
    if (_RunTrainID == colTrain->_TrainID) return;
    // Asked before the crash stops the cars: who was moving at whom.
    if (_ActCrashReport && ownCar) {
        // The record is written from the striker's side, whichever train's sensor fired. If train
        // 2 runs into train 0 and train 0 notices, the record is made for the car of train 2 with
        // other set to 0.
        const bool mine = CrashLog::IsStriker(*ownCar, *colTrain);
        CrashRecord record = CrashLog::At(CrashRecord::eCrashKind::RanInto, mine ? *ownCar : *colTrain);
        record.other = mine ? colTrain->_TrainID : _RunTrainID;
        _ActCrashReport(record);
    }
    // Crashes this set alone; the other train crashes through the callback of its own sensor.
    CrashTrainAction(TrainClass::eGameoverType::Collision);
}

void RunTrainData::CrashTrainAction(TrainClass::eGameoverType gameOverType) {
    // Copy: a crash sequence may run contact callbacks that touch the array.
    const std::vector<eng::Ref<TrainClass>> cars = _AllTrainClassArray;
    for (const eng::Ref<TrainClass>& ref : cars) {
        TrainClass* car = ref.Get();
        if (!car) continue;
        // Stored first so the kind of crash is already in place when GameOverFunc runs.
        car->_GameOverType = gameOverType;
        car->GameOverFunc();
    }
}

// Receives the pickups of the whole set, so coins and tickets are counted per train, not per car.
// An item of type None makes no sound and is not counted.
void RunTrainData::actItemGet(GameItemData* getItem) {
    if (!getItem) {
        eng::Log::Error("nullでした。");
        return;
    }
    switch (getItem->_GetItemType()) {
        case GameItemData::eItemType::Scratch:
            PlayOnce(AudioManager::SEList::kira1);
            AddSaturated(_GetScratchNum);
            break;
        case GameItemData::eItemType::Coin:
            PlayOnce(AudioManager::SEList::bubble_burst1);
            AddSaturated(_GetCoinNum);
            break;
        default:
            break;
    }
}

void RunTrainData::Reset() {
    for (eng::Ref<TrainClass>& ref : _AllTrainClassArray) {
        if (TrainClass* car = ref.Get()) {
            // The car clears up after itself while its object still exists, and only then is the
            // object destroyed. The lead is in this array too, so it goes as well.
            car->Reset();
            eng::Destroy(car->gameObject());
        }
        ref.Reset();
    }
    // These refer to cars already destroyed through the array above, so dropping the references is
    // enough.
    for (eng::Ref<TrainClass>& ref : _CargoTrainData) ref.Reset();
    _AllTrainClassArray.clear();
    _CargoTrainData.clear();
    _GetCoinNum = 0;
    _GetScratchNum = 0;
}

void RunTrainData::ChangeModel(const eng::Prefab& LeadObj, const eng::Prefab& CargoObj) {
    if (TrainClass* lead = _LeadTrainData.Get()) {
        eng::GameObject* model = eng::Instantiate(LeadObj, lead->_ModelRoot.Get());
        lead->gameObject()->SetName("Lead_" + (model ? model->name() : std::string()));
        // The new model is already a child of the car's root at this point; the car is then told
        // to take it over.
        lead->ChangeModel(model);
    }
    for (const eng::Ref<TrainClass>& ref : _CargoTrainData) {
        TrainClass* cargo = ref.Get();
        if (!cargo) continue;
        eng::GameObject* model = eng::Instantiate(CargoObj, cargo->_ModelRoot.Get());
        cargo->gameObject()->SetName("Cargo_" + TemplateName(CargoObj));
        cargo->ChangeModel(model);
    }
}

void RunTrainData::AllShowRunTrainModel(bool showflg) {
    for (const eng::Ref<TrainClass>& ref : _AllTrainClassArray) {
        if (TrainClass* car = ref.Get()) car->ShowHideTrainModel(showflg);
    }
}

void RunTrainData::TrainSpdSetting(float spd) {
    TrainClass* lead = _LeadTrainData.Get();
    if (lead && lead->_GoalFlag) return;
    for (const eng::Ref<TrainClass>& ref : _AllTrainClassArray) {
        TrainClass* car = ref.Get();
        // Cargo that has not had its turn must stay put until StartTrainRoutine releases it, and
        // crashed cars must not be driven on.
        if (!car || !car->_StartFlag || car->_GameOverFlag) continue;
        if (eng::PathCart* cart = car->_cTrains.Get()) cart->SetSpeed(spd);
    }
}

void RunTrainData::ShowHideSettingObjFunc(bool flg) {
    for (const eng::Ref<eng::GameObject>& ref : _ShowHideObjArray) {
        if (eng::GameObject* object = ref.Get()) object->SetActive(flg);
    }
}

void RunTrainData::LeadTrainPlayAnim(eLeadTrainAnim anim) {
    TrainClass* lead = _LeadTrainData.Get();
    if (lead && lead->_myAnim) lead->_myAnim->Play(LeadAnimName(anim));
}

void RunTrainData::CargoTrainPlayAnim(eCargoTrainAnim anim) {
    for (const eng::Ref<TrainClass>& ref : _CargoTrainData) {
        TrainClass* cargo = ref.Get();
        if (cargo && cargo->_myAnim) cargo->_myAnim->Play(CargoAnimName(anim));
    }
}

// At the goal the lead's smoke and exhaust stop at once, while a cargo car keeps its exhaust until
// its own goal animation ends in GoalCargoRoutine.
void RunTrainData::StopLeadEffects() {
    if (TrainClass* lead = _LeadTrainData.Get()) {
        lead->DesSmoke();
        lead->DesExhaustgas();
    }
}
