/*
 * Holds a body's settings and queued pushes on the component, while the simulated body lives in
 * the entry registered with PhysicsSystem. Enabling registers it; disabling or destruction removes
 * it. Setters store their value, and some also mark the entry dirty or raise wake_. Forces are
 * only summed here, until ClearPendingForces empties the sums.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// Gives null when there is no current engine or no physics system, so teardown can skip removal.
PhysicsSystem* FindPhysics() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSystem<PhysicsSystem>() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    // The entry keeps a raw pointer to this component, so it must not outlive it.
    if (!entry_) return;
    if (PhysicsSystem* physics = FindPhysics()) physics->RemoveBody(*this);
}

void Rigidbody::OnEnable() { Engine::Current().GetSystem<PhysicsSystem>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsSystem* physics = FindPhysics()) physics->RemoveBody(*this);
}

void Rigidbody::MarkDirty() {
    // Without an entry nothing is lost, as a new BodyEntry starts out dirty.
    if (entry_) entry_->dirty = true;
}

void Rigidbody::SetMass(float mass) {
    // Keeps the mass above zero, since Bullet treats zero mass as a static body.
    mass_ = std::max(mass, 1e-7f);
    MarkDirty();
}

void Rigidbody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    wake_ = true;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    MarkDirty();
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    wake_ = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    angularVelocity_ = velocity;
    wake_ = true;
}

bool Rigidbody::IsSleeping() const {
    // An unregistered or kinematic body never counts as sleeping.
    return entry_ && entry_->body && !entry_->kinematic && !entry_->body->isActive();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Modes differ in whether mass and time step matter, so each has its own sum; two Force calls
    // of (0, 10, 0) leave (0, 20, 0) in force_.
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
    wake_ = true;
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Uses the rotation at the time of the call; turning the object later does not redirect the
    // queued force.
    AddForce(transform()->rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
    wake_ = true;
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->rotation() * torque, mode);
}

void Rigidbody::ClearPendingForces() {
    force_ = acceleration_ = impulse_ = velocityChange_ = Vector3(0);
    torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vector3(0);
}

}  // namespace eng
