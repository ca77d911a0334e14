/*
 * Moves m_iCurrent towards m_iTarget in Update, one step per m_fCountUpDelay, while FixedUpdate
 * writes the number to the label. Neither does anything before Setup, which makes both values
 * equal so that no count starts by itself.
 */
#include "src/economy/CounterAnimController.h"

#include <string>

void CounterAnimController::Setup(int startValue, bool animation, ECOLOR color) {
    m_bEnable = animation;
    m_bSetup = true;
    m_eColor = color;
    m_iTarget = startValue;
    m_iCurrent = startValue;
}

void CounterAnimController::FixCurrent() {
    m_iCurrent = m_iTarget;
    Pulse();
}

void CounterAnimController::SetFontColor(ECOLOR color) {
    m_eColor = color;
    const int index = static_cast<int>(color);
    // The colour is remembered even when no font can be applied yet; Start calls this again once
    // it has looked for the label.
    if (!m_cText || index < 0 || index >= static_cast<int>(m_mFontAssets.size())) return;
    if (const auto& font = m_mFontAssets[static_cast<size_t>(index)]) m_cText->SetFont(font);
}

void CounterAnimController::Start() {
    if (!m_cText) m_cText = gameObject()->GetComponentInChildren<eng::Text>(true);
    if (!m_cAnimator) m_cAnimator = gameObject()->GetComponentInChildren<eng::Animator>(true);
    SetFontColor(m_eColor);
}

void CounterAnimController::Update() {
    if (!m_bSetup || m_iTarget == m_iCurrent) return;
    m_fTime += eng::Time::DeltaTime();
    if (m_fTime < m_fCountUpDelay) return;
    m_fTime = 0.0f;
    const int diff = m_iTarget - m_iCurrent;
    int step = diff;
    const int divisor = static_cast<int>(m_fTimeLimit);
    if (m_fTimeLimit > 0.0f && divisor > 0) {
        // The divisor is a share of the remaining gap, not seconds: with 3, a gap of 100 shrinks
        // by 33, then 22, then 15. Integer division reaches 0 for small gaps, so a step of one
        // finishes the count.
        step = diff / divisor;
        if (step == 0) step = diff > 0 ? 1 : -1;
    }
    m_iCurrent += step;
    m_iPlusOne = step;
    if ((step >= 0 && m_iCurrent >= m_iTarget) || (step < 0 && m_iCurrent <= m_iTarget))
        m_iCurrent = m_iTarget;
    Pulse();
}

void CounterAnimController::FixedUpdate() {
    if (m_bSetup && m_cText) m_cText->SetText(std::to_string(m_iCurrent));
}

void CounterAnimController::Pulse() {
    if (m_bEnable && m_cAnimator) m_cAnimator->SetTrigger(ScaleUpTrigger);
}
