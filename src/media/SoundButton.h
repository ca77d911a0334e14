#pragma once

#include "engine/core/Core.h"

// The options screen's sound switch: shows the look that matches the sound state.
class SoundButton : public eng::Component {
public:
    eng::Ref<eng::GameObject> _OnButtonObj;
    eng::Ref<eng::GameObject> _OffButtonObj;

    void OnEnable() override;
    // Called by the options screen after AudioManager::SwitchVolume.
    void OnButtonSound();
};
