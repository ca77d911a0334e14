#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A capsule around `center` along one local axis (`direction` 0 x, 1 y, 2 z). `height`
// is the whole length, caps included; the radius is scaled by the larger of the two other
// axes' scales, the height by the axis' own.
class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Values outside 0..2 are refused (logged).
    void SetDirection(int axis);

private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& absScale) const override;
    Vector3 localCenter() const override { return center_; }

    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
