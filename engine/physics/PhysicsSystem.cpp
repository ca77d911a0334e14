/*
 * Runs one engine's physics: a fixed step syncs Transforms into the world, advances it, finds the
 * trigger pairs and hands them to the contacts, whose callbacks go out afterwards. Queries go to
 * the world once the trigger setting has been resolved to yes or no. Colliders and bodies register
 * here, and a non-null entry_ is both their handle and the sign that they are registered.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerContacts.h"

namespace eng {

PhysicsSystem::PhysicsSystem(Engine& engine)
    : System(engine),
      world_(std::make_unique<PhysicsWorld>()),
      contacts_(std::make_unique<TriggerContacts>()) {}

PhysicsSystem::~PhysicsSystem() {
    // Trigger pair keys point at entries the world owns, so the contacts go first.
    contacts_.reset();
    world_.reset();
}

void PhysicsSystem::FixedStep() {
    // The order matters: the sync builds the Bullet bodies that Step uses, and pairs are searched
    // last so that they reflect where the bodies ended up.
    world_->SyncAll();
    world_->Step(static_cast<float>(Engine::kFixedDeltaTime));
    world_->FindTriggerPairs(found_);
    contacts_->Update(found_);
}

// Callbacks wait until here, so they do not run while the step is walking the world's lists.
void PhysicsSystem::AfterFixedStep() { contacts_->Deliver(); }

bool PhysicsSystem::HitsTriggers(QueryTriggerInteraction triggers) const {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return queriesHitTriggers_;
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                            float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The world fills either the nearest hit or the list; the null argument picks the mode.
    return world_->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), &hit, nullptr);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    world_->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), nullptr, &hits);
    return hits;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    return world_->OverlapSphere(center, radius, layerMask, HitsTriggers(triggers));
}

// Reads body poses too, but moving or rebuilding the Bullet bodies waits for the next FixedStep.
void PhysicsSystem::SyncTransforms() { world_->SyncColliders(); }

Vector3 PhysicsSystem::gravity() const { return world_->gravity(); }
void PhysicsSystem::SetGravity(const Vector3& gravity) { world_->SetGravity(gravity); }

void PhysicsSystem::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    world_->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return !world_->LayersCollide(layer1, layer2);
}

size_t PhysicsSystem::ColliderCount() const { return world_->ColliderCount(); }
size_t PhysicsSystem::BodyCount() const { return world_->BodyCount(); }
size_t PhysicsSystem::TriggerPairCount() const { return contacts_->PairCount(); }

void PhysicsSystem::AddCollider(Collider& collider) {
    // A second call does nothing, so a collider cannot end up with two entries.
    if (!collider.entry_) collider.entry_ = world_->AddCollider(collider);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
    if (!collider.entry_) return;
    // The contacts need the entry while it still exists; the next call frees it.
    contacts_->ColliderRemoved(*collider.entry_);
    world_->RemoveCollider(collider.entry_);
    collider.entry_ = nullptr;
}

void PhysicsSystem::OnColliderDestroyed(Collider& collider) {
    RemoveCollider(collider);
    // Told even if the collider was disabled earlier and RemoveCollider had nothing left to do.
    contacts_->ColliderDestroyed(collider);
}

void PhysicsSystem::AddBody(Rigidbody& body) {
    if (!body.entry_) body.entry_ = world_->AddBody(body);
}

void PhysicsSystem::RemoveBody(Rigidbody& body) {
    if (!body.entry_) return;
    // This frees the entry, so the pointer must be cleared right after.
    world_->RemoveBody(body.entry_);
    body.entry_ = nullptr;
}

}  // namespace eng
