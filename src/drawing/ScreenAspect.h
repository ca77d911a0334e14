#pragma once

#include "engine/core/Math.h"

// The screen's aspect ratings between its pixels and the 720 x 1280 design space, as
// CameraRatioSetting keeps them: (1, 1) while no setting object exists.
class ScreenAspect {
public:
    // Design pixels per screen pixel (720 / width, 1280 / height).
    static eng::Vector2 AspectRating();
    // Screen pixels per design pixel.
    static eng::Vector2 InverseAspectRating();
};
