/*
 * Runs a window's life as one routine: Show opens it, polls _IsWaiting once a frame and closes it
 * when a button has cleared the flag. StartShow wraps that routine so that the window system can
 * poll ShowEnded.
 */
#include "src/shell/Window/WindowBase.h"

#include "src/shell/Window/WindowSystem.h"

namespace Window {

eng::Routine WindowBase::Show() {
    SetTouchable(false);
    co_await OpenWindow();
    SetTouchable(true);
    // Set after the opening animation has finished, so button handlers that test the flag ignore
    // presses until then.
    _IsWaiting = true;
    while (_IsWaiting) co_await eng::NextFrame{};
    SetTouchable(false);
    co_await CloseWindow();
}

eng::Routine WindowBase::OpenWindow() {
    co_await WindowSystem::AnimationPlay(_Animator, OpenStateName, true);
}

eng::Routine WindowBase::CloseWindow() {
    co_await WindowSystem::AnimationPlay(_Animator, CloseStateName, true);
}

void WindowBase::OnClickClose() { _IsWaiting = false; }

void WindowBase::WindowTopView(bool isTop) {
    eng::CanvasGroup* group = _CanvasGroup.Get();
    if (!group) return;
    group->SetAlpha(isTop ? WindowSystem::cTOP_WINDOW_ALPHA : WindowSystem::cPREV_WINDOW_ALPHA);
    group->SetBlocksRaycasts(isTop);
    group->SetInteractable(isTop);
}

void WindowBase::SetTouchable(bool touchable) {
    if (eng::CanvasGroup* group = _CanvasGroup.Get()) {
        group->SetBlocksRaycasts(touchable);
        group->SetInteractable(touchable);
    }
}

void WindowBase::StartShow() {
    showEnded_ = false;
    // If the routine cannot be started, nothing would ever set the flag, and the window system's
    // queue would wait on this window forever.
    if (!StartRoutine(ShowAndMarkEnd())) showEnded_ = true;
}

eng::Routine WindowBase::ShowAndMarkEnd() {
    co_await Show();
    showEnded_ = true;
}

}  // namespace Window
