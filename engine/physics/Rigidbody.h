#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

namespace detail {
struct BodyEntry;
}

// How AddForce / AddTorque values are read. Force and Acceleration act over one fixed
// step; Impulse and VelocityChange act at once. Acceleration and VelocityChange ignore
// the mass (and, for torques, the inertia).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A physical body moved by the simulation. Its solid colliders (on its object and on
// descendants without a body of their own) form one compound shape; the centre of mass is
// the object's origin (a body without solid colliders spins like a ball of radius 0.5).
// A dynamic body drives its object's Transform after every fixed step; moving that
// Transform from code teleports the body (its velocity is kept). A kinematic body follows
// its Transform and pushes dynamic bodies without being pushed. Forces and impulses added
// between steps take effect at the next fixed step.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Clamped to at least 1e-7.
    void SetMass(float mass);
    // Linear damping: each step the velocity is scaled by max(0, 1 - drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Cap on the spin in radians per second, applied at every step. A negative cap
    // limits the spin to its magnitude; 0 stops all spin.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float cap) { maxAngularVelocity_ = cap; }

    // World-space velocities (angular in radians per second); as of the last step or
    // the last Set call.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& velocity);

    // A dynamic body at rest is put to sleep by the simulation; any force, velocity or
    // teleport wakes it.
    bool IsSleeping() const;
    void WakeUp() { wake_ = true; }

    // World-space force at the centre of mass. Ignored by kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // The force in the body's own axes (its object's rotation when called).
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // World-space torque.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsSystem;
    friend class PhysicsWorld;

    void MarkDirty();
    void ClearPendingForces();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool wake_ = false;
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    // Pending until the next step, world space, one sum per mode.
    Vector3 force_{0, 0, 0};
    Vector3 acceleration_{0, 0, 0};
    Vector3 impulse_{0, 0, 0};
    Vector3 velocityChange_{0, 0, 0};
    Vector3 torque_{0, 0, 0};
    Vector3 angularAcceleration_{0, 0, 0};
    Vector3 angularImpulse_{0, 0, 0};
    Vector3 angularVelocityChange_{0, 0, 0};
    detail::BodyEntry* entry_ = nullptr;  // set while the physics world holds it
};

}  // namespace eng
