#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// One ray cast hit in world space; `collider` is valid for the rest of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// Queries and settings of the current engine's physics world. Queries see every
// enabled collider on an active object at its Transform's current pose.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = -1;
    // Every layer but "Ignore Raycast" (2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    // The nearest hit along the ray within maxDistance on a layer of the mask. False
    // (hit untouched) when nothing is hit or the direction is zero.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Any ray type with `origin` and `direction` (such as a camera's ray).
    template <class RayLike>
    requires requires(const RayLike& r) {
        Vector3(r.origin);
        Vector3(r.direction);
    }
    static bool Raycast(const RayLike& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(Vector3(ray.origin), Vector3(ray.direction), hit, maxDistance, layerMask, triggers);
    }
    // Every hit along the ray, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    template <class RayLike>
    requires requires(const RayLike& r) {
        Vector3(r.origin);
        Vector3(r.direction);
    }
    static std::vector<RaycastHit> RaycastAll(
        const RayLike& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return RaycastAll(Vector3(ray.origin), Vector3(ray.direction), maxDistance, layerMask, triggers);
    }
    // The colliders that overlap the sphere, by instance id.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // (0, -9.81, 0) unless changed.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // Whether queries see triggers by default; true unless changed.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Colliders on the two layers neither collide nor report trigger contacts.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Brings the world up to date with every Transform now (queries do it themselves).
    static void SyncTransforms();
};

}  // namespace eng
