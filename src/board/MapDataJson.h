#pragma once

#include <vector>

#include "src/board/DrawAreaAnchor.h"

// The stored form of a stage map: flat row-major arrays, index = column + row * MapWidth.
class MapDataJson {
public:
    int MapWidth = 8;
    int MapHeight = 12;
    std::vector<int> MapData;
    std::vector<int> AttributeData;
    // One record per draw-area tile, in the order the board places them.
    std::vector<::DrawAreaAnchor> DrawAreaAnchor;
};
