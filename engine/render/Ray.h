#pragma once

#include "engine/core/Math.h"

namespace eng {

// A half line: origin and unit direction (world space), as cameras hand them to ray casts.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
