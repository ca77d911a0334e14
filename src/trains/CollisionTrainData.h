#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

class TrainClass;
class GameItemData;

// A car's contact sensor: reports other cars and field items entering its trigger volume.
class CollisionTrainData : public eng::Component {
public:
    std::function<void(GameItemData*)> _ActItemGet;
    std::function<void(TrainClass*)> _ActColision;
    eng::Ref<eng::Rigidbody> _myRigid;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
