/*
 * Turns a local sphere into a Bullet shape; both setters mark the shape dirty after storing their
 * value.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& absScale) const {
    const float scale = std::max({absScale.x, absScale.y, absScale.z});
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; a zero radius or scale still yields 1e-4.
    return std::make_unique<btSphereShape>(std::max(1e-4f, radius_ * scale));
}

}  // namespace eng
