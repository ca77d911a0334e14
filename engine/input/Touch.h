#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

std::string_view TouchPhaseName(TouchPhase phase);
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

// One finger on the screen in this frame. Positions are screen pixels with the
// origin at the bottom left; deltaPosition is the movement since the last frame
// (zero when it began).
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng
