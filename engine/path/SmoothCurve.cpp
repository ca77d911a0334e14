/*
 * Turns waypoints into Hermite segments and answers position, tangent and roll by distance.
 * Rebuild derives the knots, segments and length samples from waypoints_ and resolution_, so it
 * has to run after either changes. Queries pass through Locate, which turns a distance into a
 * segment and a parameter u, and the segment is then evaluated there.
 */
#include "engine/path/SmoothCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kSamePointDistance = 1e-5;
// Tangents within this (relative) sine of the chord count as lying along it.
constexpr double kStraightTolerance = 1e-5;

using DVec3 = glm::dvec3;

// The cross product's length is lt * lc * sine, so the tolerance does not depend on scale. The dot
// product rejects tangents that point backwards along the chord.
bool AlongChord(const DVec3& tangent, const DVec3& chord) {
    const double lt = glm::length(tangent);
    const double lc = glm::length(chord);
    if (lt <= 0.0 || lc <= 0.0) return false;
    return glm::dot(tangent, chord) > 0.0 &&
           glm::length(glm::cross(tangent, chord)) <= kStraightTolerance * lt * lc;
}

}  // namespace

void SmoothCurve::SetWaypoints(std::vector<PathWaypoint> waypoints) {
    waypoints_ = std::move(waypoints);
    Rebuild();
}

void SmoothCurve::SetWaypoints(const std::vector<Vector3>& points) {
    std::vector<PathWaypoint> list;
    list.reserve(points.size());
    for (const Vector3& p : points) list.push_back(PathWaypoint{p, 0.0f});
    SetWaypoints(std::move(list));
}

void SmoothCurve::SetResolution(int samplesPerSegment) {
    resolution_ = std::max(1, samplesPerSegment);
    Rebuild();
}

void SmoothCurve::Rebuild() {
    knots_.clear();
    knotOfWaypoint_.clear();
    segments_.clear();
    samples_.clear();
    length_ = 0.0;
    for (const PathWaypoint& w : waypoints_) {
        // Distance is measured from the last kept knot, so a run of tiny steps still yields a knot
        // once it has drifted far enough. Waypoints A, A, B give knots A, B and the indices 0, 0,
        // 1; the roll of a dropped waypoint is lost.
        if (knots_.empty() ||
            glm::length(DVec3(w.position) - DVec3(knots_.back().position)) > kSamePointDistance) {
            knots_.push_back(w);
        }
        knotOfWaypoint_.push_back(static_cast<int>(knots_.size()) - 1);
    }
    const size_t n = knots_.size();
    if (n < 2) return;

    auto point = [&](size_t i) { return DVec3(knots_[i].position); };
    // Neighbouring knots are more than 1e-5 apart, so the divisions by spacing below never meet a
    // zero.
    auto spacing = [&](size_t i) { return std::sqrt(glm::length(point(i + 1) - point(i))); };

    // Derivatives at the knots over centripetal knot spacing (no cusps or loops inside
    // a segment). At the two ends the neighbour's derivative is mirrored about the end
    // chord: points on a circle keep the circle's tangent there, points on a line the
    // line, so a curve tile meets the straight tile next to it without a kink.
    std::vector<DVec3> derivative(n);
    for (size_t i = 1; i + 1 < n; ++i) {
        const DVec3 a = point(i - 1), b = point(i), c = point(i + 1);
        const double t01 = spacing(i - 1), t12 = spacing(i);
        // Points at 0, 1 and 5 on a line have spacings 1 and 2, giving 1/1 - 5/3 + 4/2 = 1.33 at
        // the middle one.
        derivative[i] = (b - a) / t01 - (c - a) / (t01 + t12) + (c - b) / t12;
    }
    auto mirrored = [](const DVec3& d, const DVec3& chord) {
        const DVec3 c = glm::normalize(chord);
        // Keeps the part along the chord and reverses the part across it: (1, 1) about the x axis
        // becomes (1, -1).
        return 2.0 * glm::dot(d, c) * c - d;
    };
    if (n == 2) {
        derivative[0] = derivative[1] = (point(1) - point(0)) / spacing(0);
    } else {
        derivative[0] = mirrored(derivative[1], point(1) - point(0));
        derivative[n - 1] = mirrored(derivative[n - 2], point(n - 1) - point(n - 2));
    }

    segments_.reserve(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const DVec3 b = point(i), c = point(i + 1);
        const double t12 = spacing(i);
        // The derivatives are per unit of knot spacing; multiplying by this segment's spacing
        // makes them tangents for u in [0, 1].
        const DVec3 m1 = derivative[i] * t12;
        const DVec3 m2 = derivative[i + 1] * t12;

        Segment s;
        s.p0 = Vector3(b);
        s.p1 = Vector3(c);
        s.m0 = Vector3(m1);
        s.m1 = Vector3(m2);
        s.roll0 = knots_[i].roll;
        s.roll1 = knots_[i + 1].roll;
        s.start = length_;
        s.straight = AlongChord(m1, c - b) && AlongChord(m2, c - b);
        if (s.straight) {
            s.length = glm::length(c - b);
        } else {
            s.firstSample = static_cast<uint32_t>(samples_.size());
            double sum = 0.0;
            DVec3 prev = b;
            // The leading zero gives each curved segment resolution_ + 1 entries, the range Locate
            // searches.
            samples_.push_back(0.0f);
            for (int k = 1; k <= resolution_; ++k) {
                const DVec3 p =
                    DVec3(HermitePosition(s, static_cast<float>(k) / static_cast<float>(resolution_)));
                // Summed chords approximate the arc from below, so a higher resolution lengthens a
                // bent segment slightly.
                sum += glm::length(p - prev);
                prev = p;
                samples_.push_back(static_cast<float>(sum));
            }
            s.length = sum;
        }
        length_ += s.length;
        segments_.push_back(s);
    }
}

float SmoothCurve::ClampDistance(float distance) const {
    if (!(distance > 0.0f)) return 0.0f;  // also NaN
    return std::min(distance, Length());
}

float SmoothCurve::WaypointDistance(int index) const {
    if (knotOfWaypoint_.empty()) return 0.0f;
    const size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(knotOfWaypoint_.size()) - 1));
    const size_t knot = static_cast<size_t>(knotOfWaypoint_[i]);
    // The last knot starts no segment and lies at the full length; a lone knot gets 0 this way.
    if (knot >= segments_.size()) return Length();
    return static_cast<float>(segments_[knot].start);
}

// Needs at least one segment, which callers check first. The search finds the first segment
// starting beyond d and steps back one: with starts 0, 4 and 10, distance 4 falls in the second
// segment at u = 0.
SmoothCurve::Location SmoothCurve::Locate(float distance) const {
    const double d = ClampDistance(distance);
    auto it = std::upper_bound(segments_.begin(), segments_.end(), d,
                               [](double value, const Segment& s) { return value < s.start; });
    const Segment& s = it == segments_.begin() ? segments_.front() : *(it - 1);
    const double local = std::clamp(d - s.start, 0.0, s.length);
    if (s.length <= 0.0) return {&s, 0.0f};
    if (s.straight) return {&s, static_cast<float>(local / s.length)};
    const float* first = samples_.data() + s.firstSample;
    const float* last = first + resolution_;
    // Searching from first + 1 and stopping at last keeps both hi and lo inside the table. With
    // samples 0, 1, 3 and local 2, lo is 1, frac is 0.5, k is 1.5 and u is 0.75.
    const float* hi = std::upper_bound(first + 1, last, static_cast<float>(local));  // in (first, last]
    const float* lo = hi - 1;
    const double span = static_cast<double>(*hi) - static_cast<double>(*lo);
    const double frac = span > 0.0 ? std::clamp((local - *lo) / span, 0.0, 1.0) : 0.0;
    const double k = static_cast<double>(lo - first) + frac;
    return {&s, static_cast<float>(k / resolution_)};
}

Vector3 SmoothCurve::HermitePosition(const Segment& s, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * s.p0 + (u3 - 2 * u2 + u) * s.m0 + (-2 * u3 + 3 * u2) * s.p1 +
           (u3 - u2) * s.m1;
}

Vector3 SmoothCurve::HermiteDerivative(const Segment& s, float u) {
    const float u2 = u * u;
    return (6 * u2 - 6 * u) * s.p0 + (3 * u2 - 4 * u + 1) * s.m0 + (-6 * u2 + 6 * u) * s.p1 +
           (3 * u2 - 2 * u) * s.m1;
}

Vector3 SmoothCurve::PositionOf(const Location& at) {
    const Segment& s = *at.segment;
    // Locate makes u proportional to distance here, so linear interpolation keeps the spacing
    // even; the Hermite form would not when the two tangents differ in length.
    if (s.straight) return Vector3(DVec3(s.p0) + (DVec3(s.p1) - DVec3(s.p0)) * static_cast<double>(at.u));
    return HermitePosition(s, at.u);
}

Vector3 SmoothCurve::PositionAt(float distance) const {
    if (segments_.empty()) return knots_.empty() ? Vector3(0.0f) : knots_.front().position;
    return PositionOf(Locate(distance));
}

CurveSample SmoothCurve::SampleAt(float distance) const {
    CurveSample out;
    if (segments_.empty()) {
        if (!knots_.empty()) {
            out.position = knots_.front().position;
            out.roll = knots_.front().roll;
        }
        return out;
    }
    const Location at = Locate(distance);
    const Segment& s = *at.segment;
    out.position = PositionOf(at);
    // Roll blends linearly in u without wrapping at 360: from 350 to 10 it passes through 180.
    out.roll = s.roll0 + (s.roll1 - s.roll0) * at.u;
    Vector3 tangent = s.straight ? s.p1 - s.p0 : HermiteDerivative(s, at.u);
    // Normalizing a vanishing derivative would give NaN, so the chord supplies the direction
    // instead.
    if (glm::length(tangent) < 1e-6f) tangent = s.p1 - s.p0;
    out.tangent = glm::normalize(tangent);
    return out;
}

}  // namespace eng
