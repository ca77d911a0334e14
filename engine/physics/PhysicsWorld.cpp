/*
 * Keeps two Bullet worlds over one list of colliders: a dynamics world that moves bodies and
 * resolves solid contacts, and a query world used for rays, sphere overlaps and trigger pairs.
 * SyncColliders reads body poses and refreshes the colliders; SyncAll also rebuilds or moves the
 * Bullet bodies and has to run before Step. After a step, dynamic bodies write their poses back to
 * their Transforms. Changes made in between mostly set dirty flags, which the next sync works off.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RayIntersection.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ColliderRole;
using detail::TriggerPairKey;

namespace {

// Shapes that only touch are no contact: float noise on shared faces (adjacent tiles)
// must not make pairs flicker.
constexpr btScalar kContactSlop = 1e-4f;
// An endless ray still needs an end for the broadphase walk.
constexpr float kMaxRayDistance = 1e6f;
// 2/5 * r * r with r = 0.5 is 0.4 * 0.25 = 0.1. It lets torque turn a body that has no solid
// colliders.
constexpr btScalar kInertiaWithoutShape = 0.1f;  // a solid sphere of radius 0.5, per unit mass
constexpr btScalar kFriction = 0.6f;

// For the query broadphase only: there the user pointer is a ColliderEntry, while objects in the
// dynamics world carry their GameObject.
const ColliderEntry* EntryOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<const ColliderEntry*>(object->getUserPointer());
}

// The tolerance grows with scales above 1: at 100 the limit is 0.001, at 0.5 it is 0.00001.
// Without it, float noise in the matrix of a rotating object would keep rebuilding its shape.
bool ScaleChanged(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::abs(a[i]))) return true;
    }
    return false;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    constexpr btScalar kTolerance = 1e-6f;
    // Squared length against squared tolerance, which saves the square root.
    if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance * kTolerance) return false;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(a.getBasis()[r][c] - b.getBasis()[r][c]) > kTolerance) return false;
        }
    }
    return true;
}

// Scales the whole vector, so the axis stays and only the speed is cut: (0, 10, 0) with a cap of 7
// becomes (0, 7, 0). A zero vector is not above the limit, so it never reaches the division.
Vector3 ClampSpin(const Vector3& w, float cap) {
    const float limit = std::abs(cap);
    const float length = glm::length(w);
    return length > limit ? w * (limit / length) : w;
}

// Dynamics pairs also obey the layer matrix.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
    // Both sides must accept each other by group and mask before the layers decide. RebuildBody
    // and AttachSolid store the GameObject as user pointer for this. A compound is therefore
    // judged by the layer of the body's object, not by those of its child colliders.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const auto* g0 = static_cast<const GameObject*>(
            static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* g1 = static_cast<const GameObject*>(
            static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        return !g0 || !g1 || world_.LayersCollide(g0->layer(), g1->layer());
    }

private:
    const PhysicsWorld& world_;
};

// The trigger flag is the entry's copy from its last refresh, while the layer is read from the
// object at once.
bool QueryAccepts(const ColliderEntry& e, int layerMask, bool hitTriggers) {
    if (e.isTrigger && !hitTriggers) return false;
    return LayerMask::Contains(layerMask, e.collider->gameObject()->layer());
}

// Walks the broadphase along the ray and tests each accepted collider exactly.
class RayScan final : public btBroadphaseRayCallback {
public:
    struct Hit {
        const ColliderEntry* entry;
        btScalar distance;
        btVector3 normal;
    };

    RayScan(const btVector3& origin, const btVector3& direction, btScalar length, int layerMask,
            bool hitTriggers, bool all)
        : origin_(origin),
          direction_(direction),
          length_(length),
          layerMask_(layerMask),
          hitTriggers_(hitTriggers),
          all_(all) {
        for (int i = 0; i < 3; ++i) {
            // Bullet's box test multiplies by the inverse direction, so a zero component gets a
            // huge number instead of a division by zero.
            m_rayDirectionInverse[i] =
                direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        }
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        // The direction has unit length, so the parameter along the ray is a distance.
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderEntry* e = EntryOf(proxy);
        if (!e || !QueryAccepts(*e, layerMask_, hitTriggers_)) return true;
        // In nearest mode the best hit so far becomes the limit: on a ray of length 100 with a hit
        // at 12, the next shape is tested with 12.
        const btScalar limit = all_ || hits.empty() ? length_ : hits.front().distance;
        btScalar distance = 0;
        btVector3 normal;
        if (!detail::RayHitShape(*e->query->getCollisionShape(), e->query->getWorldTransform(), origin_,
                                 direction_, limit, &distance, &normal)) {
            return true;
        }
        const Hit hit{e, distance, normal};
        if (all_) {
            hits.push_back(hit);
        } else if (hits.empty() || distance < hits.front().distance ||
                   (distance == hits.front().distance && e->id < hits.front().entry->id)) {
            // At equal distance the lower id takes the place, the same tie rule that Raycast uses
            // to sort a full list.
            hits.assign(1, hit);
        }
        return true;
    }

    std::vector<Hit> hits;

private:
    btVector3 origin_;
    btVector3 direction_;
    btScalar length_;
    int layerMask_;
    bool hitTriggers_;
    bool all_;
};

// Boolean overlap of two convex shapes: GJK on the cores, then the margins. Penetration
// depth (EPA) is never needed and would cost most of the step.
bool ConvexOverlap(const btCollisionShape* shape0, const btTransform& t0, const btCollisionShape* shape1,
                   const btTransform& t1) {
    // The casts below hold only for convex shapes; a pair with any other shape counts as not
    // overlapping.
    if (!shape0->isConvex() || !shape1->isConvex()) return false;
    const auto* c0 = static_cast<const btConvexShape*>(shape0);
    const auto* c1 = static_cast<const btConvexShape*>(shape1);
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = t1.getOrigin() - t0.getOrigin();
    if (btGjkEpaSolver2::Distance(c0, t0, c1, t1, guess, r)) {
        // Distance measures between the shapes without their margins, so they overlap when the gap
        // is smaller than both margins together. With margins of 0.04 each the limit is 0.08 -
        // 0.0001 = 0.0799. For a sphere the margin is its radius and the core is a point.
        return r.distance < c0->getMargin() + c1->getMargin() - kContactSlop;
    }
    // The cores themselves intersect, so the margins no longer matter.
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    // GJK gave up (nearly touching or degenerate): let the full solver decide.
    return btGjkEpaSolver2::Penetration(c0, t0, c1, t1, guess, r) && r.distance < -kContactSlop;
}

bool AabbsOverlap(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

// Finds what one trigger overlaps; pairs of two triggers are probed from the lower id.
class TriggerScan final : public btBroadphaseAabbCallback {
public:
    TriggerScan(const PhysicsWorld& world, std::vector<TriggerPairKey>& out) : world_(world), out_(out) {}

    // One scan object serves one trigger after another; self_ and selfObject_ hold the current one
    // while aabbTest calls back into process. The box comes from the trigger's proxy, so it is as
    // fresh as the last RefreshCollider.
    void Run(ColliderEntry* self, btBroadphaseInterface& broadphase) {
        self_ = self;
        selfObject_ = self->collider->gameObject();
        const btBroadphaseProxy* proxy = self->query->getBroadphaseHandle();
        broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, *this);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderEntry* other = EntryOf(proxy);
        if (!other || other == self_) return true;
        // Both triggers run a scan and would find each other. Of triggers 5 and 9, the scan of 5
        // reports the pair and the scan of 9 skips it. A solid collider runs no scan, so it is
        // accepted whatever its id.
        if (other->isTrigger && other->id < self_->id) return true;
        const GameObject* otherObject = other->collider->gameObject();
        if (otherObject == selfObject_) return true;
        // Colliders of one body do not trigger each other. Without the null check, two colliders
        // that have no body would count as sharing one.
        if (self_->body && other->body == self_->body) return true;
        if (!world_.LayersCollide(selfObject_->layer(), otherObject->layer())) return true;
        const btCollisionObject& a = *self_->query;
        const btCollisionObject& b = *other->query;
        // The tree's boxes are enlarged, so the walk can return proxies whose real boxes are
        // apart; this cheap test spares them the GJK run.
        if (!AabbsOverlap(*a.getBroadphaseHandle(), *proxy)) return true;
        if (!ConvexOverlap(a.getCollisionShape(), a.getWorldTransform(), b.getCollisionShape(),
                           b.getWorldTransform())) {
            return true;
        }
        auto* o = const_cast<ColliderEntry*>(other);
        // The lower id goes first, so a pair has the same key whichever side found it.
        if (self_->id < o->id) {
            out_.push_back(TriggerPairKey{self_, o, self_->id, o->id});
        } else {
            out_.push_back(TriggerPairKey{o, self_, o->id, self_->id});
        }
        return true;
    }

private:
    const PhysicsWorld& world_;
    std::vector<TriggerPairKey>& out_;
    ColliderEntry* self_ = nullptr;
    const GameObject* selfObject_ = nullptr;
};

// Collects the entries that overlap one given shape. Shape and pose are held by reference and must
// outlive the scan.
class OverlapScan final : public btBroadphaseAabbCallback {
public:
    OverlapScan(const btCollisionShape& shape, const btTransform& pose, int layerMask, bool hitTriggers)
        : shape_(shape), pose_(pose), layerMask_(layerMask), hitTriggers_(hitTriggers) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderEntry* e = EntryOf(proxy);
        if (!e || !QueryAccepts(*e, layerMask_, hitTriggers_)) return true;
        if (ConvexOverlap(&shape_, pose_, e->query->getCollisionShape(), e->query->getWorldTransform())) {
            found.push_back(e);
        }
        return true;
    }

    std::vector<const ColliderEntry*> found;

private:
    const btCollisionShape& shape_;
    const btTransform& pose_;
    int layerMask_;
    bool hitTriggers_;
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
    // Each part is built before the one that takes its pointer, and one collision configuration
    // serves both worlds.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dynDispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dynBroadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dynDispatcher_.get(), dynBroadphase_.get(),
                                                          solver_.get(), config_.get());
    dynamics_->setGravity(ToBullet(gravity_));
    layerFilter_ = std::make_unique<LayerFilter>(*this);
    dynamics_->getPairCache()->setOverlapFilterCallback(layerFilter_.get());
    queryDispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    queryBroadphase_ = std::make_unique<btDbvtBroadphase>();
    query_ =
        std::make_unique<btCollisionWorld>(queryDispatcher_.get(), queryBroadphase_.get(), config_.get());
    // One row per layer, all bits set: every layer collides with every other until told otherwise.
    layerMatrix_.fill(0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet objects leave their worlds before they are freed. The components may outlive this
    // world, so their entry_ is cleared, or they would later hand back a dangling pointer.
    for (auto& b : bodies_) {
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
        b->rigidbody->entry_ = nullptr;
    }
    for (auto& e : colliders_) {
        if (e->solid) dynamics_->removeCollisionObject(e->solid.get());
        if (e->query) query_->removeCollisionObject(e->query.get());
        e->collider->entry_ = nullptr;
    }
    // Compounds refer to shapes that the collider entries own, so the bodies are freed first.
    bodies_.clear();
    colliders_.clear();
}

// Only records the collider; shape, query object and role come with its first refresh. The entry
// lives on the heap, so the returned pointer stays valid while the vector grows.
ColliderEntry* PhysicsWorld::AddCollider(Collider& collider) {
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->id = collider.GetInstanceID();
    ColliderEntry* raw = entry.get();
    colliders_.push_back(std::move(entry));
    return raw;
}

void PhysicsWorld::RemoveCollider(ColliderEntry* entry) {
    if (!entry) return;
    // Must come while the shape still exists, since a compound or static object may refer to it.
    // The erase below frees the entry, and the caller's pointer with it becomes invalid.
    DetachSolid(*entry);
    if (entry->query) query_->removeCollisionObject(entry->query.get());
    std::erase_if(colliders_, [entry](const auto& e) { return e.get() == entry; });
}

BodyEntry* PhysicsWorld::AddBody(Rigidbody& body) {
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &body;
    // A Bullet body needs some shape; this one serves while no solid collider belongs to the body.
    entry->empty = std::make_unique<btEmptyShape>();
    BodyEntry* raw = entry.get();
    bodies_.push_back(std::move(entry));
    // Colliders below the new body may belong to it now.
    const Transform* root = body.transform();
    for (auto& e : colliders_) {
        if (e->collider->transform()->IsChildOf(root)) e->roleDirty = true;
    }
    return raw;
}

void PhysicsWorld::RemoveBody(BodyEntry* entry) {
    if (!entry) return;
    for (auto& e : colliders_) {
        if (e->body != entry) continue;
        // The compound is about to be freed with its body, so the child is cut loose here without
        // DetachSolid's edit of that compound.
        if (e->role == ColliderRole::CompoundChild) {
            e->role = ColliderRole::QueryOnly;
            e->childIndex = -1;
        }
        e->body = nullptr;
        // The next refresh looks for another body further up, or makes a solid collider static.
        e->roleDirty = true;
    }
    if (entry->inWorld) dynamics_->removeRigidBody(entry->body.get());
    std::erase_if(bodies_, [entry](const auto& b) { return b.get() == entry; });
}

// Splits a world matrix: the lengths of its basis columns are the scale, and the columns divided
// by them are the rotation. Columns (0, 2, 0), (-3, 0, 0) and (0, 0, 1) give scale (2, 3, 1) and a
// quarter turn about z.
btTransform PhysicsWorld::ShapePose(const Collider& collider, const Matrix4& world, Vector3* absScale) {
    const Vector3 c0(world[0]);
    const Vector3 c1(world[1]);
    const Vector3 c2(world[2]);
    const Vector3 scale(glm::length(c0), glm::length(c1), glm::length(c2));
    if (absScale) *absScale = scale;
    constexpr float kTiny = 1e-12f;
    Quaternion rotation;
    // Keeps a zero length out of the division; and a negative determinant means mirroring, which a
    // quaternion cannot express.
    if (scale.x > kTiny && scale.y > kTiny && scale.z > kTiny && glm::determinant(glm::mat3(world)) > 0.0f) {
        rotation = glm::normalize(glm::quat_cast(glm::mat3(c0 / scale.x, c1 / scale.y, c2 / scale.z)));
    } else {
        rotation = collider.transform()->rotation();  // flat or mirrored: no rotation in the matrix
    }
    // The centre goes through the full matrix, so an offset is scaled and turned with the object.
    const Vector3 center(world * Vector4(collider.localCenter(), 1.0f));
    return ToBullet(center, rotation);
}

// Unlike attachedRigidbody, this asks whether the body is registered with the world, not whether
// the component is enabled. The nearest one wins, beginning with the collider's own object.
BodyEntry* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Transform* t = collider.transform(); t; t = t->parent()) {
        const Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->entry_) return rb->entry_;
    }
    return nullptr;
}

// Undoes what AttachSolid did for the current role and leaves the collider query-only; its query
// object is not touched. e.shape must still be the attached shape, because removeChildShape finds
// the child by that pointer.
void PhysicsWorld::DetachSolid(ColliderEntry& e) {
    if (e.role == ColliderRole::StaticSolid && e.solid) {
        dynamics_->removeCollisionObject(e.solid.get());
        e.solid.reset();
    } else if (e.role == ColliderRole::CompoundChild && e.body) {
        if (e.body->compound) e.body->compound->removeChildShape(e.shape.get());
        // Removing a child can reorder the others, so their stored indices no longer hold; the
        // rebuild numbers them afresh.
        e.body->dirty = true;
    }
    e.role = ColliderRole::QueryOnly;
    e.childIndex = -1;
}

void PhysicsWorld::AttachSolid(ColliderEntry& e) {
    if (e.isTrigger) {
        // A trigger lives in the query world alone, so no body can bump into it.
        e.role = ColliderRole::QueryOnly;
    } else if (e.body) {
        e.role = ColliderRole::CompoundChild;
        // The child joins the compound only when RebuildBody makes a new one; until then
        // childIndex has no meaning.
        e.body->dirty = true;
    } else {
        e.solid = std::make_unique<btCollisionObject>();
        e.solid->setCollisionShape(e.shape.get());
        e.solid->setUserPointer(e.collider->gameObject());
        e.solid->setFriction(kFriction);
        e.solid->setWorldTransform(e.pose);
        // Static objects pair neither with each other nor with kinematic bodies, which RebuildBody
        // puts into the same group.
        dynamics_->addCollisionObject(e.solid.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        e.role = ColliderRole::StaticSolid;
    }
}

void PhysicsWorld::RebuildShape(ColliderEntry& e, const Vector3& scale) {
    DetachSolid(e);  // the compound or static object still points at the old shape
    std::unique_ptr<btCollisionShape> shape = e.collider->CreateShape(scale);
    if (e.query) {
        // Taken out before the shape changes and added again below, which gives the object a new
        // proxy with the new shape's box.
        query_->removeCollisionObject(e.query.get());
    } else {
        e.query = std::make_unique<btCollisionObject>();
        e.query->setUserPointer(&e);
    }
    e.query->setCollisionShape(shape.get());
    e.query->setWorldTransform(e.pose);
    // Frees the old shape, which is why the query object and the solid side had to let go of it
    // first.
    e.shape = std::move(shape);
    // Query objects never pair in the broadphase; probes walk the tree themselves.
    query_->addCollisionObject(e.query.get(), btBroadphaseProxy::DefaultFilter, 0);
    e.scale = scale;
    e.shapeDirty = false;
    // DetachSolid left the collider query-only, so RefreshCollider has to attach it again with the
    // new shape.
    e.roleDirty = true;
}

// Brings one collider up to date in a fixed order: pose, then shape, then role, then its place in
// the broadphases. Each stage uses the result of the one before.
void PhysicsWorld::RefreshCollider(ColliderEntry& e) {
    const Collider& c = *e.collider;
    const Matrix4 m = c.transform()->localToWorldMatrix();
    const bool moved = !e.placed || m != e.world;
    // The common case: a collider that has not moved and has no flag set costs one matrix
    // comparison.
    if (!moved && !e.shapeDirty && !e.roleDirty) return;
    Vector3 scale;
    e.pose = ShapePose(c, m, &scale);
    if (e.shapeDirty || !e.shape || ScaleChanged(scale, e.scale)) RebuildShape(e, scale);
    // Read after RebuildShape, which may have just set the flag.
    const bool roleChanged = e.roleDirty;
    if (roleChanged) {
        DetachSolid(e);
        e.isTrigger = c.isTrigger();
        e.body = FindBody(c);
        AttachSolid(e);
        e.roleDirty = false;
    }
    if (moved || roleChanged) {
        e.query->setWorldTransform(e.pose);
        query_->updateSingleAabb(e.query.get());
        if (e.solid) {
            e.solid->setWorldTransform(e.pose);
            dynamics_->updateSingleAabb(e.solid.get());
        }
        e.world = m;
        e.placed = true;
    }
    if (e.role == ColliderRole::CompoundChild) {
        // The collider's pose in body space: with the body at x = 5 and the collider at x = 7,
        // both unrotated, it is x = 2. It stays the same while the two move together.
        const btTransform relative = e.body->pose.inverseTimes(e.pose);
        if (roleChanged || !SameTransform(relative, e.childPose)) {
            e.childPose = relative;
            // A dirty body gets a new compound from childPose anyway, and its child indices may be
            // stale, so only an up-to-date compound is changed in place.
            if (!e.body->dirty) e.body->compound->updateChildTransform(e.childIndex, relative, true);
        }
    }
}

// Uses position and rotation instead of the matrix, so scale stays out of the body's pose.
void PhysicsWorld::ReadBodyPose(BodyEntry& b) {
    const Transform* t = b.rigidbody->transform();
    b.position = t->position();
    b.rotation = t->rotation();
    b.pose = ToBullet(b.position, b.rotation);
}

void PhysicsWorld::SyncColliders() {
    // Bodies first, because RefreshCollider works out child poses against the body poses read
    // here.
    for (auto& b : bodies_) ReadBodyPose(*b);
    for (auto& e : colliders_) RefreshCollider(*e);
}

void PhysicsWorld::SyncAll() {
    SyncColliders();
    for (auto& entry : bodies_) {
        BodyEntry& b = *entry;
        // Checked first: the Bullet body may not exist yet, and a rebuild places it at the new
        // pose anyway.
        if (b.dirty) {
            RebuildBody(b);
        } else if (b.kinematic) {
            // Only the world transform: Bullet derives the kinematic velocity from the move.
            b.body->setWorldTransform(b.pose);
        } else if (b.position != b.writtenPosition || b.rotation != b.writtenRotation) {
            // The Transform no longer holds what was last written, so code has moved the body. It
            // is teleported, with the interpolation pose set as well so that no trace of the old
            // place remains, and woken.
            b.body->setWorldTransform(b.pose);
            b.body->setInterpolationWorldTransform(b.pose);
            b.body->activate(true);
            b.writtenPosition = b.position;
            b.writtenRotation = b.rotation;
        }
    }
}

// Gathers the body's child colliders into a new compound, sets up the Bullet body for its mass and
// mode, and adds it to the dynamics world. Roles and child poses must be up to date, so SyncAll
// refreshes the colliders first. The body leaves the world meanwhile, because group and mask are
// given when it is added.
void PhysicsWorld::RebuildBody(BodyEntry& b) {
    const Rigidbody& rb = *b.rigidbody;
    if (b.inWorld) {
        dynamics_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // false turns off the compound's own box tree.
    auto compound = std::make_unique<btCompoundShape>(false);
    int count = 0;
    for (auto& e : colliders_) {
        if (e->body != &b || e->role != ColliderRole::CompoundChild) continue;
        compound->addChildShape(e->childPose, e->shape.get());
        // Indices follow the order of addChildShape (0, 1, 2), which updateChildTransform relies
        // on.
        e->childIndex = count++;
    }
    const bool kinematic = rb.isKinematic_;
    // Bullet takes mass 0 as a body that forces cannot move.
    const btScalar mass = kinematic ? 0.0f : rb.mass_;
    btCollisionShape* shape = count > 0 ? static_cast<btCollisionShape*>(compound.get()) : b.empty.get();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (count > 0) {
            // Child poses are not shifted, so the body's origin serves as its centre of mass.
            compound->calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(1, 1, 1) * (kInertiaWithoutShape * mass);
        }
    }
    if (!b.body) {
        // No motion state: SyncAll and PostStep carry the poses by hand.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(rb.gameObject());
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    b.body->setFriction(kFriction);
    b.body->setRestitution(0.0f);
    b.body->setDamping(0.0f, 0.0f);  // drag is ours, applied before each step
    b.body->setSleepingThresholds(0.1f, 0.1f);
    const int flags = b.body->getCollisionFlags();
    if (kinematic) {
        b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A body that was kinematic is in DISABLE_DEACTIVATION, which setActivationState would
        // refuse to leave; the forced call lets it sleep again.
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0.0f);
    }
    b.body->setWorldTransform(b.pose);
    b.body->setInterpolationWorldTransform(b.pose);
    // The world inertia depends on the rotation, so it follows the new pose.
    b.body->updateInertiaTensor();
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (count == 0) {
        group = mask = 0;  // nothing to collide with; it still moves
    } else if (kinematic) {
        group = btBroadphaseProxy::StaticFilter;
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    }
    dynamics_->addRigidBody(b.body.get(), group, mask);
    // addRigidBody has just put the world's gravity on it.
    b.body->setGravity(!kinematic && rb.useGravity_ ? ToBullet(gravity_) : btVector3(0, 0, 0));
    b.inWorld = true;
    // The old compound is freed here, after the Bullet body has been given its new shape.
    b.compound = std::move(compound);
    b.kinematic = kinematic;
    b.dirty = false;
    // Without this the next SyncAll would take the pose for a move made by code.
    b.writtenPosition = b.position;
    b.writtenRotation = b.rotation;
}

// Folds what code has asked for since the last step into the velocities: impulses and velocity
// changes in full, forces and accelerations times dt. With mass 2, an impulse of 4 and a force of
// 10 over 0.02 s, a resting body gets 4 / 2 + 10 / 2 * 0.02 = 2.1 before drag. The mass must not
// be zero.
void PhysicsWorld::PreStep(BodyEntry& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const float invMass = 1.0f / rb.mass_;
    Vector3 v = rb.velocity_ + rb.impulse_ * invMass + rb.velocityChange_ +
                (rb.force_ * invMass + rb.acceleration_) * dt;
    Vector3 w = rb.angularVelocity_ + rb.angularVelocityChange_ + rb.angularAcceleration_ * dt;
    const Vector3 angularMomentum = rb.angularImpulse_ + rb.torque_ * dt;
    if (angularMomentum != Vector3(0)) {
        // The world inertia changes as the body turns, so it is brought up to date before the
        // angular momentum is turned into spin.
        body.updateInertiaTensor();
        w += FromBullet(body.getInvInertiaTensorWorld() * ToBullet(angularMomentum));
    }
    // Drag takes a share of the speed: 5 at 0.02 s keeps 0.9 of it. The floor at 0 stops a drag
    // above 50 from reversing the motion.
    v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
    w *= std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
    w = ClampSpin(w, rb.maxAngularVelocity_);
    // Now part of the velocities; left in place they would act again in the next step.
    rb.ClearPendingForces();
    // In Bullet, setting a velocity does not wake a sleeping body, so this flag carries the
    // request.
    if (rb.wake_) {
        body.activate(true);
        rb.wake_ = false;
    }
    body.setLinearVelocity(ToBullet(v));
    body.setAngularVelocity(ToBullet(w));
    // Set at each step, so a change of gravity or of useGravity_ needs no rebuild. Bullet applies
    // it during the step, after the drag above.
    body.setGravity(rb.useGravity_ ? ToBullet(gravity_) : btVector3(0, 0, 0));
    // PostStep needs this, since a body that falls asleep during the step may still have moved.
    b.wasActive = body.isActive();
}

void PhysicsWorld::PostStep(BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    rb.velocity_ = FromBullet(body.getLinearVelocity());
    const Vector3 w = FromBullet(body.getAngularVelocity());
    const Vector3 capped = ClampSpin(w, rb.maxAngularVelocity_);
    // Contacts can spin the body past the cap during the step, so the cap is applied again, in
    // Bullet and in the component.
    if (capped != w) body.setAngularVelocity(ToBullet(capped));
    rb.angularVelocity_ = capped;
    if (!b.wasActive && !body.isActive()) return;  // asleep all along: nothing moved
    const btTransform& x = body.getWorldTransform();
    rb.transform()->SetPositionAndRotation(FromBullet(x.getOrigin()), FromBullet(x.getRotation()));
    // Read back from the Transform and not taken from Bullet: going through a parent can round the
    // values, and SyncAll compares exactly, so it would see a move that no code made.
    ReadBodyPose(b);
    b.writtenPosition = b.position;
    b.writtenRotation = b.rotation;
}

void PhysicsWorld::Step(float dt) {
    int dynamicBodies = 0;
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rigidbody;
        if (b->kinematic) {
            // Forces do not act on a kinematic body; kept, they would all act at once when it
            // became dynamic.
            rb.ClearPendingForces();
            continue;
        }
        PreStep(*b, dt);
        ++dynamicBodies;
    }
    if (dynamicBodies == 0) {
        // Nothing for kinematic bodies to push: keep their velocity estimate from going stale.
        for (auto& b : bodies_) b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
        return;
    }
    // With 0 sub-steps Bullet advances by dt in one go and keeps no leftover time of its own.
    dynamics_->stepSimulation(dt, 0, dt);
    for (auto& b : bodies_) {
        if (!b->kinematic) PostStep(*b);
    }
    for (auto& e : colliders_) {
        // The bodies have moved these colliders' Transforms, and the trigger search needs their
        // new place.
        if (e->body && !e->body->kinematic) RefreshCollider(*e);
    }
}

void PhysicsWorld::FindTriggerPairs(std::vector<TriggerPairKey>& out) {
    out.clear();
    TriggerScan scan(*this, out);
    for (auto& e : colliders_) {
        // Solid colliders run no scan, so a pair of two solids is not reported. A trigger without
        // a query object has not been refreshed yet.
        if (e->isTrigger && e->query) scan.Run(e.get(), *queryBroadphase_);
    }
    // unique removes only equal keys that stand side by side, hence the sort.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    // Done before the early returns, so a failed cast leaves an empty list and no old hits.
    if (all) all->clear();
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too. An infinite maxDistance passes
    // and is cut to 1e6 below.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
    const Vector3 dir = direction / length;
    const float distance = std::min(maxDistance, kMaxRayDistance);
    SyncColliders();
    const btVector3 from = ToBullet(origin);
    RayScan scan(from, ToBullet(dir), distance, layerMask, hitTriggers, all != nullptr);
    queryBroadphase_->rayTest(from, ToBullet(origin + dir * distance), scan);
    if (scan.hits.empty()) return false;
    auto toHit = [&](const RayScan::Hit& h) {
        RaycastHit hit;
        hit.collider = h.entry->collider;
        hit.distance = h.distance;
        // dir has unit length, so the length of the caller's direction has no effect: direction
        // (0, 0, 5) and a hit 3 away give origin + (0, 0, 3).
        hit.point = origin + dir * h.distance;
        hit.normal = glm::normalize(FromBullet(h.normal));
        return hit;
    };
    if (!all) {
        *nearest = toHit(scan.hits.front());
        return true;
    }
    std::sort(scan.hits.begin(), scan.hits.end(), [](const RayScan::Hit& a, const RayScan::Hit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.entry->id < b.entry->id;
    });
    for (const auto& h : scan.hits) all->push_back(toHit(h));
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   bool hitTriggers) {
    std::vector<Collider*> result;
    // A zero, negative, infinite or NaN radius finds nothing.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return result;
    SyncColliders();
    btSphereShape sphere(radius);
    const btTransform pose(btQuaternion::getIdentity(), ToBullet(center));
    btVector3 min;
    btVector3 max;
    sphere.getAabb(pose, min, max);
    OverlapScan probe(sphere, pose, layerMask, hitTriggers);
    // The sphere's box only picks candidates; the scan tests the sphere itself, so a collider in a
    // corner of the box but outside the sphere is left out.
    queryBroadphase_->aabbTest(min, max, probe);
    std::sort(probe.found.begin(), probe.found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
    probe.found.erase(std::unique(probe.found.begin(), probe.found.end()), probe.found.end());
    for (const ColliderEntry* e : probe.found) result.push_back(e->collider);
    return result;
}

// A pair is held in both rows, so it reads the same in either order. Ignoring 3 and 5 clears bit 5
// of row 3 and bit 3 of row 5; one layer given twice changes the same bit twice.
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return;
    const uint32_t bit1 = 1u << layer1;
    const uint32_t bit2 = 1u << layer2;
    auto& row1 = layerMatrix_[static_cast<size_t>(layer1)];
    auto& row2 = layerMatrix_[static_cast<size_t>(layer2)];
    if (ignore) {
        row1 &= ~bit2;
        row2 &= ~bit1;
    } else {
        row1 |= bit2;
        row2 |= bit1;
    }
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
    // IgnoreLayerCollision stores nothing for such a layer, so it collides with everything.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return true;
    return (layerMatrix_[static_cast<size_t>(layer1)] >> layer2) & 1u;
}

}  // namespace eng
