#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// One point of a path: a position and a roll in degrees about the direction of travel.
struct PathWaypoint {
    Vector3 position{0.0f};
    float roll = 0.0f;
};

// What a curve gives at one distance along it.
struct CurveSample {
    Vector3 position{0.0f};
    Vector3 tangent{0.0f, 0.0f, 1.0f};  // unit length
    float roll = 0.0f;
};

// An open centripetal Catmull-Rom curve through its waypoints in order, measured by
// arc length through a distance table. It passes exactly through every waypoint;
// segments whose neighbours all lie on one line are exact straight lines. Plain data,
// no engine needed.
class SmoothCurve {
public:
    static constexpr int kDefaultResolution = 10;

    SmoothCurve() = default;
    explicit SmoothCurve(const std::vector<Vector3>& points) { SetWaypoints(points); }

    // Replaces the waypoints and rebuilds the distance table. Consecutive waypoints
    // closer than 1e-5 units count as one.
    void SetWaypoints(std::vector<PathWaypoint> waypoints);
    void SetWaypoints(const std::vector<Vector3>& points);
    const std::vector<PathWaypoint>& waypoints() const { return waypoints_; }

    // Distance-table samples per curved segment (at least 1); rebuilds the table.
    int resolution() const { return resolution_; }
    void SetResolution(int samplesPerSegment);
    void Rebuild();

    // Total arc length; 0 with fewer than two distinct waypoints.
    float Length() const { return static_cast<float>(length_); }
    float ClampDistance(float distance) const;
    // Distance from the beginning at which the curve passes waypoint `index`
    // (indices of waypoints(); out of range: clamped).
    float WaypointDistance(int index) const;

    // All of these clamp the distance to [0, Length()]. Without waypoints the
    // position is the origin; with one, that waypoint, facing +z.
    Vector3 PositionAt(float distance) const;
    CurveSample SampleAt(float distance) const;

private:
    struct Segment {
        Vector3 p0{0.0f};
        Vector3 p1{0.0f};
        Vector3 m0{0.0f};  // Hermite tangents for u in [0, 1]
        Vector3 m1{0.0f};
        float roll0 = 0.0f;
        float roll1 = 0.0f;
        double start = 0.0;
        double length = 0.0;
        bool straight = false;
        uint32_t firstSample = 0;  // into samples_; resolution_ + 1 entries when curved
    };
    struct Location {
        const Segment* segment;
        float u;
    };

    Location Locate(float distance) const;
    static Vector3 PositionOf(const Location& at);
    static Vector3 HermitePosition(const Segment& s, float u);
    static Vector3 HermiteDerivative(const Segment& s, float u);

    std::vector<PathWaypoint> waypoints_;
    std::vector<int> knotOfWaypoint_;  // waypoint index -> distinct point index
    std::vector<PathWaypoint> knots_;  // distinct consecutive points
    std::vector<Segment> segments_;
    std::vector<float> samples_;  // cumulative length within a segment at u = k / resolution
    int resolution_ = kDefaultResolution;
    double length_ = 0.0;
};

}  // namespace eng
