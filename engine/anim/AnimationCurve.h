#pragma once

#include <vector>

namespace eng {

// How a curve moves from one key to the next.
enum class CurveInterpolation {
    Linear,  // straight line between keys
    Step,    // holds a key's value until the next key
    Smooth,  // eases in and out between keys (smoothstep)
};

struct CurveKey {
    float time = 0.0f;  // normalised state time, 0..1
    float value = 0.0f;
};

// A keyframed float curve over a state's normalised time. Before the first key it
// gives the first key's value, after the last key the last one's.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys must be sorted by strictly rising time (the controller loader checks this).
    AnimationCurve(std::vector<CurveKey> keys, CurveInterpolation interpolation);

    float Evaluate(float time) const;

    const std::vector<CurveKey>& keys() const { return keys_; }
    CurveInterpolation interpolation() const { return interpolation_; }

private:
    std::vector<CurveKey> keys_;
    CurveInterpolation interpolation_ = CurveInterpolation::Linear;
};

}  // namespace eng
