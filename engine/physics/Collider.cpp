/*
 * Ties a collider to the physics system: enabling registers it, disabling or destroying takes it
 * out, and in between entry_ points at its record in the physics world. Changes of shape or
 * trigger role only flag that record, and the next refresh acts on it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
PhysicsSystem* FindPhysics() {
    // With no current engine the result is null, so teardown can skip its work.
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSystem<PhysicsSystem>() : nullptr;
}
}  // namespace

Collider::~Collider() {
    if (!entry_) return;
    if (PhysicsSystem* physics = FindPhysics()) physics->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (entry_) entry_->roleDirty = true;
}

void Collider::MarkShapeDirty() {
    if (entry_) entry_->shapeDirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        // The walk begins at the collider's own object and passes over a disabled Rigidbody in
        // favour of one further up.
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

ColliderBounds Collider::bounds() const {
    if (!entry_) return {};
    Vector3 scale;
    // Works from the current Transform and a temporary shape, so the box does not wait for a sync.
    const btTransform pose = PhysicsWorld::ShapePose(*this, transform()->localToWorldMatrix(), &scale);
    const std::unique_ptr<btCollisionShape> shape = CreateShape(scale);
    btVector3 min;
    btVector3 max;
    shape->getAabb(pose, min, max);
    ColliderBounds b;
    b.center = Vector3((min.x() + max.x()) * 0.5f, (min.y() + max.y()) * 0.5f, (min.z() + max.z()) * 0.5f);
    b.extents = Vector3((max.x() - min.x()) * 0.5f, (max.y() - min.y()) * 0.5f, (max.z() - min.z()) * 0.5f);
    return b;
}

const std::string& Collider::tag() const { return gameObject()->tag(); }
bool Collider::CompareTag(std::string_view tag) const { return gameObject()->CompareTag(tag); }
int Collider::layer() const { return gameObject()->layer(); }

// GetSystem, because the first collider may be what brings the physics system into being; removal
// only looks for an existing one.
void Collider::OnEnable() { Engine::Current().GetSystem<PhysicsSystem>().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsSystem* physics = FindPhysics()) physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* physics = FindPhysics()) physics->OnColliderDestroyed(*this);
}

}  // namespace eng
