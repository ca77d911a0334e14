#pragma once

#include "engine/core/Core.h"

// Keeps a number lying flat on a moving car yet reading upright to the camera, whichever
// way the car heads: it turns about the vertical only as the camera does, so it reads as
// the goal numbers do.
class UprightNumber : public eng::Component {
public:
    void LateUpdate() override;
};
