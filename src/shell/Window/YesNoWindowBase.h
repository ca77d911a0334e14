#pragma once

#include <functional>

#include "src/shell/Window/WindowBase.h"

// A window with a Yes and a No button; either one closes it after its callback.
class YesNoWindowBase : public Window::WindowBase {
public:
    using YESNO_PUSH = std::function<void()>;

    void SetWindowYesFunc(YESNO_PUSH callback) { _YesButtonPush = std::move(callback); }
    void SetWindowNoFunc(YESNO_PUSH callback) { _NoButtonPush = std::move(callback); }

    // Both are ignored unless the window is waiting for its buttons.
    void OnPushYesButton();
    void OnPushNoButton();

private:
    void Answer(const YESNO_PUSH& slot);

    YESNO_PUSH _YesButtonPush;
    YESNO_PUSH _NoButtonPush;
};
