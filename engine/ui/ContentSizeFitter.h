#pragma once

#include "engine/core/Component.h"

namespace eng {

// Sizes its RectTransform to what its content asks for: the preferred size of a
// layout group on the same object, else of a text. Applied with the layout pass.
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode m) { horizontal_ = m; }
    FitMode verticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode m) { vertical_ = m; }

    // Resizes now.
    void SetLayoutNow();

    void Awake() override;

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace eng
