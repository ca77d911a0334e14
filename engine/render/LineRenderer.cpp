/*
 * Keeps a list of points and turns it into a strip of quads facing the camera or the object's z
 * axis. WorldPositions supplies the points to both bounds and AppendStrip, so the two agree on the
 * space used. AppendStrip drops repeated points, measures the distance along the line, places two
 * vertices at each point and joins neighbours with two triangles. It adds to the caller's arrays
 * without clearing them.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng {

namespace {
Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback) {
    const float len = glm::length(v);
    return len > 1e-8f ? v / len : fallback;
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    const Vector3 fill = positions_.empty() ? Vector3(0) : positions_.back();
    positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0);
    return positions_[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    std::vector<Vector3> out = positions_;
    const Transform* t = transform();
    if (!useWorldSpace && t) {
        const Matrix4 m = t->localToWorldMatrix();
        for (Vector3& p : out) p = Vector3(m * Vector4(p, 1));
    }
    return out;
}

Bounds LineRenderer::bounds() const {
    const std::vector<Vector3> pts = WorldPositions();
    if (pts.empty()) return Bounds(transform() ? transform()->position() : Vector3(0), Vector3(0));
    // Starts at the first point because a default box would pull the world origin in.
    Bounds b(pts[0], Vector3(0));
    for (const Vector3& p : pts) b.Encapsulate(p);
    // Expand splits the amount between both sides: widths 1 and 3 grow the box by 3 on each axis,
    // 1.5 per side.
    b.Expand(std::max(std::abs(startWidth), std::abs(endWidth)) * std::abs(widthMultiplier));
    return b;
}

void LineRenderer::AppendStrip(const Vector3& cameraPosition, std::vector<DrawVertex>& vertices,
                               std::vector<uint32_t>& indices) const {
    std::vector<Vector3> pts;
    for (const Vector3& p : WorldPositions()) {
        // A repeated point would make a segment without a direction, so it is dropped before
        // tangents are taken.
        if (pts.empty() || glm::length(p - pts.back()) > 1e-6f) pts.push_back(p);
    }
    if (loop && pts.size() >= 3) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    const size_t n = pts.size();

    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
    const float total = std::max(along.back(), 1e-6f);

    const Transform* t = transform();
    const Vector3 flatNormal = t ? t->forward() : kForward;
    auto widthDir = [&](const Vector3& tangent, const Vector3& at) {
        const Vector3 facing =
            alignment == Alignment::View ? SafeNormalize(cameraPosition - at, -kForward) : flatNormal;
        // A line pointing straight at the camera gives a zero cross product; kRight then stands
        // in.
        return SafeNormalize(glm::cross(tangent, facing), kRight);
    };

    // Indices must start after the vertices that are already in the array.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < n; ++i) {
        const Vector3 before = i > 0 ? SafeNormalize(pts[i] - pts[i - 1], kForward) : Vector3(0);
        const Vector3 after = i + 1 < n ? SafeNormalize(pts[i + 1] - pts[i], kForward) : Vector3(0);
        // The average of the incoming and outgoing directions. One of them is zero at an open end;
        // when the line doubles back they cancel and the incoming one is used.
        Vector3 tangent = SafeNormalize(before + after, i > 0 ? before : after);
        const bool closedJoint = loop && (i == 0 || i == n - 1);
        // The first and last points coincide in a loop, so both take the tangent of the closing
        // corner and their edges meet.
        if (closedJoint)
            tangent = SafeNormalize((pts[1] - pts[0]) / glm::length(pts[1] - pts[0]) +
                                        (pts[n - 1] - pts[n - 2]) / glm::length(pts[n - 1] - pts[n - 2]),
                                    tangent);
        const Vector3 dir = widthDir(tangent, pts[i]);
        // Mitre: keep the strip's width constant across the segments that meet here.
        const Vector3 segment = i + 1 < n ? after : before;
        // A flat 90 degree corner has a dot of 0.71 and widens by 1.41. The floor of 0.3 limits
        // spikes at sharp corners to 3.33 times the width.
        const float mitre = 1.0f / std::max(glm::dot(dir, widthDir(segment, pts[i])), 0.3f);
        const float s = along[i] / total;
        const float width = (startWidth + (endWidth - startWidth) * s) * widthMultiplier * mitre;
        const uint32_t packed = PackColor(startColor + (endColor - startColor) * s);
        const Vector3 normal =
            alignment == Alignment::View ? SafeNormalize(cameraPosition - pts[i], kUp) : flatNormal;
        // Tiling is measured in start widths: with 0.5, a point 2 units along gets u = 4.
        const float tileWidth = std::max(std::abs(startWidth * widthMultiplier), 1e-4f);
        const float u = textureMode == TextureMode::Tile ? along[i] / tileWidth : s;
        vertices.push_back(DrawVertex{pts[i] - dir * (width * 0.5f), normal, Vector2(u, 0), packed});
        vertices.push_back(DrawVertex{pts[i] + dir * (width * 0.5f), normal, Vector2(u, 1), packed});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t a = base + 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

}  // namespace eng
