/*
 * Routes the three pause buttons through Answer, which ends the wait in Show after the callback.
 */
#include "src/shell/Window/PauseWindowBase.h"

#include "src/media/AudioManager.h"

void PauseWindowBase::OnPushResumeButton() { Answer(_ResumeButtonPush); }

void PauseWindowBase::OnPushRestartButton() { Answer(_RestartButtonPush); }

void PauseWindowBase::OnPushTitleButton() { Answer(_TitleButtonPush); }

void PauseWindowBase::Answer(const PAUSE_PUSH& slot) {
    if (!_IsWaiting) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
    // Called through a copy, so the callback may replace its own slot while it runs.
    if (PAUSE_PUSH callback = slot) callback();
    _IsWaiting = false;
}
