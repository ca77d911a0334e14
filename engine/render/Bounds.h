#pragma once

#include "engine/core/Math.h"

namespace eng {

// An axis-aligned box in world (or local) space, given by its centre and half size.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Both inclusive: a point on a face is inside, boxes that touch intersect.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    // The box around this box after the transform (eight corners).
    Bounds Transformed(const Matrix4& m) const;
    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace eng
