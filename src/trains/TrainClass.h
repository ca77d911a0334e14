#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/path/PathCart.h"
#include "engine/path/SmoothPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "src/common/Vector2Int.h"

class RunTrainData;
class CollisionTrainData;
class GameItemData;
class TrainParticleControl;

// One car of a train (the lead or a cargo car). The cart carries the car object along
// its own path, which only ever holds the track of the tile the car is on; the route
// follower swaps the waypoints tile by tile.
class TrainClass : public eng::Component {
public:
    enum class eTrainType { None = -1, Kisya = 0, Kamotu = 1, SF = 2 };
    enum class eGameoverType { None = -1, Collision = 0, Derailment = 1 };

    struct InitTrainClass {
        std::shared_ptr<eng::Material> setMat;
        eng::GameObject* setModelObj = nullptr;
        std::function<void(TrainClass*)> setAction;
        std::function<void(GameItemData*)> ActItemGet;
        std::shared_ptr<const eng::AnimatorController> setAnimCon;
    };

    // Where InitSetting parks a car: under the board, out of sight.
    static constexpr eng::Vector3 ParkPosition{0.0f, -50.0f, 0.0f};

    eng::Ref<eng::SmoothPath> _cRails;
    eng::Ref<eng::PathCart> _cTrains;
    eng::Ref<eng::Transform> _ModelRoot;
    eng::Ref<CollisionTrainData> _TrainCollision;
    eng::Ref<eng::Animator> _myAnim;
    eng::Ref<TrainParticleControl> _TrainParticleCon;
    eng::Prefab _GameOverTrainTemplate;
    Vector2Int _vMapPoses{0, 0};
    eng::Ref<RunTrainData> _MyRunTrainData;
    uint8_t _TrainID = 0;
    bool _StartFlag = false;
    bool _GoalFlag = false;
    bool _GameOverFlag = false;
    Vector2Int _StartMapPos{0, 0};
    Vector2Int _GoalMapPos{0, 0};
    eng::Ref<eng::BoxCollider> _MyBoxCol;
    eng::Ref<eng::GameObject> _TrainModelObj;
    std::shared_ptr<eng::Material> _TrainModelMat;
    float _CurrentTime = 0.0f;
    int32_t _CheckTime = 1;
    eGameoverType _GameOverType = eGameoverType::None;

    eng::Animator* GetmyAnim() const { return _myAnim.Get(); }

    void Awake() override;
    void Update() override;

    void InitSetting(const InitTrainClass& initData);
    // Plays this car's own crash of the kind in _GameOverType.
    void GameOverFunc();
    void Reset();
    void ChangeModel(eng::GameObject* model);
    void ShowHideTrainModel(bool showFlg);
    void ShowHideSteamParticle();
    eTrainType GetTrainType() const;
    void DesSmoke();
    void DesExhaustgas();
    // Recolours every part of the car's model towards `tint` (on copies of its
    // materials), wherever the model is now: the crash post-mortem marks the cars.
    void TintModel(const eng::Vector4& tint, float amount);

    // Asks the train set to crash every one of its cars; ignored unless this car is
    // running (started, not arrived, not crashed).
    virtual void CrashTrainFunc(eGameoverType gameOverType);

    // The kind of lead model a name stands for, from the digits in it.
    static eTrainType TrainTypeFromName(std::string_view modelName);

private:
    void CollisionGameOver();
    void DerailmentGameOver();
    // Steps shared by both crash kinds once the sounds are done: the crash body.
    void SpawnCrashBody(bool collision);
    void ApplyModelMaterial();
};
