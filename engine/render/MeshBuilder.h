#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace eng {

// Procedural low-poly meshes. Faces get their own vertices and face normals, so every
// facet shades flat. All are centred on the origin unless said otherwise.
class MeshBuilder {
public:
    // 24 vertices, 12 triangles.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1), const Vector4& color = Vector4(1));
    // Upright along y, from -height/2 to height/2; `segments` (at least 3) flat sides.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 12,
                                          const Vector4& color = Vector4(1));
    // Upright along y, base at -height/2, apex at height/2; `segments` (at least 3) flat sides.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 12,
                                      const Vector4& color = Vector4(1));
    // Lies in x-z facing +y, (subdivisionsX + 1) x (subdivisionsZ + 1) vertices.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisionsX = 1, int subdivisionsZ = 1,
                                       const Vector4& color = Vector4(1));
    // Stands in x-y facing -z (towards a camera that looks along +z); uv (0, 0) bottom left.
    static std::shared_ptr<Mesh> Quad(float width, float height, const Vector4& color = Vector4(1));
    // Faceted: `segments` around (at least 3), `rings` from pole to pole (at least 2).
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 12, int rings = 8,
                                        const Vector4& color = Vector4(1));

    struct ExtrudeOptions {
        bool closedSection = true;  // the last section point joins the first
        bool capEnds = false;       // closed convex sections only
        Vector3 up{0, 1, 0};        // the section's y axis follows this as near as it can
        float vPerUnit = 1.0f;      // texture v per unit of path length
        Vector4 color{1, 1, 1, 1};
    };
    // Sweeps a 2D cross-section (x along the path's right side, y up) along a 3D polyline.
    // Joints are mitred so the section keeps its width around bends. A closed section's
    // faces point outwards; an open one faces to the left of its point order (a strip from
    // -x to +x faces up). Fewer than two distinct path points or section points give an
    // empty mesh.
    static std::shared_ptr<Mesh> ExtrudePath(const std::vector<Vector2>& section,
                                             const std::vector<Vector3>& path, const ExtrudeOptions& options);
    static std::shared_ptr<Mesh> ExtrudePath(const std::vector<Vector2>& section,
                                             const std::vector<Vector3>& path) {
        return ExtrudePath(section, path, ExtrudeOptions{});
    }

    struct MergePart {
        const Mesh* mesh = nullptr;
        Matrix4 transform{1.0f};
        Vector4 color{1, 1, 1, 1};  // multiplies the part's vertex colours
        int subMesh = -1;           // -1: every triangle of the part
    };
    // One mesh (a single sub-mesh) holding every part in the parts' space; mirrored parts
    // keep their faces outward. Null meshes are skipped.
    static std::shared_ptr<Mesh> Merge(const std::vector<MergePart>& parts, std::string name = "Merged");
    // The same, appending into an existing mesh's arrays (no Apply).
    static void AppendTransformed(Mesh& into, const MergePart& part);
};

}  // namespace eng
