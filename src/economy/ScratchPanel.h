#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/ui/Button.h"

// One panel of the scratch card: a button over a scratch-off coating, with the prize
// icon placed underneath. Pressing it plays the "Scratch" wipe and tells the lottery.
class ScratchPanel : public eng::Component {
public:
    using dCallBack_Scratch = std::function<void(const std::string& panelName)>;
    using dCallBack_Reset = std::function<void(const std::string& panelName)>;

    static constexpr std::string_view _ANIMTRIGGER_SCRATCH = "Scratch";
    static constexpr std::string_view _ANIMTRIGGER_RESET = "Reset";
    static constexpr std::string_view _ANIMSTATE_SCRATCH = "Base Layer.Scratch";
    static constexpr std::string_view _ANIMSTATE_IDLE = "Base Layer.Idle";
    static constexpr std::string_view _ANIMSTATE_BUTTONDISABLE = "Base Layer.Disabled";

    // ---- set by the card's builder ----
    eng::Ref<eng::Transform> m_cItemRootTF;
    eng::Ref<eng::Animator> m_cPanelAnimator;
    eng::Ref<eng::Animator> m_cButtonAnimator;

    // Callbacks get the panel object's name; the lottery adds its own.
    void CallBuck_Scratch(dCallBack_Scratch callback) { m_dCallBuck_Scratch = std::move(callback); }
    void AddCallBuck_Scratch(dCallBack_Scratch callback);
    void CallBuck_Reset(dCallBack_Reset callback) { m_dCallBack_Reset = std::move(callback); }

    bool IsActive() const { return m_bActive; }
    bool IsPush() const { return m_bIsPush; }
    bool IsLock() const { return m_bIsLock; }
    bool IsSetup() const { return m_bIsSetup; }
    eng::Button* button() const { return m_cButton.Get(); }

    // Puts the prize icon under the item root, unrotated at scale 1.
    void Setup(eng::GameObject* icon);
    // The panel button's press: starts the wipe and reports the scratch, unless locked.
    void Scrutch();
    // Covers the panel again (only once it has a prize).
    void ResetAnimation();
    void SetActive(bool flag);
    void SetLock(bool flag) { m_bIsLock = flag; }

    void Awake() override;
    void LateUpdate() override;

private:
    eng::Ref<eng::Button> m_cButton;
    int m_iAnimHash_Scratch = 0;
    int m_iAnimHash_Idle = 0;
    int m_iAnimHash_ButtonDisable = 0;
    bool m_bActive = true;
    bool m_bIsSetup = false;
    bool m_bIsPush = false;
    bool m_bIsLock = false;
    dCallBack_Scratch m_dCallBuck_Scratch;
    dCallBack_Reset m_dCallBack_Reset;
};
