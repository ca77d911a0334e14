#pragma once

// The side of a tile through which a car leaves or enters it.
enum class AZIMUTH { None = -1, East = 0, West = 1, North = 2, South = 3 };

const char* AzimuthName(AZIMUTH azimuth);
