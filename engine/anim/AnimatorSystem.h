#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace eng {

class Animator;

// Advances every active and enabled Animator once per frame in the animation phase
// (step 7, before the tweens), in the order the animators were created, on game time
// or, for UnscaledTime animators, on real frame time. Created by the first Animator's
// Awake. Animators that awake while it walks its list join from the next frame.
class AnimatorSystem final : public System {
public:
    static constexpr int kOrder = 0;

    explicit AnimatorSystem(Engine& engine) : System(engine) {}

    int Order() const override { return kOrder; }
    void Animate() override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    // Animators registered and alive (active or not).
    size_t AnimatorCount() const;

private:
    void Insert(Animator* animator);
    void Compact();

    std::vector<Ref<Animator>> animators_;  // by creation index
    std::vector<Ref<Animator>> joining_;    // added during the walk
    bool walking_ = false;
};

}  // namespace eng
