#include "src/shell/AspectScreenSetting.h"

#include "engine/platform/Screen.h"

float AspectScreenSetting::ScaleFactor() {
    const float width = static_cast<float>(eng::Screen::Width());
    const float height = static_cast<float>(eng::Screen::Height());
    if (height <= 0.0f) return 1.0f;
    // Wider than the design: the height limits the fit; otherwise the width does.
    if (width / height > _BEST_WIDTH / _BEST_HEIGHT) return height / _BEST_HEIGHT;
    return width / _BEST_WIDTH;
}

void AspectScreenSetting::Awake() {
    const float factor = ScaleFactor();
    transform()->SetLocalScale(eng::Vector3(factor, factor, factor));
}
