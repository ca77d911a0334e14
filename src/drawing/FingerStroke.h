#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

class AnchorData;

// The points a finger passes to draw a line from one anchor of a draw area to another:
// down just inside the first anchor's range, then every record distance along a curve
// that leaves and enters square to the tile edges, up just inside the last anchor's
// range. Fed to StartPos, AddPos and EndPos in order they draw the line. The stage tool
// and the in-game hint both draw with it.
class FingerStroke {
public:
    static std::vector<eng::Vector3> Between(const AnchorData& from, const AnchorData& to);
    // Into the tile from the side an anchor's name gives ("Anchor_L0" → +x).
    static eng::Vector3 Inward(const std::string& anchorName);
    // How far inside an anchor's touch range the finger goes down and comes up.
    static constexpr float TouchInset = 0.5f;
};
