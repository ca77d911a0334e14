/*
 * Runs one panel from press to re-cover. A press goes through Scrutch, which fires the wipe, turns
 * the button off and passes the object's name to the callbacks; ResetAnimation makes the panel
 * pressable again, but only after Setup. LateUpdate compares the animators' states with the hashes
 * taken in Awake to give the button back.
 */
#include "src/economy/ScratchPanel.h"

void ScratchPanel::Awake() {
    m_cButton = gameObject()->GetComponentInChildren<eng::Button>(true);
    m_iAnimHash_Scratch = eng::Animator::StringToHash(_ANIMSTATE_SCRATCH);
    m_iAnimHash_Idle = eng::Animator::StringToHash(_ANIMSTATE_IDLE);
    m_iAnimHash_ButtonDisable = eng::Animator::StringToHash(_ANIMSTATE_BUTTONDISABLE);
    m_bIsLock = false;
    m_bIsSetup = false;
    m_bIsPush = false;
}

// Wraps the stored callback and the new one in a single function, so after adding A, B and C a
// press runs them in that order.
void ScratchPanel::AddCallBuck_Scratch(dCallBack_Scratch callback) {
    if (!m_dCallBuck_Scratch) {
        m_dCallBuck_Scratch = std::move(callback);
        return;
    }
    m_dCallBuck_Scratch = [first = std::move(m_dCallBuck_Scratch),
                           second = std::move(callback)](const std::string& name) {
        first(name);
        second(name);
    };
}

void ScratchPanel::Setup(eng::GameObject* icon) {
    if (icon && m_cItemRootTF) {
        eng::Transform* tf = icon->transform();
        tf->SetParent(m_cItemRootTF.Get(), false);
        tf->SetLocalPosition(eng::Vector3(0, 0, 0));
        tf->SetLocalEulerAngles(eng::Vector3(0, 0, 0));
        tf->SetLocalScale(eng::Vector3(1, 1, 1));
    }
    // Set even for a null icon; ResetAnimation does nothing until then.
    m_bIsSetup = true;
}

void ScratchPanel::Scrutch() {
    if (m_bIsLock) return;
    if (m_cPanelAnimator) m_cPanelAnimator->SetTrigger(_ANIMTRIGGER_SCRATCH);
    m_bIsPush = true;
    if (m_cButton) m_cButton->SetInteractable(false);
    // Called through a copy, so a callback that replaces the stored one does not destroy the
    // function it is running in.
    if (dCallBack_Scratch callback = m_dCallBuck_Scratch) callback(gameObject()->name());
}

void ScratchPanel::ResetAnimation() {
    if (!m_bIsSetup) return;
    if (m_cPanelAnimator) m_cPanelAnimator->SetTrigger(_ANIMTRIGGER_RESET);
    m_bIsPush = false;
    m_bIsLock = false;
    if (m_cButton) m_cButton->SetInteractable(true);
    if (dCallBack_Reset callback = m_dCallBack_Reset) callback(gameObject()->name());
}

void ScratchPanel::SetActive(bool flag) {
    m_bActive = flag;
    if (m_cButton) m_cButton->SetInteractable(flag);
}

void ScratchPanel::LateUpdate() {
    if (!m_cButton || m_cButton->interactable() || m_bIsLock) return;
    if (!m_cPanelAnimator || !m_cButtonAnimator) return;
    // While the panel's animator is in any state but Idle, such as the wipe, the button stays off.
    if (m_cPanelAnimator->GetCurrentAnimatorStateInfo(0).fullPathHash != m_iAnimHash_Idle) return;
    if (m_cButtonAnimator->GetCurrentAnimatorStateInfo(0).fullPathHash != m_iAnimHash_ButtonDisable) return;
    m_cButton->SetInteractable(true);
}
