#pragma once

#include <string_view>

#include "engine/core/Core.h"

// The options screen's vibration switch; the choice is stored and applied to the
// scene's VibrationManager each time the button is shown.
class VibrationButton : public eng::Component {
public:
    static constexpr std::string_view cSAVEDFATA_NAME_VIBRATION = "Vibration_State";

    eng::Ref<eng::GameObject> _OnButtonObj;
    eng::Ref<eng::GameObject> _OffButtonObj;

    void OnEnable() override;
    void SettingVibration(bool SetFlag);
    void OnButtonVibration();
};
