#pragma once

#include <functional>

#include "src/shell/Window/WindowBase.h"

// A window with one OK button. The close callback is read only when OK is pressed, so
// callers may set it right after asking for the window.
class OKWindowBase : public Window::WindowBase {
public:
    using CLOSED_END = std::function<void()>;

    void SetWindowCloseFunc(CLOSED_END callback) { _CloseEndDel = std::move(callback); }

    // Plays the click, runs the close callback, then lets the window close. Ignored
    // unless the window is waiting, so a second tap in the same frame does nothing.
    void OnPushOKButton();

private:
    CLOSED_END _CloseEndDel;
};
