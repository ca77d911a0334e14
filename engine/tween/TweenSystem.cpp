#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

namespace {
// Summed frame times drift a little below the exact total; the routines' waits use
// the same tolerance, so a tween and a WaitSeconds of one length end in one frame.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

TweenHandle TweenSystem::Add(Component* owner, const Vector3& from, const Vector3& to, float seconds,
                             Tween::Vector3Callback onUpdate, Tween::CompleteCallback onComplete,
                             float delay) {
    Vector3Tween tween;
    tween.id = nextId_++;
    tween.owner = owner;
    tween.ownerKey = owner;
    tween.from = from;
    tween.to = to;
    tween.duration = seconds > 0.0f ? seconds : 0.0;
    tween.delay = delay > 0.0f ? delay : 0.0;
    tween.onUpdate = std::move(onUpdate);
    tween.onComplete = std::move(onComplete);
    const TweenHandle handle{tween.id};
    (walking_ ? pending_ : tweens_).push_back(std::move(tween));
    return handle;
}

void TweenSystem::Animate() {
    const double delta = engine().time().delta;
    walking_ = true;
    // The list does not grow during the walk (new tweens wait in pending_), so the
    // reference stays valid while callbacks run.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Vector3Tween& tween = tweens_[i];
        if (tween.done) continue;
        if (!tween.owner) {
            tween.done = true;
            continue;
        }
        Advance(tween, delta);
    }
    walking_ = false;
    std::erase_if(tweens_, [](const Vector3Tween& t) { return t.done; });
    for (auto& tween : pending_) {
        if (!tween.done) tweens_.push_back(std::move(tween));
    }
    pending_.clear();
}

void TweenSystem::Advance(Vector3Tween& tween, double delta) {
    if (tween.delay > 0.0) {
        tween.delay -= delta;
        if (tween.delay > kTimeEpsilon) return;
        // What is left of this frame after the delay counts towards the tween.
        delta = std::max(0.0, -tween.delay);
        tween.delay = 0.0;
    }
    tween.elapsed += delta;
    if (tween.elapsed + kTimeEpsilon >= tween.duration) {
        tween.done = true;  // before the callbacks, so they see it finished
        if (tween.onUpdate) tween.onUpdate(tween.to);
        if (tween.onComplete) tween.onComplete();
        return;
    }
    const float t = static_cast<float>(tween.elapsed / tween.duration);
    if (tween.onUpdate) tween.onUpdate(Tween::Evaluate(tween.from, tween.to, t));
}

template <class Self>
auto* TweenSystem::FindLiveIn(Self& self, uint64_t id) {
    for (auto* list : {&self.tweens_, &self.pending_}) {
        for (auto& tween : *list) {
            if (tween.id == id && !tween.done) return &tween;
        }
    }
    return static_cast<decltype(&self.tweens_.front())>(nullptr);
}

void TweenSystem::Stop(uint64_t id) {
    if (Vector3Tween* tween = FindLiveIn(*this, id)) tween->done = true;
}

void TweenSystem::StopAll(const Component* owner) {
    for (auto* list : {&tweens_, &pending_}) {
        for (auto& tween : *list) {
            if (tween.owner && tween.ownerKey == owner) tween.done = true;
        }
    }
}

bool TweenSystem::IsRunning(uint64_t id) const {
    const Vector3Tween* tween = FindLiveIn(*this, id);
    return tween && tween->owner;
}

size_t TweenSystem::ActiveCount() const {
    size_t count = 0;
    for (const auto* list : {&tweens_, &pending_}) {
        count += static_cast<size_t>(std::count_if(list->begin(), list->end(),
                                                   [](const Vector3Tween& t) { return !t.done && t.owner; }));
    }
    return count;
}

}  // namespace eng
