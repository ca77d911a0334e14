#pragma once

#include "src/board/Azimuth.h"
#include "src/common/Vector2Int.h"

// Where a car leaves a large tile: the cell (offset from the placing cell, column and
// row) whose side _ApproachAzi it crosses.
class BigPanelData {
public:
    AZIMUTH _ApproachAzi = AZIMUTH::None;
    Vector2Int _OffsetNum{0, 0};
};
