#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Keeps its RectTransform over the part of the screen that notches and rounded
// corners leave free: anchors set from Screen::SafeArea relative to the pixels its
// canvas covers, no offsets. Put it on a full-screen child of a screen canvas;
// it follows changes of the screen or the safe area from the next frame on.
class SafeAreaFitter final : public Component {
public:
    // Fits now.
    void Apply();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Vector4 lastArea_{-1, -1, -1, -1};
    Vector4 lastPixels_{-1, -1, -1, -1};
};

}  // namespace eng
