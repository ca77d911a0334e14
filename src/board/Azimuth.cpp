/*
 * Gives the English name of a tile side, with "None" for AZIMUTH::None and values outside the four
 * sides.
 */
#include "src/board/Azimuth.h"

const char* AzimuthName(AZIMUTH azimuth) {
    switch (azimuth) {
        case AZIMUTH::East:
            return "East";
        case AZIMUTH::West:
            return "West";
        case AZIMUTH::North:
            return "North";
        case AZIMUTH::South:
            return "South";
        default:
            return "None";
    }
}
