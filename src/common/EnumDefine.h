/*
 * Scoped enumerations whose values are all written out, so reordering the names leaves the numbers
 * unchanged.
 */
#pragma once

// Enumerations shared with the content tools.
class EnumDefine {
public:
    enum class eStageType { NONE = -1, BASIC_STAGE = 0, BOUNUS_STAGE = 1 };
    enum class eBuilSpawnType { None = 0, Buil = 1, Prop = 2 };
    enum class eBuilSizeType { None = 0, Size_S = 1, Size_M = 2, Size_L = 3 };
    // Flick directions.
    enum class eDirType { None = -1, N = 0, S = 1, W = 2, E = 3, MaxType = 4 };
    // The faces run from 0 without gaps, so MaxType equals their count.
    enum class eEmotionFaceType {
        None = -1,
        Face_001 = 0,
        Face_002 = 1,
        Face_003 = 2,
        Face_004 = 3,
        Face_005 = 4,
        Face_006 = 5,
        MaxType = 6
    };
};
