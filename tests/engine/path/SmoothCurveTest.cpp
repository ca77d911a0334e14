/*
 * Tests a smooth curve through waypoints that is sampled by distance travelled, not by a raw curve
 * parameter. Each test builds a curve from points whose true shape is known, a straight line or a
 * quarter circle, and compares lengths, positions, tangents and roll with that shape. Length and
 * lookups rest on a table measured along the curve, so changing the waypoints or the resolution
 * has to rebuild it. Further tests cover the inputs at the edge: distances outside the curve,
 * repeated points, a single point and none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/path/SmoothCurve.h"

namespace {

using eng::SmoothCurve;
using eng::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Track points of a curve tile: a quarter circle about `center` from angle 0 to 90°.
std::vector<Vector3> QuarterCircle(const Vector3& center, float radius, int points) {
    std::vector<Vector3> out;
    for (int i = 0; i < points; ++i) {
        const float a =
            static_cast<float>(i) / static_cast<float>(points - 1) * std::numbers::pi_v<float> / 2;
        out.push_back(center + Vector3(radius * std::cos(a), 0.0f, radius * std::sin(a)));
    }
    return out;
}

// The offsets must not be empty and must ascend, since the expected length is the last minus the
// first; that equals a distance only while direction is a unit vector.
struct LineCase {
    std::string name;
    Vector3 origin;
    Vector3 direction;           // unit
    std::vector<float> offsets;  // where the waypoints sit along the line
};

// GoogleTest finds this overload by the argument's type and prints the case by name when a test
// fails.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class StraightLineTest : public ::testing::TestWithParam<LineCase> {};

// Collinear points must give a line walked at unit speed: any overshoot between the
// points would show as a position off the exact d along the line.
TEST_P(StraightLineTest, PositionAtDistanceIsExact) {
    const LineCase& c = GetParam();
    std::vector<Vector3> points;
    for (float o : c.offsets) points.push_back(c.origin + c.direction * o);
    const SmoothCurve curve(points);
    // For a straight line the arc length is just the span of the offsets, 10 for the uneven case,
    // however irregular the gaps are.
    const float length = c.offsets.back() - c.offsets.front();
    EXPECT_NEAR(curve.Length(), length, 1e-4f);
    for (int i = 0; i <= 1000; ++i) {
        const float d = length * static_cast<float>(i) / 1000.0f;
        const Vector3 expected = c.origin + c.direction * (c.offsets.front() + d);
        const eng::CurveSample s = curve.SampleAt(d);
        // ASSERT rather than EXPECT, so a bad curve stops at the first wrong distance instead of
        // failing up to a thousand times.
        ASSERT_NEAR(glm::length(s.position - expected), 0.0f, 1e-4f) << "d = " << d;
        ASSERT_NEAR(glm::length(curve.PositionAt(d) - expected), 0.0f, 1e-4f) << "d = " << d;
        ASSERT_NEAR(glm::dot(s.tangent, c.direction), 1.0f, 1e-6f) << "d = " << d;
    }
}

std::vector<float> Steps(int count, float step) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<float>(i) * step);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StraightLineTest,
    ::testing::Values(LineCase{"TileAlongX", {-5, 0, 15}, {1, 0, 0}, Steps(11, 1.0f)},
                      LineCase{"TileAlongMinusZ", {25, 0, 5}, {0, 0, -1}, Steps(11, 1.0f)},
                      LineCase{"Diagonal", {3, 1, -2}, glm::normalize(Vector3(1, 0, 1)), Steps(15, 1.0f)},
                      LineCase{
                          "UnevenSpacing", {0, 0, 0}, {0, 0, 1}, {0.0f, 0.3f, 1.5f, 2.0f, 5.0f, 5.4f, 10.0f}},
                      LineCase{"TwoPoints", {1, 2, 3}, glm::normalize(Vector3(2, 0, -1)), {0.0f, 7.5f}}),
    [](const auto& info) { return info.param.name; });

TEST(SmoothCurveTest, QuarterCircleOfRadiusFiveHasItsArcLength) {
    const Vector3 center(10, 0, 10);
    const SmoothCurve curve(QuarterCircle(center, 5.0f, 9));
    const float arc = 5.0f * std::numbers::pi_v<float> / 2;  // 7.854
    // Half a percent of 7.854 is about 0.039, which leaves room for the spline and its table
    // differing slightly from a true circle.
    EXPECT_NEAR(curve.Length(), arc, arc * 0.005f);
    // The curve hugs the circle between the points, not only at them.
    for (int i = 0; i <= 200; ++i) {
        const Vector3 p = curve.PositionAt(curve.Length() * static_cast<float>(i) / 200.0f);
        ASSERT_NEAR(glm::length(p - center), 5.0f, 1e-3f) << "sample " << i;
        ASSERT_NEAR(p.y, 0.0f, 1e-6f);
    }
    // The ends face along the circle (+z, then -x), as the straight tiles next to a
    // curve tile do, so a car turns no corner when its waypoints are handed over.
    ExpectNear(curve.SampleAt(0.0f).tangent, {0, 0, 1}, 1e-4f);
    ExpectNear(curve.SampleAt(curve.Length()).tangent, {-1, 0, 0}, 1e-4f);
}

TEST(SmoothCurveTest, PassesExactlyThroughEveryWaypoint) {
    std::vector<Vector3> points = QuarterCircle({0, 0, 0}, 5.0f, 8);
    points.push_back({-1.0f, 0.0f, 6.0f});  // an S-bend on from the arc
    points.push_back({-3.0f, 0.5f, 5.5f});
    const SmoothCurve curve(points);
    // Starts below zero so that the first waypoint, at distance 0, also passes the strictly
    // greater check.
    float previous = -1.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = curve.WaypointDistance(static_cast<int>(i));
        EXPECT_GT(d, previous);
        previous = d;
        ExpectNear(curve.PositionAt(d), points[i], 1e-5f);
    }
    // The last waypoint ends the curve, so its distance and the length have to agree, or a cart
    // could stop short of it.
    EXPECT_FLOAT_EQ(curve.WaypointDistance(static_cast<int>(points.size()) - 1), curve.Length());
}

TEST(SmoothCurveTest, DistancesClampToTheEnds) {
    const SmoothCurve curve(QuarterCircle({0, 0, 0}, 5.0f, 9));
    const float length = curve.Length();
    EXPECT_EQ(curve.ClampDistance(-3.0f), 0.0f);
    EXPECT_EQ(curve.ClampDistance(length + 5.0f), length);
    // NaN compares false with everything, so an ordinary range check can let it through; here it
    // has to land on the start.
    EXPECT_EQ(curve.ClampDistance(std::nanf("")), 0.0f);
    ExpectNear(curve.PositionAt(-3.0f), {5, 0, 0}, 1e-5f);
    ExpectNear(curve.PositionAt(length + 5.0f), {0, 0, 5}, 1e-5f);
    // Past the end the direction stays that of the end, so an object waiting there keeps its
    // heading.
    EXPECT_EQ(curve.SampleAt(length + 5.0f).tangent, curve.SampleAt(length).tangent);
}

TEST(SmoothCurveTest, ReplacingWaypointsRebuildsTheTable) {
    SmoothCurve curve(std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(curve.Length(), 10.0f, 1e-5f);
    curve.SetWaypoints(QuarterCircle({0, 0, 0}, 5.0f, 9));
    EXPECT_NEAR(curve.Length(), 7.854f, 0.04f);
    ExpectNear(curve.PositionAt(curve.Length()), {0, 0, 5}, 1e-5f);
    // One point has no direction of its own: the length is 0, any distance gives the point, and
    // the tangent falls back to +z.
    curve.SetWaypoints(std::vector<Vector3>{{0, -50, 0}});  // a parked car
    EXPECT_EQ(curve.Length(), 0.0f);
    EXPECT_EQ(curve.PositionAt(3.0f), Vector3(0, -50, 0));
    EXPECT_EQ(curve.SampleAt(0.0f).tangent, Vector3(0, 0, 1));
    // With no waypoints the curve still answers, with length 0 and the origin, so callers need no
    // check before sampling.
    curve.SetWaypoints(std::vector<Vector3>{});
    EXPECT_EQ(curve.Length(), 0.0f);
    EXPECT_EQ(curve.PositionAt(1.0f), Vector3(0.0f));
}

TEST(SmoothCurveTest, RepeatedPointsCountOnce) {
    const SmoothCurve once(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}});
    const SmoothCurve twice(
        std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 1}, {2, 0, 1}, {3, 0, 1}});
    EXPECT_FLOAT_EQ(twice.Length(), once.Length());
    for (float d : {0.3f, 1.2f, 2.5f}) ExpectNear(twice.PositionAt(d), once.PositionAt(d), 1e-6f);
    // Repeats add no length but keep their index: waypoints 1 and 2 are both (1, 0, 0) and share
    // one distance, so indices still match the list that was passed in.
    EXPECT_FLOAT_EQ(twice.WaypointDistance(2), twice.WaypointDistance(1));
}

TEST(SmoothCurveTest, RollIsInterpolatedBetweenWaypoints) {
    SmoothCurve curve;
    curve.SetWaypoints({{{0, 0, 0}, 0.0f}, {{0, 0, 4}, 40.0f}});
    // Roll follows the distance between the two waypoints: 1 of 4 units gives a quarter of 40,
    // that is 10.
    EXPECT_FLOAT_EQ(curve.SampleAt(1.0f).roll, 10.0f);
    EXPECT_FLOAT_EQ(curve.SampleAt(4.0f).roll, 40.0f);
}

TEST(SmoothCurveTest, CoarseTableStillMeasuresTheCurve) {
    SmoothCurve curve(QuarterCircle({0, 0, 0}, 5.0f, 9));
    const float fine = curve.Length();
    // The new resolution takes effect at once, with the same waypoints; the length read next
    // already comes from the coarser table.
    curve.SetResolution(2);
    EXPECT_EQ(curve.resolution(), 2);
    EXPECT_LT(curve.Length(), fine);  // chords of a coarser table are shorter
    EXPECT_NEAR(curve.Length(), fine, fine * 0.005f);
    // The resolution is held to at least 1, as a table without steps could not measure anything.
    curve.SetResolution(0);
    EXPECT_EQ(curve.resolution(), 1);
}

}  // namespace
