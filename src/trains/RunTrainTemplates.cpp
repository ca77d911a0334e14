/*
 * Builds the train objects in code, node by node, and hands each builder out as a prefab paired
 * with its resource path. BuildCar is the shared core: it puts a path, a car and the smoke
 * carriers under one holder and wires them into a TrainClass, which both the train set and the
 * cargo car then use. The set adds its own data component, the start arrow and the camera anchors
 * on top of the lead car. Templates refer to each other through prefabs, so building a set stores
 * the recipes for cargo cars and crash bodies without building either.
 */
#include "src/trains/RunTrainTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/path/PathCart.h"
#include "engine/path/SmoothPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "src/presentation/TrainCloseUpCamera.h"
#include "src/presentation/TrainEffectTemplates.h"
#include "src/presentation/TrainParticleControl.h"
#include "src/presentation/TrainStartArrowData.h"
#include "src/trains/CollisionTrainData.h"
#include "src/trains/GameItemData.h"
#include "src/trains/GameOverTrainObj.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainClass.h"

namespace {

using eng::Vector3;

// The position is local to `parent`, so a node hung under the car moves and turns with it, while
// one hung under the holder does not.
eng::GameObject* Child(const char* name, eng::Transform* parent, const Vector3& localPosition = Vector3(0)) {
    eng::GameObject* object = eng::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(localPosition);
    return object;
}

// The car object with its path beside it under `holder`.
TrainClass* BuildCar(eng::Transform* holder, const char* carName) {
    auto* rails = Child("Rails", holder)->AddComponent<eng::SmoothPath>();
    // The path's points count as world positions, so they don't depend on where the holder stands.
    rails->SetSpace(eng::PathSpace::World);

    eng::GameObject* car = Child(carName, holder);
    car->SetTag(GameItemData::TrainTag);
    auto* box = car->AddComponent<eng::BoxCollider>();
    // Half the height lifts the box so that its bottom rests at the car's origin: 2.6 high, centre
    // at 1.3, it spans y 0 to 2.6.
    box->SetCenter(Vector3(0, RunTrainTemplates::kCarHeight * 0.5f, 0));
    box->SetSize(
        Vector3(RunTrainTemplates::kCarWidth, RunTrainTemplates::kCarHeight, RunTrainTemplates::kCarLength));
    auto* cart = car->AddComponent<eng::PathCart>();
    cart->SetPath(rails);
    auto* anim = car->AddComponent<eng::Animator>();

    // Effect carriers sit beside the car, unrotated, so smoke rises whatever the car does.
    auto* particles = car->AddComponent<TrainParticleControl>();
    particles->_eff_smoke_Template =
        eng::Prefab{TrainEffectTemplates::kSmokePath, &TrainEffectTemplates::BuildSmoke};
    particles->_eff_Exhaustgas_Template =
        eng::Prefab{TrainEffectTemplates::kExhaustgasPath, &TrainEffectTemplates::BuildExhaustgas};
    particles->_effSmokeCreateNode = Child("SmokeCarrier", holder);
    // The two names cover indices 0 and 1; a larger kCarrierCount would give the further carriers
    // the second name again.
    for (int i = 0; i < TrainParticleControl::kCarrierCount; ++i) {
        particles->_effExhaustgas[i] =
            Child(i == 0 ? "ExhaustgasCarrier_01" : "ExhaustgasCarrier_02", holder);
    }

    // Empty here: it is the node the car's model hangs under, kept apart from the colliders so
    // that a model can be swapped without touching them.
    eng::GameObject* modelRoot = Child("ModelRoot", car->transform());

    // The sensor is a child with its own body, so its contacts are reported apart from the solid
    // box on the car. Both objects carry the train tag.
    eng::GameObject* sensorObject = Child("Collision", car->transform());
    sensorObject->SetTag(GameItemData::TrainTag);
    auto* sensorBox = sensorObject->AddComponent<eng::BoxCollider>();
    sensorBox->SetIsTrigger(true);
    // Copied from the car's box, so the box must have its centre and size before this point; a
    // change to the car's measures then reaches both.
    sensorBox->SetCenter(box->center());
    sensorBox->SetSize(box->size());
    auto* sensorBody = sensorObject->AddComponent<eng::Rigidbody>();
    // Kinematic and without gravity, the body stays where the car takes it instead of falling or
    // being pushed off by contacts.
    sensorBody->SetIsKinematic(true);
    sensorBody->SetUseGravity(false);
    auto* sensor = sensorObject->AddComponent<CollisionTrainData>();

    // Comes last because the references handed over here must already exist.
    auto* train = car->AddComponent<TrainClass>();
    train->_cRails = rails;
    train->_cTrains = cart;
    train->_ModelRoot = modelRoot->transform();
    train->_TrainCollision = sensor;
    train->_myAnim = anim;
    train->_GameOverTrainTemplate = RunTrainTemplates::GameOverTrainPrefab();
    return train;
}

}  // namespace

eng::GameObject* RunTrainTemplates::BuildRunTrain() {
    eng::GameObject* root = eng::GameObject::Create("RunTrain");
    // The root itself is the holder, so the lead's path and smoke carriers are direct children of
    // the set.
    TrainClass* lead = BuildCar(root->transform(), "LeadCar");
    eng::Transform* leadNode = lead->gameObject()->transform();

    auto* set = root->AddComponent<RunTrainData>();
    set->_LeadTrainData = lead;
    set->_LeadTrainAnimCon = eng::AnimatorController::Load(kLeadAnimController);
    set->_CargoTrainAnimCon = eng::AnimatorController::Load(kCargoAnimController);
    set->_TrainTemplate = TrainCarPrefab();
    // 3.5 up is 0.9 above the top of the 2.6 high car.
    set->_GoalEffect = Child("GoalEffect", leadNode, Vector3(0, 3.5f, 0))->transform();

    // The start arrow lies flat beside the lead car, pointing the way it will leave. It
    // keeps to the start tile: ahead of the car it would lie over the next tile, often a
    // draw area and its anchor, and over the car it would hide the train's number.
    eng::GameObject* arrowObject = Child("StartArrow", leadNode, Vector3(2.5f, 0.3f, 0.4f));
    auto* arrow = arrowObject->AddComponent<TrainStartArrowData>();
    eng::GameObject* spriteObject = Child("ArrowSprite", arrowObject->transform());
    // A quarter turn about x lays the upright sprite flat, its top towards the car's front. Turn
    // and scale sit on this child, apart from the node that carries the Animator.
    spriteObject->transform()->SetLocalEulerAngles(Vector3(90, 0, 0));
    spriteObject->transform()->SetLocalScale(Vector3(1.6f, 2.6f, 1.6f));
    arrow->_SprStartArrow =
        spriteObject->AddComponent<eng::SpriteRenderer>(eng::SpriteLibrary::Load("Image/Icons/arrow"));
    arrow->_MyAnim = arrowObject->AddComponent<eng::Animator>();
    arrow->_MyAnim->LoadController("Anim/StartArrow");
    set->_StartArrowCon = arrow;

    // Camera anchors ride on the lead: high over it at the close-up's tilt whatever way
    // the train turns, in the cab, behind and above.
    eng::Transform* closeUp = Child("CloseUpCamera", leadNode, Vector3(6, 4, 9))->transform();
    closeUp->SetLocalEulerAngles(Vector3(kCloseUpTilt, 0, 0));
    closeUp->gameObject()->AddComponent<TrainCloseUpCamera>()->_ParentTrs = leadNode;
    eng::Transform* first = Child("FirstParsonCamera", leadNode, Vector3(0, 2.6f, 1.2f))->transform();
    eng::Transform* third = Child("ThirdParsonCamera", leadNode, Vector3(0, 7, -12))->transform();
    // Aims from the anchor at a point 1 up and 4 ahead of the lead's origin: the direction is (0,
    // -6, 16), a downward look of about 20 degrees.
    third->SetLocalRotation(eng::LookRotation(Vector3(0, 1, 4) - Vector3(0, 7, -12)));
    set->_CameraTransData._CloseUpCamera = closeUp;
    set->_CameraTransData._FirstParsonCamera = first;
    set->_CameraTransData._ThirdParsonCamera = third;
    return root;
}

// Returns the holder, not the car: the TrainClass sits on the child named "Car", and the path
// beside it belongs to this car alone.
eng::GameObject* RunTrainTemplates::BuildTrainCar() {
    eng::GameObject* holder = eng::GameObject::Create("TrainCar");
    BuildCar(holder->transform(), "Car");
    return holder;
}

// The body sits on the root, so the model hung under ModelRoot tumbles with it. Mass and drag
// decide how far a crash impulse throws it; they need tuning together.
eng::GameObject* RunTrainTemplates::BuildGameOverTrain() {
    eng::GameObject* root = eng::GameObject::Create("GameOverTrain");
    auto* body = root->AddComponent<eng::Rigidbody>();
    body->SetMass(kCrashBodyMass);
    body->SetDrag(0.2f);
    body->SetAngularDrag(0.05f);
    auto* crash = root->AddComponent<GameOverTrainObj>();
    crash->_myRigid = body;
    crash->_ModelRoot = Child("ModelRoot", root->transform())->transform();
    return root;
}

// Each prefab pairs a path with its builder. Register repeats the same pairs, so a change to one
// has to be made in both.
eng::Prefab RunTrainTemplates::RunTrainPrefab() { return eng::Prefab{kRunTrainPath, &BuildRunTrain}; }
eng::Prefab RunTrainTemplates::TrainCarPrefab() { return eng::Prefab{kTrainCarPath, &BuildTrainCar}; }
eng::Prefab RunTrainTemplates::GameOverTrainPrefab() {
    return eng::Prefab{kGameOverTrainPath, &BuildGameOverTrain};
}

void RunTrainTemplates::Register(eng::PrefabRegistry& registry) {
    registry.Register(kRunTrainPath, &BuildRunTrain);
    registry.Register(kTrainCarPath, &BuildTrainCar);
    registry.Register(kGameOverTrainPath, &BuildGameOverTrain);
}
