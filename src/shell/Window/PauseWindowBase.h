#pragma once

#include <functional>

#include "src/shell/Window/WindowBase.h"

// The pause window of a running stage: resume, restart the stage, or back to the
// title. Each button closes it after its callback. Its animation runs on real time, as
// the game stands still behind it.
class PauseWindowBase : public Window::WindowBase {
public:
    using PAUSE_PUSH = std::function<void()>;

    void SetWindowResumeFunc(PAUSE_PUSH callback) { _ResumeButtonPush = std::move(callback); }
    void SetWindowRestartFunc(PAUSE_PUSH callback) { _RestartButtonPush = std::move(callback); }
    void SetWindowTitleFunc(PAUSE_PUSH callback) { _TitleButtonPush = std::move(callback); }

    // Ignored unless the window is waiting for its buttons.
    void OnPushResumeButton();
    void OnPushRestartButton();
    void OnPushTitleButton();

private:
    void Answer(const PAUSE_PUSH& slot);

    PAUSE_PUSH _ResumeButtonPush;
    PAUSE_PUSH _RestartButtonPush;
    PAUSE_PUSH _TitleButtonPush;
};
