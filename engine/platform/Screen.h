#pragma once

#include "engine/core/Math.h"

namespace eng {

// The size of the screen (or window, or offscreen target) in pixels and the part
// of it not covered by notches and rounded corners. Set by whoever owns the
// surface; headless it is 720 x 1280 with the whole screen safe.
class Screen {
public:
    static int Width();
    static int Height();
    // x, y, width, height in pixels, origin bottom left.
    static Vector4 SafeArea();
    static void SetSize(int width, int height);
    static void SetSafeArea(const Vector4& area);
};

}  // namespace eng
