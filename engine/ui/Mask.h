#pragma once

#include "engine/core/Component.h"

namespace eng {

// Clips the drawing and the touches of everything below it to its rectangle (the
// rectangle, not the shape of its graphic). Its own graphic shows unless
// showMaskGraphic is off.
class Mask final : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }

    void Awake() override;

private:
    bool showMaskGraphic_ = true;
};

}  // namespace eng
