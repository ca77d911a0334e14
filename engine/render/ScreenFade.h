#pragma once

#include "engine/core/Math.h"

namespace eng {

// A full-screen colour drawn over everything else (UI included) with the given alpha;
// alpha 0 draws nothing. Per engine; read back headless as well.
class ScreenFade {
public:
    static void SetColor(const Vector3& rgb);
    static void SetAlpha(float alpha);  // clamped to 0..1
    static Vector3 Color();
    static float Alpha();
};

}  // namespace eng
