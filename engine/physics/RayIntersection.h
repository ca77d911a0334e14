#pragma once

// Exact ray tests against the physics module's shapes; for the physics sources only.
#include <btBulletCollisionCommon.h>

namespace eng::detail {

// The distance along a unit direction at which the ray enters the shape, within
// maxDistance, and the outward normal there. A ray that starts inside (or on) the shape
// does not hit it. Shapes other than boxes, spheres and capsules are never hit.
bool RayHitShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                 const btVector3& direction, btScalar maxDistance, btScalar* distance, btVector3* normal);

}  // namespace eng::detail
