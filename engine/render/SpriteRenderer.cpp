/*
 * Computes a sprite's quad in local space and uses it for both bounds and drawing. LocalCorners
 * gives the corners that bounds and AppendQuad transform to world space, so the two agree in
 * extent.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace eng {

std::array<Vector3, 4> SpriteRenderer::LocalCorners() const {
    if (!sprite) return {Vector3(0), Vector3(0), Vector3(0), Vector3(0)};
    const Vector2 size = sprite->WorldSize();
    // The pivot sits at the local origin: size (2, 1) with pivot (0.5, 0.5) spans -1..1 by
    // -0.5..0.5.
    const float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    const float x1 = x0 + size.x, y1 = y0 + size.y;
    return {Vector3(x0, y0, 0), Vector3(x1, y0, 0), Vector3(x1, y1, 0), Vector3(x0, y1, 0)};
}

Bounds SpriteRenderer::localBounds() const {
    const auto c = LocalCorners();
    return Bounds::FromMinMax(c[0], c[2]);
}

Bounds SpriteRenderer::bounds() const {
    const Transform* t = transform();
    if (!t) return Bounds();
    if (!sprite) return Bounds(t->position(), Vector3(0));
    const Matrix4 m = t->localToWorldMatrix();
    const auto c = LocalCorners();
    // Starts from the first corner, not an empty box at the origin, which would stretch the
    // result; all four are needed once the object is rotated.
    Bounds b(Vector3(m * Vector4(c[0], 1)), Vector3(0));
    for (int i = 1; i < 4; ++i) b.Encapsulate(Vector3(m * Vector4(c[static_cast<size_t>(i)], 1)));
    return b;
}

void SpriteRenderer::AppendQuad(std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) const {
    const Transform* t = transform();
    if (!sprite || !t) return;
    const Matrix4 m = t->localToWorldMatrix();
    const auto c = LocalCorners();
    Vector4 uv = sprite->UvRect();
    // Swapping UVs mirrors the image while corners and winding stay the same.
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    // With w = 0 the translation drops out and only the direction is transformed.
    const Vector3 normal = glm::normalize(Vector3(m * Vector4(0, 0, -1, 0)));
    const uint32_t packed = PackColor(color);
    // Indices are offset by the vertices already present, so quads can share one buffer.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) {
        vertices.push_back(
            DrawVertex{Vector3(m * Vector4(c[static_cast<size_t>(i)], 1)), normal, uvs[i], packed});
    }
    indices.insert(indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
}

}  // namespace eng
