#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

// The reset button's look: scaled in and out by named states and triggers. What a press
// does is wired in the scene.
class ResetButtonAnimCtrl : public eng::Component {
public:
    enum class eAnimType { None = -1, HideScaleDown = 0, ScaleZeroWait = 1, ShowScaleUp = 2, Wait = 3 };
    enum class eAnimTrrigerType { None = -1, tri_Show = 0, tri_Hide = 1 };

    static const char* AnimName(eAnimType anim);
    static const char* TriggerName(eAnimTrrigerType trigger);

    eng::Ref<eng::Animator> _ResetButtonAnim;

    void PlayAnim(eAnimType anim);
    void SetAnimTrigger(eAnimTrrigerType trigger);
};
