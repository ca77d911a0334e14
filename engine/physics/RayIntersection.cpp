/*
 * Turns a world-space ray into a shape's own frame and solves there for the first point of entry,
 * with one solver per kind of shape. RayHitShape picks the solver, which fills a LocalHit only
 * when it succeeds. The distance needs no conversion because a pose only rotates and translates,
 * but the normal must be rotated back. The sphere and capsule solvers rely on a unit direction,
 * and a hit at t = 0 is rejected throughout.
 */
#include "engine/physics/RayIntersection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::detail {

namespace {

struct LocalHit {
    btScalar t = 0;
    btVector3 normal{0, 0, 0};
};

// Slab test in the box's frame.
bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar maxT, LocalHit* hit) {
    // The ray is inside the box from the latest slab entry to the earliest slab exit. With half
    // extents 1, origin (-3, 0, 0) and direction (1, 0, 0), x gives 2 and 4, so the hit is at t =
    // 2 with normal -x.
    btScalar tEnter = -BT_LARGE_FLOAT;
    btScalar tExit = BT_LARGE_FLOAT;
    int enterAxis = -1;
    btScalar enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab, the ray is between its planes for its whole length or not at all,
        // and dividing by d[i] would be meaningless.
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i];
        btScalar t1 = (half[i] - o[i]) / d[i];
        btScalar sign = -1;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // A tEnter of zero or less means the origin is in or on the box, or the box lies behind it.
    if (enterAxis < 0 || tEnter <= 0 || tEnter > maxT) return false;
    hit->t = tEnter;
    hit->normal = btVector3(0, 0, 0);
    hit->normal[enterAxis] = enterSign;
    return true;
}

bool RaySphere(const btVector3& center, btScalar radius, const btVector3& o, const btVector3& d,
               btScalar maxT, LocalHit* hit) {
    const btVector3 m = o - center;
    // With a unit direction the quadratic's leading coefficient is 1 and drops out. Aimed at a
    // centre 5 away with radius 2: c = 21, b = -5, disc = 4, t = 3.
    const btScalar c = m.length2() - radius * radius;
    if (c <= 0) return false;  // starts inside
    const btScalar b = m.dot(d);
    if (b >= 0) return false;  // points away
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    const btScalar t = -b - std::sqrt(disc);
    if (t <= 0 || t > maxT) return false;
    hit->t = t;
    hit->normal = (m + d * t) / radius;
    return true;
}

// A capsule along `axis` in its frame: a cylinder between y = -h and h plus two caps.
bool RayCapsule(int axis, btScalar radius, btScalar h, const btVector3& o, const btVector3& d, btScalar maxT,
                LocalHit* hit) {
    const btScalar along = std::clamp(o[axis], -h, h);
    btVector3 nearest(0, 0, 0);
    nearest[axis] = along;
    // Must cover the whole capsule up front: a ray starting mid-cylinder would otherwise report
    // the inner side of a cap sphere.
    if ((o - nearest).length2() <= radius * radius) return false;  // starts inside
    bool found = false;
    LocalHit best;
    best.t = maxT;
    btVector3 op = o;
    btVector3 dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    const btScalar a = dp.length2();
    // A ray along the axis can only enter through a cap, and a would be a zero divisor below.
    if (a > btScalar(1e-12)) {
        const btScalar b = op.dot(dp);
        const btScalar c = op.length2() - radius * radius;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar t = (-b - std::sqrt(disc)) / a;
            const btScalar y = o[axis] + d[axis] * t;
            // Beyond -h..h the endless cylinder is not part of the capsule, so those hits are left
            // to the caps.
            if (t > 0 && t <= best.t && y >= -h && y <= h) {
                best.t = t;
                best.normal = (op + dp * t) / radius;
                found = true;
            }
        }
    }
    for (btScalar end : {-h, h}) {
        btVector3 center(0, 0, 0);
        center[axis] = end;
        LocalHit cap;
        // Passing best.t as the limit lets a cap replace the current hit only if it is no farther
        // away.
        if (RaySphere(center, radius, o, d, best.t, &cap)) {
            best = cap;
            found = true;
        }
    }
    if (found) *hit = best;
    return found;
}

}  // namespace

bool RayHitShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                 const btVector3& direction, btScalar maxDistance, btScalar* distance, btVector3* normal) {
    const btVector3 o = pose.invXform(origin);
    const btVector3 d = pose.getBasis().transpose() * direction;
    LocalHit hit;
    bool found = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            found = RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d,
                           maxDistance, &hit);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            found = RaySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), o, d,
                              maxDistance, &hit);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            found = RayCapsule(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), o, d,
                               maxDistance, &hit);
            break;
        }
        default:
            break;
    }
    if (!found) return false;
    *distance = hit.t;
    *normal = pose.getBasis() * hit.normal;
    return true;
}

}  // namespace eng::detail
