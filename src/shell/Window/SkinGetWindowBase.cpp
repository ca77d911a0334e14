/*
 * Lets the opener's start callback fill the window, and plays the fanfare on the animation's
 * "SEPlay" event.
 */
#include "src/shell/Window/SkinGetWindowBase.h"

#include "src/economy/StorageDataSystem.h"
#include "src/media/AudioManager.h"

void SkinGetWindowBase::WindowSetting() {
    StorageDataSystem* box = StorageDataSystem::Instance();
    if (!box) return;
    // The record serves as a gate: its type is tested, its contents are not read here.
    if (!dynamic_cast<SkinGetWindowData*>(box->DataRetrieve(StorageDataSystem::eDataType::OK_WINDOWDATA)))
        return;
    if (START_SETTING callback = _StartSetting) callback();
    OKWindowBase::WindowSetting();
}

void SkinGetWindowBase::SEPlay() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::hero1);
}

void SkinGetWindowBase::OnAnimationEvent(const eng::AnimationEvent& event) {
    if (event.functionName == "SEPlay") SEPlay();
}
