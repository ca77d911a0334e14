/*
 * Evaluates keyframe curves: clamps the time to the key range, finds the segment by binary search
 * and blends its two ends.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys, CurveInterpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key later than `time`; the segment runs from the key before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    if (interpolation_ == CurveInterpolation::Step) return a.value;
    // Keys (0.2, 10) and (0.6, 20) at time 0.3 give u = 0.25, so 12.5 linear or about 11.56
    // smoothed. Strictly rising key times keep the divisor above zero.
    float u = (time - a.time) / (b.time - a.time);
    if (interpolation_ == CurveInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * u;
}

}  // namespace eng
