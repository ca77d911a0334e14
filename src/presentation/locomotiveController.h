#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// On a locomotive model: turns the wheels and, on steam models, swings the coupling
// rods on a 0.3-unit crank in step with them. Rod offsets are along the model's local
// x (forward) and y (up).
class locomotiveController : public eng::Component {
public:
    float speed = 500.0f;  // degrees per second of game time
    std::array<eng::Ref<eng::GameObject>, 3> lods_right;
    std::array<eng::Ref<eng::GameObject>, 3> lods_left;
    std::array<eng::Ref<eng::GameObject>, 4> wheels;
    std::array<eng::Vector3, 3> rr{};
    std::array<eng::Vector3, 3> ll{};
    float deg = 0.0f;
    bool useLod = true;

    void Start() override;
    void Update() override;

private:
    eng::GameObject* Child(const char* name) const;
};
