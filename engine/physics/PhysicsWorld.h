#pragma once

// The Bullet side of the physics module; included by the physics sources only.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace eng {

class Collider;
class Rigidbody;

namespace detail {

struct BodyEntry;

// What a collider is in the dynamics world: nothing (triggers), a static object of its
// own, or one child of its body's compound shape.
enum class ColliderRole { QueryOnly, StaticSolid, CompoundChild };

struct ColliderEntry {
    Collider* collider = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> query;  // in the query world, always
    std::unique_ptr<btCollisionObject> solid;  // in the dynamics world as StaticSolid
    BodyEntry* body = nullptr;                 // the attached body, whatever the role
    ColliderRole role = ColliderRole::QueryOnly;
    int childIndex = -1;
    bool isTrigger = false;
    bool shapeDirty = true;
    bool roleDirty = true;
    bool placed = false;
    Matrix4 world{1.0f};  // the object's matrix at the last placement
    Vector3 scale{0, 0, 0};
    btTransform pose = btTransform::getIdentity();
    btTransform childPose = btTransform::getIdentity();  // relative to the body
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    bool wasActive = false;     // awake when the last step began
    Vector3 position{0, 0, 0};  // the object's pose, read at the last sync or write-back
    Quaternion rotation{1, 0, 0, 0};
    btTransform pose = btTransform::getIdentity();
    // The pose the body last gave its Transform; any other pose there is a teleport.
    Vector3 writtenPosition{0, 0, 0};
    Quaternion writtenRotation{1, 0, 0, 0};
};

// An overlapping pair with at least one trigger, ordered by instance id.
struct TriggerPairKey {
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    uint64_t idA = 0;
    uint64_t idB = 0;
    bool operator<(const TriggerPairKey& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool operator==(const TriggerPairKey& o) const { return idA == o.idA && idB == o.idB; }
};

}  // namespace detail

// Two Bullet worlds: a dynamics world with the solid shapes and bodies, and a query world
// with one object per collider (triggers included), so that a ray or trigger hit names
// its collider and static pairs are found whatever their activation state.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    detail::ColliderEntry* AddCollider(Collider& collider);
    void RemoveCollider(detail::ColliderEntry* entry);
    detail::BodyEntry* AddBody(Rigidbody& body);
    void RemoveBody(detail::BodyEntry* entry);

    // Shapes, roles and poses of every collider from its Transform (enough for queries).
    void SyncColliders();
    // SyncColliders, then bodies: rebuilt compounds, kinematic poses, teleports.
    void SyncAll();
    // Pending forces, one simulation step, body poses back into the Transforms.
    void Step(float dt);
    // Every overlapping pair with a trigger in it, sorted.
    void FindTriggerPairs(std::vector<detail::TriggerPairKey>& out);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit* nearest, std::vector<RaycastHit>* all);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         bool hitTriggers);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity) { gravity_ = gravity; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool LayersCollide(int layer1, int layer2) const;

    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }

    // The pose of a collider's shape and its object's absolute scale, from the matrix.
    static btTransform ShapePose(const Collider& collider, const Matrix4& world, Vector3* absScale);

private:
    void RefreshCollider(detail::ColliderEntry& e);
    void RebuildShape(detail::ColliderEntry& e, const Vector3& scale);
    void DetachSolid(detail::ColliderEntry& e);
    void AttachSolid(detail::ColliderEntry& e);
    detail::BodyEntry* FindBody(const Collider& collider) const;
    void ReadBodyPose(detail::BodyEntry& b);
    void RebuildBody(detail::BodyEntry& b);
    void PreStep(detail::BodyEntry& b, float dt);
    void PostStep(detail::BodyEntry& b);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dynDispatcher_;
    std::unique_ptr<btDbvtBroadphase> dynBroadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> layerFilter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btCollisionDispatcher> queryDispatcher_;
    std::unique_ptr<btDbvtBroadphase> queryBroadphase_;
    std::unique_ptr<btCollisionWorld> query_;

    std::vector<std::unique_ptr<detail::ColliderEntry>> colliders_;  // by registration
    std::vector<std::unique_ptr<detail::BodyEntry>> bodies_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> layerMatrix_;
};

}  // namespace eng
