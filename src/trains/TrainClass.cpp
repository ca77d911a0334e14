/*
 * Runs one car: dresses it in a model, puffs exhaust while it drives and turns it into a loose
 * body when it crashes. InitSetting or ChangeModel supplies the model, and both go through
 * ApplyModelMaterial to colour it and hook up its effect points. A crash is requested upwards
 * through CrashTrainFunc, which asks the whole set; GameOverFunc then plays this car's own part
 * and needs _GameOverType filled in beforehand. The crash moves the model out of the car, so later
 * access to it goes through _TrainModelObj and not through the car's children.
 */
#include "src/trains/TrainClass.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "src/media/AudioManager.h"
#include "src/presentation/TrainParticleControl.h"
#include "src/trains/CollisionTrainData.h"
#include "src/trains/GameOverTrainObj.h"
#include "src/trains/RunTrainData.h"

namespace {

// These must match the state names in the animator controllers. Update accepts either, since the
// same class serves lead and cargo cars.
constexpr const char* kDriveState = "train_drive";
constexpr const char* kCargoDriveState = "kamotu_drive";

void PlayOnce(AudioManager::SEList se) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(se, 1.0f, 1, false, 0.0f, false);
}

}  // namespace

// If either lookup finds nothing, the steps that depend on it are skipped without an error:
// effects for the first, switching off the collider in a crash for the second.
void TrainClass::Awake() {
    _TrainParticleCon = GetComponent<TrainParticleControl>();
    _MyBoxCol = GetComponent<eng::BoxCollider>();
}

void TrainClass::Update() {
    eng::Animator* anim = _myAnim.Get();
    if (!anim) return;
    const eng::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    // Leaving before the clock advances means time counts only while driving; what has built up is
    // kept through a pause.
    if (!state.IsName(kDriveState) && !state.IsName(kCargoDriveState)) return;
    _CurrentTime += eng::Time::DeltaTime();
    // With _CheckTime 1 and frames of 0.4 s the clock reads 0.4, 0.8, 1.2, so the third frame
    // puffs. The 0.2 left over is dropped, which makes the interval slightly longer than
    // _CheckTime.
    if (_CurrentTime > static_cast<float>(_CheckTime)) {
        if (TrainParticleControl* particles = _TrainParticleCon.Get()) particles->CreateExhaustgasParticle();
        _CurrentTime = 0.0f;
    }
}

void TrainClass::InitSetting(const InitTrainClass& initData) {
    // Model and material are stored first because ApplyModelMaterial reads both fields.
    _TrainModelObj = initData.setModelObj;
    _TrainModelMat = initData.setMat;
    ApplyModelMaterial();

    if (CollisionTrainData* sensor = _TrainCollision.Get()) {
        sensor->_ActColision = initData.setAction;
        sensor->_ActItemGet = initData.ActItemGet;
    }
    if (eng::Animator* anim = _myAnim.Get()) anim->SetRuntimeAnimatorController(initData.setAnimCon);

    if (eng::SmoothPath* rails = _cRails.Get()) {
        // A path of one point is enough to give a pose. Setting the car to that pose keeps car and
        // path in agreement until real waypoints replace this one.
        rails->SetWaypoints(std::vector<eng::Vector3>{ParkPosition});
        eng::Vector3 position;
        eng::Quaternion rotation;
        rails->EvaluatePoseAtUnit(0.0f, position, rotation);
        transform()->SetPositionAndRotation(position, rotation);
    }
}

void TrainClass::ApplyModelMaterial() {
    eng::GameObject* model = _TrainModelObj.Get();
    if (!model) return;
    eng::Renderer* renderer = nullptr;
    // Only the model's first child receives the train's material; other parts keep their own. A
    // model without a renderer there is logged, yet its effect points are still hooked up.
    if (model->transform()->childCount() > 0) {
        renderer = model->transform()->GetChild(0)->gameObject()->GetComponent<eng::Renderer>();
    }
    if (!renderer) {
        eng::Log::Error("TrainClass: no renderer on the first child of " + model->name());
    } else if (_TrainModelMat) {
        renderer->SetMaterial(_TrainModelMat);
    }
    // The effect points live in the model, which arrives after the car was built.
    if (TrainParticleControl* particles = _TrainParticleCon.Get()) {
        particles->_SmokeNode = model->transform()->FindDeep("SmokeNode");
        particles->_ExhaustgasParent = model->transform()->FindDeep("ExhaustgasParent");
        // Runs after both nodes are replaced, so the previous model's nodes are no longer set when
        // collecting starts.
        particles->CollectExhaustgasNodes();
    }
}

// Joins all digits of the name into one number, wherever they stand: "Train_07" gives 7 and so
// Kamotu, while "Lead2_01" gives 201 and so None. Model names should therefore carry a single
// number.
TrainClass::eTrainType TrainClass::TrainTypeFromName(std::string_view modelName) {
    bool anyDigit = false;
    long number = 0;
    for (char c : modelName) {
        if (c < '0' || c > '9') continue;
        anyDigit = true;
        // Saturate: any number this large is outside every kind anyway.
        if (number < 1000000) number = number * 10 + (c - '0');
    }
    if (!anyDigit) return eTrainType::None;
    if (number >= 1 && number <= 6) return eTrainType::Kisya;
    if (number >= 7 && number <= 12) return eTrainType::Kamotu;
    if (number >= 13 && number <= 15) return eTrainType::SF;
    return eTrainType::None;
}

TrainClass::eTrainType TrainClass::GetTrainType() const {
    eng::GameObject* model = _TrainModelObj.Get();
    return model ? TrainTypeFromName(model->name()) : eTrainType::None;
}

// Only a Kisya gets smoke; for any other kind, smoke left from an earlier model is removed. After
// a model change, call this once the new model is in place, as the kind is read from its name.
void TrainClass::ShowHideSteamParticle() {
    TrainParticleControl* particles = _TrainParticleCon.Get();
    if (!particles) return;
    if (GetTrainType() != eTrainType::Kisya) {
        if (eng::GameObject* smoke = particles->_InsSmokeEff.Get()) eng::Destroy(smoke);
    } else {
        particles->CreateSmakeParticle();
    }
}

// Takes an instance that already exists and destroys the old one. The smoke goes too and is not
// recreated here; the stored material is applied again to the new model.
void TrainClass::ChangeModel(eng::GameObject* model) {
    if (eng::GameObject* old = _TrainModelObj.Get()) eng::Destroy(old);
    if (TrainParticleControl* particles = _TrainParticleCon.Get()) {
        if (eng::GameObject* smoke = particles->_InsSmokeEff.Get()) eng::Destroy(smoke);
    }
    _TrainModelObj = model;
    ApplyModelMaterial();
}

void TrainClass::ShowHideTrainModel(bool showFlg) {
    if (eng::GameObject* model = _TrainModelObj.Get()) model->SetActive(showFlg);
}

// Removes just the model, even if a crash has moved it into a crash body. Flags, path and smoke
// stay as they are.
void TrainClass::Reset() {
    if (eng::GameObject* model = _TrainModelObj.Get()) eng::Destroy(model);
    _TrainModelObj.Reset();
}

void TrainClass::DesSmoke() {
    if (TrainParticleControl* particles = _TrainParticleCon.Get()) particles->DesSmoke();
}

void TrainClass::DesExhaustgas() {
    if (TrainParticleControl* particles = _TrainParticleCon.Get()) particles->DesExhaustgas();
}

void TrainClass::TintModel(const eng::Vector4& tint, float amount) {
    eng::GameObject* model = _TrainModelObj.Get();
    if (!model) return;
    for (eng::Renderer* renderer : model->GetComponentsInChildren<eng::Renderer>(true)) {
        const std::shared_ptr<eng::Material> material = renderer->sharedMaterial();
        if (!material) continue;
        // Works on a copy because the material may be shared with other cars. At amount 0.7, a
        // white green-channel of 1.0 mixed towards 0.12 becomes 0.3 + 0.084 = 0.384. A second call
        // starts from the tinted colour and goes further.
        std::shared_ptr<eng::Material> tinted = material->Clone(material->name + " (tinted)");
        tinted->color = glm::mix(material->color, tint, amount);
        renderer->SetMaterial(tinted);
    }
}

void TrainClass::CrashTrainFunc(eGameoverType gameOverType) {
    // _GameOverFlag is raised by the crash itself, so further contacts of a car that has already
    // crashed end here.
    if (!_StartFlag || _GoalFlag || _GameOverFlag) return;
    if (RunTrainData* set = _MyRunTrainData.Get()) set->CrashTrainAction(gameOverType);
}

// With the type still None this only logs: the car is neither stopped nor marked as crashed.
void TrainClass::GameOverFunc() {
    switch (_GameOverType) {
        case eGameoverType::Collision:
            CollisionGameOver();
            break;
        case eGameoverType::Derailment:
            DerailmentGameOver();
            break;
        default:
            eng::Log::Error("GameOverの設定がされていません");
            break;
    }
}

void TrainClass::CollisionGameOver() {
    if (eng::BoxCollider* box = _MyBoxCol.Get()) box->SetEnabled(false);
    if (eng::PathCart* cart = _cTrains.Get()) cart->SetSpeed(0.0f);
    _GameOverFlag = true;
    // Silence comes before the crash sound; the other way round, StopSe would cut that sound off
    // as well.
    if (AudioManager* audio = AudioManager::Instance()) audio->StopSe();
    PlayOnce(AudioManager::SEList::stupid6);
    SpawnCrashBody(true);
}

void TrainClass::DerailmentGameOver() {
    if (eng::BoxCollider* box = _MyBoxCol.Get()) box->SetEnabled(false);
    if (eng::PathCart* cart = _cTrains.Get()) cart->SetSpeed(0.0f);
    _GameOverFlag = true;
    PlayOnce(AudioManager::SEList::strike1);
    AudioManager::SEList loop;
    // Only this train's own loop is stopped, so other trains stay audible. `loop` holds a value
    // only when RunningSound returns true.
    if (RunTrainData::RunningSound(_TrainID, loop)) {
        if (AudioManager* audio = AudioManager::Instance()) audio->StopSelectSe(loop);
    }
    SpawnCrashBody(false);
}

void TrainClass::SpawnCrashBody(bool collision) {
    eng::Transform* modelRoot = _ModelRoot.Get();
    if (!modelRoot) {
        eng::Log::Error("TrainClass: no model root to crash");
        return;
    }
    // From ModelRoot up to the car, then to the holder. The body becomes the car's sibling, which
    // is why the car's local x and z can be used for it unchanged below.
    eng::Transform* holder = modelRoot->parent() ? modelRoot->parent()->parent() : nullptr;
    eng::GameObject* bodyObject = eng::Instantiate(_GameOverTrainTemplate, holder);
    GameOverTrainObj* body = bodyObject ? bodyObject->GetComponent<GameOverTrainObj>() : nullptr;
    if (!body) {
        eng::Log::Error("TrainClass: the crash body template has no GameOverTrainObj");
        if (bodyObject) eng::Destroy(bodyObject);
    } else {
        const eng::Vector3 local = transform()->localPosition();
        bodyObject->transform()->SetLocalPosition(eng::Vector3(local.x, 0.3f, local.z));
        bodyObject->transform()->SetRotation(transform()->rotation());
        eng::GameObject* model = _TrainModelObj.Get();
        if (model && body->GetModelNode()) {
            // The model changes parent before the body is launched, so it flies along; zeroing its
            // position and angles seats it exactly on the body's node.
            model->transform()->SetParent(body->GetModelNode(), false);
            model->transform()->SetLocalPosition(eng::Vector3(0.0f));
            model->transform()->SetLocalEulerAngles(eng::Vector3(0.0f));
        }
        if (collision) {
            body->CollisionTrain();
        } else {
            body->DerailmentTrain();
        }
    }
    // Also reached when no body could be made; the model is then still under this node and
    // disappears with it.
    modelRoot->gameObject()->SetActive(false);
}
