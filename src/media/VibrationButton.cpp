/*
 * Shows and changes the vibration switch. Both the stored choice read on enabling and a press go
 * through SettingVibration, which keeps the two looks, the manager's flag and the stored text in
 * step.
 */
#include "src/media/VibrationButton.h"

#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "src/media/VibrationManager.h"

void VibrationButton::OnEnable() {
    const std::string state = eng::PlayerPrefs::GetString(cSAVEDFATA_NAME_VIBRATION, "true");
    if (state == "true") {
        SettingVibration(true);
    } else if (state == "false") {
        // Any other stored text changes neither the looks nor the flag.
        SettingVibration(false);
    }
}

void VibrationButton::SettingVibration(bool SetFlag) {
    if (_OnButtonObj) _OnButtonObj->SetActive(SetFlag);
    if (_OffButtonObj) _OffButtonObj->SetActive(!SetFlag);
    VibrationManager::Instance()->VibrationFlag_ = SetFlag;
    eng::PlayerPrefs::SetString(cSAVEDFATA_NAME_VIBRATION, SetFlag ? "true" : "false");
    eng::PlayerPrefs::Save();
}

void VibrationButton::OnButtonVibration() {
    SettingVibration(!VibrationManager::Instance()->getVibrationFlag_());
}
