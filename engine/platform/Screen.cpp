/*
 * Keeps one process-wide screen size and an optional safe area.
 */
#include "engine/platform/Screen.h"

namespace eng {

namespace {
struct ScreenState {
    int width = 720;
    int height = 1280;
    Vector4 safeArea{0, 0, 720, 1280};
    bool safeAreaSet = false;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

Vector4 Screen::SafeArea() {
    const ScreenState& s = State();
    // Until SetSafeArea is called the area follows the size: SetSize(1080, 1920) gives (0, 0,
    // 1080, 1920). After that, SetSize leaves the area as it was set.
    return s.safeAreaSet ? s.safeArea : Vector4(0, 0, s.width, s.height);
}

void Screen::SetSize(int width, int height) {
    State().width = width;
    State().height = height;
}

void Screen::SetSafeArea(const Vector4& area) {
    State().safeArea = area;
    State().safeAreaSet = true;
}

}  // namespace eng
