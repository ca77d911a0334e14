/*
 * Reads three-number arrays from JSON into vectors, tests whether a position is usable on a board,
 * and formats one for the log.
 */
#include "src/board/JsonVector.h"

#include <cmath>
#include <cstdio>

bool ReadVector3(const nlohmann::json& object, const char* key, eng::Vector3& out, std::string& error,
                 eng::JsonField presence) {
    const nlohmann::json* array = nullptr;
    if (!eng::ReadArray(object, key, array, error, presence)) return false;
    if (!array) return true;
    if (array->size() != 3) {
        error = std::string("field \"") + key + "\": expected [x, y, z]";
        return false;
    }
    eng::Vector3 value;
    for (int i = 0; i < 3; ++i) {
        if (!eng::AsFloat((*array)[i], value[i], error)) {
            error = std::string("field \"") + key + "\"[" + std::to_string(i) + "]: " + error;
            return false;
        }
    }
    // Written only after all three numbers were read, so a bad third one leaves `out` whole.
    out = value;
    return true;
}

bool IsFarOffTheBoard(const eng::Vector3& p) {
    for (const float v : {p.x, p.y, p.z}) {
        // NaN compares false with everything and would pass the range test alone; exactly 1000
        // still counts as near.
        if (!std::isfinite(v) || std::fabs(v) > kFarOffTheBoard) return true;
    }
    return false;
}

std::string PositionText(const eng::Vector3& p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%g, %g, %g)", p.x, p.y, p.z);
    return buffer;
}
