#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace Window {
class WindowSystem;
}

// The pop-up windows: every template under "Window/" and the window system's own
// object with its canvas, overlay and window area.
class WindowTemplates {
public:
    static constexpr int kWindowSortingOrder = 600;

    // Registers one template per window id at "Window/<id name>".
    static void Register(eng::PrefabRegistry& registry);
    // "WindowSystem": an overlay canvas holding the screen-out overlay "ScreenOut" and,
    // above it, the "WindowArea" the windows are created under. `parent` null: a new
    // root in the active scene.
    static Window::WindowSystem* BuildWindowSystem(eng::Transform* parent = nullptr);
};
