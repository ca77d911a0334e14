/*
 * Converts touch phases to names and back through one table indexed by the enum's value.
 */
#include "engine/input/Touch.h"

#include <array>

namespace eng {

namespace {
// Order must match TouchPhase's declaration: index 3 is Ended in both directions.
constexpr std::array<std::string_view, 5> kPhaseNames{"Began", "Moved", "Stationary", "Ended", "Canceled"};
}  // namespace

std::string_view TouchPhaseName(TouchPhase phase) { return kPhaseNames[static_cast<size_t>(phase)]; }

// The match is exact and case-sensitive, so "began" gives nullopt.
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    for (size_t i = 0; i < kPhaseNames.size(); ++i) {
        if (kPhaseNames[i] == name) return static_cast<TouchPhase>(i);
    }
    return std::nullopt;
}

}  // namespace eng
