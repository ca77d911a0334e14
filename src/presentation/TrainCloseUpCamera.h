#pragma once

#include "engine/core/Core.h"

// An anchor that hovers at a fixed height and offset over the node it follows, turned
// against that node's own turn.
class TrainCloseUpCamera : public eng::Component {
public:
    static constexpr float kOffsetX = 10.0f;
    static constexpr float kHeight = 50.0f;
    static constexpr float kOffsetZ = -20.0f;

    eng::Ref<eng::Transform> _ParentTrs;
    eng::Vector3 _DiffCameraPos{0, 0, 0};
    eng::Vector3 _StartLocalAng{0, 0, 0};

    void Awake() override;
    void Update() override;
};
