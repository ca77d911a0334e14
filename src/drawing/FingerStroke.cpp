/*
 * Builds the point list in three stages: a cubic Bezier curve is sampled at 401 even parameter
 * steps, the samples near both ends are trimmed, and the rest are thinned. The directions from
 * Inward place the curve's two control points, so an anchor's name shapes the path as well as its
 * position.
 */
#include "src/drawing/FingerStroke.h"

#include <algorithm>

#include "src/drawing/AnchorData.h"
#include "src/drawing/DrawAreaManager.h"

eng::Vector3 FingerStroke::Inward(const std::string& name) {
    // Index 7 is the character after "Anchor_". A shorter name or another letter gives a zero
    // vector, which leaves the control point on the anchor itself.
    const char side = name.size() > 7 ? name[7] : '?';
    switch (side) {
        case 'L':
            return eng::Vector3(1, 0, 0);
        case 'R':
            return eng::Vector3(-1, 0, 0);
        case 'T':
            return eng::Vector3(0, 0, -1);
        case 'B':
            return eng::Vector3(0, 0, 1);
        default:
            return eng::Vector3(0, 0, 0);
    }
}

std::vector<eng::Vector3> FingerStroke::Between(const AnchorData& from, const AnchorData& to) {
    // A cubic curve sampled finely, then thinned to the spacing the manager records.
    const eng::Vector3 a = from.Position();
    const eng::Vector3 b = to.Position();
    // Anchors 10 units apart get a reach of 4; at 2 units, 0.8 is raised to 1 so that short curves
    // still bend.
    const float reach = std::max(1.0f, 0.4f * glm::distance(a, b));
    const eng::Vector3 c1 = a + Inward(from.Name()) * reach;
    const eng::Vector3 c2 = b + Inward(to.Name()) * reach;
    std::vector<eng::Vector3> samples;
    constexpr int kSamples = 400;
    for (int i = 0; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        const float u = 1.0f - t;
        samples.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t));
    }
    size_t first = 0;
    while (first + 1 < samples.size() && glm::distance(samples[first], samples.front()) < TouchInset) ++first;
    size_t last = samples.size() - 1;
    while (last > first && glm::distance(samples[last], samples.back()) < TouchInset) --last;
    std::vector<eng::Vector3> path{samples[first]};
    eng::Vector3 previous = samples[first];
    // The last sample is added separately below, so the final gap can be shorter than the record
    // distance.
    for (size_t k = first + 1; k < last; ++k) {
        if (glm::distance(samples[k], previous) < DrawAreaManager::_RECORD_DISTANCE) continue;
        previous = samples[k];
        path.push_back(samples[k]);
    }
    path.push_back(samples[last]);
    return path;
}
