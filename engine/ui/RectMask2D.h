#pragma once

#include "engine/core/Component.h"

namespace eng {

// Clips the drawing and the touches of everything below it to its rectangle,
// without a graphic of its own (scroll view viewports).
class RectMask2D final : public Component {
public:
    void Awake() override;
};

}  // namespace eng
