#pragma once

#include <array>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

// The coin total as a label that counts towards a new target in shrinking steps, with
// a pulse per step.
class CounterAnimController : public eng::Component {
public:
    enum class ECOLOR { WHITE = 0, YELLOW = 1, _COLOR_MAX = 2 };
    static constexpr std::string_view ScaleUpTrigger = "ScaleUp";

    float m_fTimeLimit = 3.0f;
    float m_fCountUpDelay = 0.12f;
    std::array<std::shared_ptr<eng::Font>, 2> m_mFontAssets;
    // Found among the children on the first frame when not set.
    eng::Ref<eng::Text> m_cText;
    eng::Ref<eng::Animator> m_cAnimator;

    int TargetParam() const { return m_iTarget; }
    void TargetParam(int value) { m_iTarget = value; }
    int CurrentParam() const { return m_iCurrent; }
    bool EnableAnimation() const { return m_bEnable; }
    void EnableAnimation(bool enable) { m_bEnable = enable; }
    ECOLOR FontColor() const { return m_eColor; }
    int PlusOne() const { return m_iPlusOne; }
    bool IsSetup() const { return m_bSetup; }

    void Setup(int startValue, bool animation, ECOLOR color);
    void FixCurrent();
    void SetFontColor(ECOLOR color);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Pulse();

    int m_iPlusOne = 0;
    float m_fTime = 0.0f;
    bool m_bSetup = false;
    ECOLOR m_eColor = ECOLOR::WHITE;
    int m_iTarget = 0;
    int m_iCurrent = 0;
    bool m_bEnable = true;
};
