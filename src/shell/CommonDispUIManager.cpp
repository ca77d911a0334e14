/*
 * Rewires and shows or hides a shared back button; an empty ButtonEvent leaves the button without
 * listeners, and unset references are skipped.
 */
#include "src/shell/CommonDispUIManager.h"

void CommonDispUIManager::BackButtonEventSetting(std::function<void()> ButtonEvent) {
    if (!_BackButton) return;
    _BackButton->onClick.RemoveAllListeners();
    if (ButtonEvent) _BackButton->onClick.AddListener(std::move(ButtonEvent));
}

void CommonDispUIManager::BackButtonSettingActive(bool SettingActive) {
    if (_BackButtonParent) _BackButtonParent->SetActive(SettingActive);
}
