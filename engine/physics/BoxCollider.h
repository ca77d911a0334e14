#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A box of `size` around `center`, both in the object's local space (so scaled by its
// lossy scale).
class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return size_; }
    // Negative sizes count as their magnitude.
    void SetSize(const Vector3& size);

private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& absScale) const override;
    Vector3 localCenter() const override { return center_; }

    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace eng
