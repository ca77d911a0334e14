/*
 * Builds, grows, tests and transforms an axis-aligned box stored as a centre and half sizes.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace eng {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
    // Corners (0, 0, 0) and (4, 2, 2) give centre (2, 1, 1) and extents (2, 1, 1).
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes that only touch count as intersecting; a gap on one axis is enough to separate them.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& o) { SetMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Centre moves with the matrix; the half size grows by |M| (Arvo's method).
    Bounds out;
    out.center = Vector3(m * Vector4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        // glm indexes column first. Absolute values stop opposite signs from cancelling: a quarter
        // turn about z takes extents (2, 1, 1) to (1, 2, 1).
        for (int col = 0; col < 3; ++col) e += std::abs(m[col][row]) * extents[col];
        out.extents[row] = e;
    }
    return out;
}

}  // namespace eng
