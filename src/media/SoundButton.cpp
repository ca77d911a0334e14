#include "src/media/SoundButton.h"

#include "src/media/AudioManager.h"

void SoundButton::OnEnable() { OnButtonSound(); }

void SoundButton::OnButtonSound() {
    // Without a manager there is no sound, so the off look is the truthful one.
    const AudioManager* manager = AudioManager::Instance();
    const bool on = manager && manager->getSoundState_();
    if (_OnButtonObj) _OnButtonObj->SetActive(on);
    if (_OffButtonObj) _OffButtonObj->SetActive(!on);
}
