#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace eng {

// A range of a mesh's indices drawn with one material.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

// Triangle geometry on the CPU. Front faces wind so that cross(b - a, c - a) points out
// of the face (clockwise seen from the front, as the game's left-handed world has it).
// Edit the arrays, then call Apply(); the GPU copy is refreshed when `version` changes.
class Mesh {
public:
    explicit Mesh(std::string name = {});

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty: computed by Apply()
    std::vector<Vector2> uv;       // empty: zeros; (0, 0) is the image's bottom left
    std::vector<Vector4> colors;   // empty: white; multiplied with the material colour
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one over every index

    // Fills missing attributes, drops out-of-range triangles (logged), recomputes the
    // bounds and bumps the version. Safe to call again after every edit.
    void Apply();
    // Normals from the triangles: shared vertices get smooth normals, unshared flat ones.
    void RecalculateNormals();

    const Bounds& bounds() const { return bounds_; }
    size_t vertexCount() const { return vertices.size(); }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

private:
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 0;
};

}  // namespace eng
