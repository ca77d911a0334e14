#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

// The trigger sensor of a draw-area anchor: hands every collider it overlaps to one
// callback, on each physics step of the overlap (the first one included).
class AnchorCollision : public eng::Component {
public:
    std::function<void(eng::Collider&)> _ConnectColAct;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
};
