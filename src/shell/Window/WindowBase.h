#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/ui/CanvasGroup.h"

namespace Window {

// Base of every pop-up window. The window system activates it, calls WindowSetting
// and then runs Show, which is the window's whole life: open, wait for a button,
// close. The system destroys the object afterwards.
class WindowBase : public eng::Component {
public:
    static constexpr const char* OpenStateName = "Window_Base_In";
    static constexpr const char* CloseStateName = "Window_Base_Out";

    eng::Ref<eng::GameObject> _Content;
    eng::Ref<eng::Animator> _Animator;
    eng::Ref<eng::CanvasGroup> _CanvasGroup;

    eng::Animator* GetAnimator() const { return _Animator.Get(); }
    // True while the window is open and waiting for one of its buttons.
    bool getIsWaiting_() const { return _IsWaiting; }

    // Fills the window before it opens; the base has nothing to fill.
    virtual void WindowSetting() {}
    // Opens the window, waits until a button clears the wait, closes it.
    virtual eng::Routine Show();

    eng::Routine OpenWindow();
    eng::Routine CloseWindow();
    // Ends the wait; the window closes.
    void OnClickClose();
    // Full opacity and touches on top, half opacity and no touches behind another.
    void WindowTopView(bool isTop);

    // Starts Show on this window's own object; ShowEnded turns true when it is over.
    // Owning the routine here means a window destroyed mid-life takes its routine along.
    void StartShow();
    bool ShowEnded() const { return showEnded_; }

protected:
    void SetTouchable(bool touchable);

    bool _IsWaiting = false;

private:
    eng::Routine ShowAndMarkEnd();

    bool showEnded_ = false;
};

}  // namespace Window
