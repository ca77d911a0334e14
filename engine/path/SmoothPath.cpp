/*
 * Turns a distance along the curve into a world position and rotation. In Local space the path's
 * transform carries the curve sample into the world, and orientation comes from the same pose
 * evaluation.
 */
#include "engine/path/SmoothPath.h"

#include "engine/core/Transform.h"

namespace eng {

Vector3 SmoothPath::EvaluatePositionAtUnit(float distance) const {
    const Vector3 p = curve_.PositionAt(distance);
    const Transform* t = transform();
    return space_ == PathSpace::Local && t ? t->TransformPoint(p) : p;
}

Quaternion SmoothPath::EvaluateOrientationAtUnit(float distance) const {
    Vector3 position;
    Quaternion rotation;
    EvaluatePoseAtUnit(distance, position, rotation);
    return rotation;
}

void SmoothPath::EvaluatePoseAtUnit(float distance, Vector3& position, Quaternion& rotation) const {
    const CurveSample sample = curve_.SampleAt(distance);
    Vector3 forward = sample.tangent;
    position = sample.position;
    const Transform* t = transform();
    if (space_ == PathSpace::Local && t) {
        const Matrix4 m = t->localToWorldMatrix();
        position = Vector3(m * Vector4(sample.position, 1.0f));
        // w = 0 leaves out the translation, since a tangent is a direction and not a point.
        forward = Vector3(m * Vector4(sample.tangent, 0.0f));
    }
    rotation = LookRotation(forward, kUp);
    // Multiplied on the right, so the roll turns about the path's own forward.
    if (sample.roll != 0.0f) rotation = rotation * AngleAxis(sample.roll, kForward);
}

}  // namespace eng
