#pragma once

#include "engine/core/Core.h"

// Scales its object so that a 720 x 1280 design fits the screen (set once, when created).
class AspectScreenSetting : public eng::Component {
public:
    static constexpr float _BEST_WIDTH = 720.0f;
    static constexpr float _BEST_HEIGHT = 1280.0f;

    // The uniform scale for the current screen size.
    static float ScaleFactor();

    void Awake() override;
};
