/*
 * Static front of the TweenSystem, plus the easing maths its steps use. Starting a tween gets the
 * system through GetSystem, while stopping and querying go through FindSystem and do nothing, or
 * answer false, when there is none.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

TweenHandle Tween::Vector3To(Component* owner, const Vector3& from, const Vector3& to, float seconds,
                             Vector3Callback onUpdate, CompleteCallback onComplete, float delay) {
    if (!owner) {
        Log::Error("Tween::Vector3To needs an owner component; the tween was not started");
        return {};
    }
    return Engine::Current().GetSystem<TweenSystem>().Add(owner, from, to, seconds, std::move(onUpdate),
                                                          std::move(onComplete), delay);
}

void Tween::Stop(TweenHandle handle) {
    if (!handle) return;
    if (auto* system = Engine::Current().FindSystem<TweenSystem>()) system->Stop(handle.id);
}

void Tween::StopAll(const Component* owner) {
    if (!owner) return;
    if (auto* system = Engine::Current().FindSystem<TweenSystem>()) system->StopAll(owner);
}

bool Tween::IsRunning(TweenHandle handle) {
    if (!handle) return false;
    const auto* system = Engine::Current().FindSystem<TweenSystem>();
    return system && system->IsRunning(handle.id);
}

float Tween::EaseOutExpo(float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    // At t = 0.5 this gives 1 - 2^-5, about 0.969. Just below t = 1 it reaches only about 0.999,
    // so the test above has to supply the exact end.
    return 1.0f - std::exp2(-10.0f * t);
}

Vector3 Tween::Evaluate(const Vector3& from, const Vector3& to, float t) {
    // Returns `to` itself, because from + (to - from) can round to a slightly different value.
    if (t >= 1.0f) return to;
    return from + (to - from) * EaseOutExpo(t);
}

}  // namespace eng
