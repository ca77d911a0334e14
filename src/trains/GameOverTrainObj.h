#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

// The body a crashed car's model is flung about in; gone 5 s of game time later.
class GameOverTrainObj : public eng::Component {
public:
    static constexpr float LifeSeconds = 5.0f;

    eng::Ref<eng::Transform> _ModelRoot;
    eng::Ref<eng::Rigidbody> _myRigid;

    eng::Transform* GetModelNode() const { return _ModelRoot.Get(); }
    eng::Transform* GetRigidNode() const { return _myRigid ? _myRigid->transform() : nullptr; }

    void CollisionTrain();
    void DerailmentTrain();

private:
    void ComicalCrashTrain();
    eng::Routine MyDestroy();
};
