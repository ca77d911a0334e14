#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Quaternions are written (x, y, z, w) in the game's numbers; glm stores w first.
// The result is normalised, so (1, 0, 0, 1) is a quarter turn about x.
Quaternion Quat(float x, float y, float z, float w);

// Euler angles in degrees, applied z, then x, then y (about the fixed axes).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// The inverse of Euler, each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) looks along `forward` with `up` as near to up as it can.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
float Angle(const Quaternion& a, const Quaternion& b);

inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kRight{1, 0, 0};

float MoveTowards(float current, float target, float maxDelta);
float Clamp01(float v);
float Repeat(float t, float length);

}  // namespace eng
