/*
 * Rotation and scalar helpers on top of glm, with angles in degrees at every interface. Euler
 * composes Ry * Rx * Rz and EulerAngles reads the angles back from a matrix of that same product,
 * so the two must change together. LookRotation builds its rotation from three perpendicular axes
 * instead.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here. Results within 1e-4 of
// 360 snap to 0, so rounding noise such as -0.00001 doesn't read as almost a full turn.
float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

}  // namespace

Quaternion Quat(float x, float y, float z, float w) { return glm::normalize(Quaternion(w, x, y, z)); }

Quaternion Euler(float x, float y, float z) {
    const Quaternion qx = glm::angleAxis(glm::radians(x), Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(glm::radians(y), Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(glm::radians(z), Vector3(0, 0, 1));
    return qy * qx * qz;
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& qIn) {
    const Quaternion q = glm::normalize(qIn);
    // Matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    // With x at a quarter turn, y and z turn about the same line and can't be told apart, so z is
    // set to 0 and y takes the whole turn. An x of -90 leaves as 270.
    if (std::abs(sinX) > 0.99999f) {
        x = sinX > 0 ? 90.0f : -90.0f;
        y = glm::degrees(std::atan2(-m[0][2], m[0][0]));
        z = 0.0f;
    } else {
        x = glm::degrees(std::asin(glm::clamp(sinX, -1.0f, 1.0f)));
        y = glm::degrees(std::atan2(m[2][0], m[2][2]));
        z = glm::degrees(std::atan2(m[0][1], m[1][1]));
    }
    return Vector3(WrapDegrees(x), WrapDegrees(y), WrapDegrees(z));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = glm::normalize(forwardIn);
    Vector3 r = glm::cross(upIn, f);
    // The cross product vanishes when up is zero or parallel to forward. Forward (0, 1, 0) with
    // the default up therefore falls back to kRight.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the abs; the min keeps rounding from pushing acos out
    // of its domain.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// floor rounds down, so negative input wraps too: Repeat(-1, 3) is -1 + 3 = 2.
float Repeat(float t, float length) { return t - std::floor(t / length) * length; }

}  // namespace eng
