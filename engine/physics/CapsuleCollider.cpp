/*
 * Turns a centre, radius, height and axis into a Bullet capsule; the setters only store values and
 * flag the shape for rebuilding.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider direction must be 0, 1 or 2, not " + std::to_string(axis));
        return;
    }
    direction_ = axis;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& absScale) const {
    const int a = direction_;
    // The two other axes, wrapped round: for a = 1 they are 2 and 0.
    const float across = std::max(absScale[(a + 1) % 3], absScale[(a + 2) % 3]);
    const float radius = std::max(1e-4f, radius_ * across);
    // Bullet counts only the length between the cap centres, so both caps come off: height 2 and
    // radius 0.5 at scale 1 leave 1. At 0 the capsule is a sphere.
    const float cylinder = std::max(0.0f, height_ * absScale[a] - 2.0f * radius);
    switch (a) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace eng
