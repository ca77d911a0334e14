/*
 * Steps the registered animators through a frame while letting the list change underneath. During
 * the walk, additions wait in joining_ and removals only blank their entry, so positions stay put;
 * once it ends, blanks are erased and the waiting animators merged in. Outside a walk, both take
 * effect at once.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace eng {

void AnimatorSystem::Animate() {
    const TimeState& time = engine().time();
    // Capped so that a long stall does not throw unscaled animators far ahead; time.delta is used
    // as it comes.
    const double unscaled = std::min(time.unscaledDelta, Engine::kMaxDeltaTime);
    walking_ = true;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* animator = animators_[i].Get();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        animator->Update(animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : time.delta);
    }
    walking_ = false;
    // Blanks go first, so the ordered search in Insert runs over live entries.
    Compact();
    std::vector<Ref<Animator>> joining;
    joining.swap(joining_);
    for (const Ref<Animator>& ref : joining) {
        if (Animator* animator = ref.Get()) Insert(animator);
    }
}

void AnimatorSystem::Add(Animator* animator) {
    if (!animator) return;
    if (walking_) {
        joining_.emplace_back(animator);
    } else {
        Insert(animator);
    }
}

// Ignores an animator already listed, which also absorbs one queued twice. With creation indices
// 3, 7 and 9 listed, 5 goes in before 7.
void AnimatorSystem::Insert(Animator* animator) {
    for (const Ref<Animator>& ref : animators_) {
        if (ref.Get() == animator) return;
    }
    // Almost always the newest; an object created inactive and woken later slots in.
    const auto at = std::upper_bound(animators_.begin(), animators_.end(), animator->creationIndex(),
                                     [](uint64_t index, const Ref<Animator>& ref) {
                                         const Animator* a = ref.Get();
                                         return a && index < a->creationIndex();
                                     });
    animators_.emplace(at, animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    for (Ref<Animator>& ref : animators_) {
        if (ref.Get() == animator) ref.Reset();
    }
    for (Ref<Animator>& ref : joining_) {
        if (ref.Get() == animator) ref.Reset();
    }
    if (!walking_) Compact();
}

void AnimatorSystem::Compact() {
    std::erase_if(animators_, [](const Ref<Animator>& ref) { return !ref; });
}

// Animators still waiting in joining_ are not counted.
size_t AnimatorSystem::AnimatorCount() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                             [](const Ref<Animator>& ref) { return bool(ref); }));
}

}  // namespace eng
