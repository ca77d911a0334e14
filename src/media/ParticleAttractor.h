#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"

// The point the coins of a coin effect fly to. Callers find it among the effect's
// children and move its object (to the coin counter) right after starting the effect.
// Each coin is an object of its own holding a one-coin particle system: the coins burst
// out from the effect's origin, then home in on this point one after another and
// vanish there with a twinkle.
class ParticleAttractor : public eng::Component {
public:
    // Coin objects; they share a parent with this object.
    std::vector<eng::Ref<eng::Transform>> _Coins;
    // Sparkles emitted here as each coin arrives (optional).
    eng::Ref<eng::ParticleSystem> _ArrivalEffect;
    int _ArrivalEmit = 3;
    // Distances in the coins' parent space; times in seconds of game time.
    float _ScatterRadius = 1.0f;
    float _ScatterTime = 0.3f;
    float _FlyDelay = 0.35f;
    float _FlyTime = 0.45f;
    float _Stagger = 0.06f;

    // When coin `index` reaches this point, counted from the effect's start.
    float ArrivalTime(int index) const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    eng::Vector3 ScatterOffset(int index) const;

    eng::Vector3 defaultLocalPosition_{0, 0, 0};
    float time_ = 0.0f;
    int activations_ = 0;
    std::vector<bool> arrived_;
};
