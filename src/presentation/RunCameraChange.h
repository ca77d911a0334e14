#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

// The view button's look: scaled in once the trains run, out at a clear and a restart.
class RunCameraChange : public eng::Component {
public:
    enum class eAnimType { None = -1, HideScaleDown = 0, ScaleZeroWait = 1, ShowScaleUp = 2, Wait = 3 };

    eng::Ref<eng::Animator> _MyAnim;

    void PlayAnim(eAnimType anim);
};
