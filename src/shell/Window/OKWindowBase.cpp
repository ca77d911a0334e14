#include "src/shell/Window/OKWindowBase.h"

#include "src/media/AudioManager.h"

void OKWindowBase::OnPushOKButton() {
    if (!_IsWaiting) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
    // A copy: the callback may hand this window a new one.
    if (CLOSED_END callback = _CloseEndDel) callback();
    OnClickClose();
}
