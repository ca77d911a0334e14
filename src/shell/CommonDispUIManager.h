#pragma once

#include <functional>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

// The back button shared by the screens of the title scene.
class CommonDispUIManager : public eng::Component {
public:
    eng::Ref<eng::GameObject> _BackButtonParent;
    eng::Ref<eng::Button> _BackButton;

    // Makes `ButtonEvent` the back button's only click listener.
    void BackButtonEventSetting(std::function<void()> ButtonEvent);
    void BackButtonSettingActive(bool SettingActive);
};
