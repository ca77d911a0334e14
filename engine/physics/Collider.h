#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;

namespace eng {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderEntry;
}

// A world-space axis-aligned box given by its centre and half size.
struct ColliderBounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
};

// Base of every physics shape. An enabled collider on an active object takes part in
// ray casts and trigger contacts and follows its object's world pose (position,
// rotation, lossy scale) at every fixed step and before every query. A solid collider
// under a Rigidbody moves with that body; any other collider stays where its Transform
// puts it. A trigger never collides; it reports the colliders it overlaps.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The nearest active and enabled Rigidbody on this object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // The shape's world box; all zero while the collider takes no part.
    ColliderBounds bounds() const;
    // The object's tag and layer (a collider has none of its own).
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    int layer() const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    // Shapes call this when their size or centre changes; the next sync rebuilds them.
    void MarkShapeDirty();

private:
    friend class PhysicsSystem;
    friend class PhysicsWorld;
    friend class TriggerContacts;

    // The shape in world size (absScale: the object's absolute lossy scale), around the
    // local centre, which the world pose puts in place.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& absScale) const = 0;
    virtual Vector3 localCenter() const = 0;

    bool isTrigger_ = false;
    detail::ColliderEntry* entry_ = nullptr;  // set while the physics world holds it
};

}  // namespace eng
