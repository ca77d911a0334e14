#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

class ButtonManager;
class CommonDispUIManager;
class SoundButton;
class TitleSceneFlowManager;
class VibrationButton;

// The options screen: sound and vibration switches, terms of use, privacy policy and
// credits, closed by the shared back button.
class OptionManager : public eng::Component {
public:
    static constexpr std::string_view InAnimation = "In_Animation";
    static constexpr std::string_view OutAnimation = "Out_Animation";

    eng::Ref<eng::GameObject> _Option_B_BG;
    eng::Ref<eng::GameObject> _Option_Menu_BG;
    eng::Ref<SoundButton> _SoundButton;
    eng::Ref<VibrationButton> _VibrationButton;
    eng::Ref<TitleSceneFlowManager> _TitleSceneFlowManager;
    eng::Ref<CommonDispUIManager> _CommonManager;
    eng::Ref<ButtonManager> _ButtonManager;
    // The screen's own animator (found on this object when not set).
    eng::Ref<eng::Animator> _Animator;

    void Awake() override;

    void OptionInit();
    void OnPushSoundButton();
    void OnPushVibration();
    void OnPushTermsofuse();
    void OnPushPrivacyPolicy();
    void OnPushCredit();
    void OnPushBackButton();
    void DispOptionContent(bool dispFlag);
    eng::Routine ButtonLockRoutine();
    eng::Routine OptionEndAnim();

private:
    // The window just opened stands in for the menu, which comes back when its OK closes it.
    void StandInForMenu();
};
