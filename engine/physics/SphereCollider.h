#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A sphere around `center` (local space); the radius is scaled by the largest axis of the
// object's lossy scale, so a sphere stays a sphere.
class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& absScale) const override;
    Vector3 localCenter() const override { return center_; }

    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace eng
