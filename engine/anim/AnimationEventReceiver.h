#pragma once

#include "engine/anim/AnimationEvent.h"

namespace eng {

// Implemented by any component that wants the animation events of the Animator on its
// own object. Every implementing component of that object receives every event, in
// component order, during the animation phase of the frame.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace eng
