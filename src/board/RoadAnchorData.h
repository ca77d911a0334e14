#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// One track of a tile: its group node (whose name tells the direction) and its points
// in world space, in order.
class RoadAnchorData {
public:
    eng::Ref<eng::Transform> _AnchorParent;
    std::vector<eng::Vector3> _AnchoerPoses;
};
