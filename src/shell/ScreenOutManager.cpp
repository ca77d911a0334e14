#include "src/shell/ScreenOutManager.h"

void ScreenOutManager::Start() {
    m_cAnimator = GetComponent<eng::Animator>();
    m_iStateHash_Disable = eng::Animator::StringToHash(_ANIMSTATE_NAME_DISABLE);
    m_iStateHash_Enable = eng::Animator::StringToHash(_ANIMSTATE_NAME_ENABLE);
    m_iStateHash_In = eng::Animator::StringToHash(_ANIMSTATE_NAME_IN);
    m_iStateHash_Out = eng::Animator::StringToHash(_ANIMSTATE_NAME_DOUT);
    m_bEnable = false;
    m_bIsBusy = false;
}

void ScreenOutManager::Update() {
    eng::Animator* animator = m_cAnimator.Get();
    if (!animator) return;
    const int state = animator->GetCurrentAnimatorStateInfo(0).fullPathHash;
    if (state == m_iStateHash_Disable) {
        m_bEnable = false;
        m_bIsBusy = false;
    } else {
        m_bEnable = true;
        m_bIsBusy = state != m_iStateHash_Enable;
    }
}

eng::Animator* ScreenOutManager::GetAnimator() {
    // Asked for before the first frame (a window opened at start-up): fetch it now.
    if (!m_cAnimator) m_cAnimator = GetComponent<eng::Animator>();
    return m_cAnimator.Get();
}

void ScreenOutManager::StartFadeIn() {
    if (m_bIsBusy) return;
    if (eng::Animator* animator = GetAnimator()) {
        // A Quick left over from a fade that ended on its own must not cut this one short.
        animator->ResetTrigger(_ANIMPARAM_QUICK);
        animator->SetBool(_ANIMPARAM_SWITCH, true);
    }
}

void ScreenOutManager::StartFadeOut() {
    if (m_bIsBusy) return;
    if (eng::Animator* animator = GetAnimator()) {
        animator->ResetTrigger(_ANIMPARAM_QUICK);
        animator->SetBool(_ANIMPARAM_SWITCH, false);
    }
}

void ScreenOutManager::QuickEnd() {
    if (!m_bIsBusy) return;
    if (eng::Animator* animator = GetAnimator()) animator->SetTrigger(_ANIMPARAM_QUICK);
}
