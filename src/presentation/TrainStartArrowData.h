#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"

// The arrow on a train's start tile, in the train's colour, played by its train set.
class TrainStartArrowData : public eng::Component {
public:
    enum class eAnimType { None = -1, wait = 0, In_Object = 1, Out_Object = 2, ScaleZeroWait_Object = 3 };

    static const char* AnimName(eAnimType anim);

    eng::Ref<eng::SpriteRenderer> _SprStartArrow;
    eng::Ref<eng::Animator> _MyAnim;

    void PlayAnim(eAnimType anim);
    void ChangeSprColor(const eng::Vector4& colour);
    void ShowHideGameObj(bool show);
};
