#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/Physics.h"

namespace eng {

class Collider;
class Rigidbody;
class PhysicsWorld;
class TriggerContacts;
namespace detail {
struct TriggerPairKey;
}

// The physics world of one engine, created by the first collider or body. Each fixed
// step (after every FixedUpdate): colliders and kinematic bodies take their Transforms'
// poses, dynamic bodies moved from code are teleported, the world advances 0.02 s, dynamic
// bodies write their poses back, and trigger pairs are found; their callbacks follow in
// AfterFixedStep. Trigger pairs are reported whatever the two sides are, static ones
// included (an anchor sensor on a resting tile sees the static collider inside it), and
// not only when a side has a Rigidbody. Callbacks reach every component of an active
// object, disabled components too, so that a callback can enable a behaviour. Nothing
// here needs a window or GL.
class PhysicsSystem final : public System {
public:
    static constexpr int kOrder = -100;  // steps before other systems' FixedStep

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    int Order() const override { return kOrder; }
    void FixedStep() override;
    void AfterFixedStep() override;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    void SyncTransforms();

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    size_t ColliderCount() const;
    size_t BodyCount() const;
    // Trigger pairs overlapping at the last step.
    size_t TriggerPairCount() const;

    // Plumbing for Collider and Rigidbody (their OnEnable / OnDisable / OnDestroy).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void OnColliderDestroyed(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

private:
    bool HitsTriggers(QueryTriggerInteraction triggers) const;

    std::unique_ptr<PhysicsWorld> world_;
    std::unique_ptr<TriggerContacts> contacts_;
    std::vector<detail::TriggerPairKey> found_;  // reused every step
    bool queriesHitTriggers_ = true;
};

}  // namespace eng
