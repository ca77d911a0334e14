/*
 * Moves a set of coins along paths computed from the time since activation, rather than from their
 * previous positions. OnEnable resets the clock and the arrival marks, then LateUpdate places each
 * coin: first easing outward to its ScatterOffset, then speeding up along a curve to this object's
 * current position. On arrival a coin is marked, its particle systems are stopped and the optional
 * arrival effect emits.
 */
#include "src/media/ParticleAttractor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

float EaseOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float EaseInQuad(float t) { return t * t; }

}  // namespace

// With the default values coin 3 arrives at 0.35 + 3 * 0.06 + 0.45 = 0.98 seconds.
float ParticleAttractor::ArrivalTime(int index) const {
    return _FlyDelay + static_cast<float>(index) * _Stagger + _FlyTime;
}

void ParticleAttractor::Awake() { defaultLocalPosition_ = transform()->localPosition(); }

void ParticleAttractor::OnEnable() {
    // The caller moves this point after the start; until then the coins come back home.
    transform()->SetLocalPosition(defaultLocalPosition_);
    time_ = 0.0f;
    ++activations_;
    // LateUpdate indexes these marks by coin, so _Coins must not grow while this component is
    // enabled.
    arrived_.assign(_Coins.size(), false);
    for (const auto& coin : _Coins) {
        if (coin) coin->SetLocalPosition(eng::Vector3(0));
    }
}

eng::Vector3 ParticleAttractor::ScatterOffset(int index) const {
    // A golden-angle spiral, turned a little on every use so repeats do not look alike.
    const float angle =
        (static_cast<float>(index) * 137.5f + static_cast<float>(activations_) * 47.0f) * kPi / 180.0f;
    // Ranges from 0.55 up to just under 1: coin 0 gets 0.55, coin 1 about 0.83. LateUpdate asks
    // for the offset again each frame, so it must depend on nothing that changes during a flight.
    const float spread = 0.55f + 0.45f * std::fmod(static_cast<float>(index) * 0.618034f, 1.0f);
    return eng::Vector3(std::cos(angle), std::sin(angle) * 0.8f + 0.25f, 0.0f) * (_ScatterRadius * spread);
}

void ParticleAttractor::LateUpdate() {
    time_ += eng::Time::DeltaTime();
    for (size_t i = 0; i < _Coins.size(); ++i) {
        eng::Transform* coin = _Coins[i].Get();
        if (!coin || arrived_[i]) continue;
        const int index = static_cast<int>(i);
        const eng::Vector3 scatter = ScatterOffset(index);
        // The flight starts from the full scatter offset, so _FlyDelay should not be shorter than
        // _ScatterTime, or the first coin jumps outward as it leaves.
        const float leave = _FlyDelay + static_cast<float>(index) * _Stagger;
        if (time_ < leave) {
            const float t = std::clamp(time_ / std::max(_ScatterTime, 1e-3f), 0.0f, 1.0f);
            coin->SetLocalPosition(scatter * EaseOutCubic(t));
            continue;
        }
        const eng::Transform* space = coin->parent();
        // Worked out anew each frame, so coins still in flight follow this point when it is moved.
        const eng::Vector3 target =
            space ? space->InverseTransformPoint(transform()->position()) : transform()->position();
        const float t = std::clamp((time_ - leave) / std::max(_FlyTime, 1e-3f), 0.0f, 1.0f);
        // A slight sideways arc, alternating between coins.
        const eng::Vector3 along = target - scatter;
        // The path turned by a quarter and scaled: for a path of (10, 0) odd coins bend by up to
        // 1.8 upward and even ones downward. The sine brings the bend back to about zero at the
        // end, so the coin lands on the target.
        const eng::Vector3 side = eng::Vector3(-along.y, along.x, 0.0f) * (index % 2 ? 0.18f : -0.18f);
        coin->SetLocalPosition(scatter + along * EaseInQuad(t) + side * std::sin(t * kPi));
        if (t >= 1.0f) {
            arrived_[i] = true;
            for (eng::ParticleSystem* ps :
                 coin->gameObject()->GetComponentsInChildren<eng::ParticleSystem>()) {
                // The coin's own particles are cleared so that it vanishes at once; systems on
                // child objects are stopped without being cleared.
                if (ps->gameObject() == coin->gameObject()) {
                    ps->Clear(false);
                    ps->Stop(false);
                } else {
                    ps->Stop(false);
                }
            }
            if (eng::ParticleSystem* arrival = _ArrivalEffect.Get()) arrival->Emit(_ArrivalEmit);
        }
    }
}
