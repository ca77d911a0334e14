/*
 * Checks and completes edited geometry. Apply validates the indices first, since the later steps
 * depend on them, then fills attributes, clamps sub-mesh ranges, measures the box and raises the
 * version that marks the change.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"

namespace eng {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(g_nextMeshId++) {}

void Mesh::Apply() {
    const size_t n = vertices.size();
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': index count is not a multiple of 3; the tail is dropped");
        indices.resize(indices.size() - indices.size() % 3);
    }
    for (uint32_t i : indices) {
        // One bad index clears every triangle and sub-mesh, while the vertices stay.
        if (i >= n) {
            Log::Error("Mesh '" + name + "': an index is out of range; the mesh is emptied");
            indices.clear();
            subMeshes.clear();
            break;
        }
    }
    // Only the count is compared. After moving vertices without adding any, call
    // RecalculateNormals to refresh the normals.
    if (normals.size() != n) RecalculateNormals();
    if (uv.size() != n) uv.assign(n, Vector2(0));
    if (colors.size() != n) colors.assign(n, Vector4(1));
    for (SubMesh& s : subMeshes) {
        // Start is clamped first so the subtraction below cannot wrap. With 90 indices, start 60
        // and count 60 become start 60 and count 30.
        if (s.indexStart > indices.size()) s.indexStart = static_cast<uint32_t>(indices.size());
        if (s.indexStart + s.indexCount > indices.size()) {
            s.indexCount = static_cast<uint32_t>(indices.size()) - s.indexStart;
        }
    }
    if (n == 0) {
        bounds_ = Bounds();
    } else {
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const Vector3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more
        // in a shared normal.
        const Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& nrm : normals) {
        const float len = glm::length(nrm);
        nrm = len > 1e-12f ? nrm / len : Vector3(0, 1, 0);
    }
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
    // An empty range, so a bad index selects no triangles.
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return SubMesh{};
    return subMeshes[static_cast<size_t>(index)];
}

}  // namespace eng
