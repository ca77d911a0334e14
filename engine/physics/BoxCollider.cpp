#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
constexpr float kMinHalfExtent = 1e-4f;
constexpr float kMaxMargin = 0.04f;
}  // namespace

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = glm::abs(size);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& absScale) const {
    const Vector3 half = glm::max(size_ * absScale * 0.5f, Vector3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(kMaxMargin, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace eng
