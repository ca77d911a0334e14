/*
 * Routes both buttons through one guarded path; the callback is copied, so it may replace its own
 * slot.
 */
#include "src/shell/Window/YesNoWindowBase.h"

void YesNoWindowBase::OnPushYesButton() { Answer(_YesButtonPush); }

void YesNoWindowBase::OnPushNoButton() { Answer(_NoButtonPush); }

void YesNoWindowBase::Answer(const YESNO_PUSH& slot) {
    if (!_IsWaiting) return;
    if (YESNO_PUSH callback = slot) callback();
    _IsWaiting = false;
}
