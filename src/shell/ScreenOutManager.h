#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

// The dark overlay behind pop-up windows. Its animator goes Disable -> In -> Enable
// while "Switch" is on and Enable -> Out -> Disable when it is off; "Quick" ends a fade.
// A fade asked for while another one runs is dropped.
class ScreenOutManager : public eng::Component {
public:
    static constexpr std::string_view _ANIMPARAM_SWITCH = "Switch";
    static constexpr std::string_view _ANIMPARAM_QUICK = "Quick";
    static constexpr std::string_view _ANIMSTATE_NAME_DISABLE = "Base Layer.Disable";
    static constexpr std::string_view _ANIMSTATE_NAME_ENABLE = "Base Layer.Enable";
    static constexpr std::string_view _ANIMSTATE_NAME_IN = "Base Layer.In";
    static constexpr std::string_view _ANIMSTATE_NAME_DOUT = "Base Layer.Out";

    // Up or moving.
    bool Enable() const { return m_bEnable; }
    // Fading in or out.
    bool IsBusy() const { return m_bIsBusy; }

    eng::Animator* GetAnimator();

    void StartFadeIn();
    void StartFadeOut();
    void QuickEnd();

    void Start() override;
    void Update() override;

private:
    eng::Ref<eng::Animator> m_cAnimator;
    int m_iStateHash_Disable = 0;
    int m_iStateHash_Enable = 0;
    int m_iStateHash_In = 0;
    int m_iStateHash_Out = 0;
    bool m_bEnable = false;
    bool m_bIsBusy = false;
};
