#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/path/SmoothCurve.h"

namespace eng {

// Where a path's waypoints live: World takes them as world positions whatever the
// path's object does; Local takes them relative to the path's own transform.
enum class PathSpace { World, Local };

// A smooth waypoint path as a scene component, measured in distance units along the
// curve (units of the waypoints' space). Distances outside [0, PathLength()] clamp.
class SmoothPath final : public Component {
public:
    // Replaces the waypoints (in order) and rebuilds the distance table at once.
    void SetWaypoints(std::vector<PathWaypoint> waypoints) { curve_.SetWaypoints(std::move(waypoints)); }
    void SetWaypoints(const std::vector<Vector3>& points) { curve_.SetWaypoints(points); }
    const std::vector<PathWaypoint>& waypoints() const { return curve_.waypoints(); }
    // Rebuilds the distance table from the current waypoints; SetWaypoints already has.
    void RebuildDistanceCache() { curve_.Rebuild(); }

    // Distance-table samples per curved segment; rebuilds the table.
    int resolution() const { return curve_.resolution(); }
    void SetResolution(int samplesPerSegment) { curve_.SetResolution(samplesPerSegment); }

    PathSpace space() const { return space_; }
    void SetSpace(PathSpace space) { space_ = space; }

    float PathLength() const { return curve_.Length(); }
    float ClampUnit(float distance) const { return curve_.ClampDistance(distance); }
    // World position at a distance from the beginning.
    Vector3 EvaluatePositionAtUnit(float distance) const;
    // World rotation whose forward follows the path and whose up is as near world up
    // as it can be, turned by the waypoints' roll.
    Quaternion EvaluateOrientationAtUnit(float distance) const;
    // World position and rotation together (one look-up).
    void EvaluatePoseAtUnit(float distance, Vector3& position, Quaternion& rotation) const;

    const SmoothCurve& curve() const { return curve_; }

private:
    SmoothCurve curve_;
    PathSpace space_ = PathSpace::World;
};

}  // namespace eng
