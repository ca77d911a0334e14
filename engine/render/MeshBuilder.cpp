/*
 * Builds triangle meshes on the CPU: basic solids, flat sheets, a section swept along a path, and
 * existing meshes joined into one. The shape functions work out corner positions and outward
 * directions and hand them to Writer, which grows the mesh's arrays and winds the triangles to
 * match. Each shape then goes through Finish, so the caller gets it already applied.
 * AppendTransformed instead writes into a mesh the caller supplies and leaves Apply to them; Merge
 * runs it for every part and applies once at the end.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Holds the mesh by reference, so the mesh must outlive it. Add grows the four attribute arrays
// together, which keeps one index valid in all of them.
struct Writer {
    Mesh& m;
    Vector4 color;

    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(uv);
        m.colors.push_back(color);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Emits a triangle wound so that it faces along `facing`.
    void Tri(uint32_t a, uint32_t b, uint32_t c, const Vector3& facing) {
        // A negative dot means the triangle looks away from `facing`, and swapping two corners
        // turns it round. For (0,0,0), (1,0,0), (1,0,1) the cross is (0,-1,0); with facing +y the
        // dot is -1, so b and c change places. Callers may therefore give corners in either
        // direction, and `facing` needs no unit length.
        const Vector3 g = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::dot(g, facing) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& facing) {
        // The split runs along the a-c diagonal, so the corners must follow the edge of the quad
        // in order.
        Tri(a, b, c, facing);
        Tri(a, c, d, facing);
    }
    // A flat quad from four corners in order around its edge.
    void FlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
        // Four new vertices, shared with no neighbour, keep the edges hard: a shared vertex could
        // hold only one normal.
        const uint32_t i0 = Add(a, n, {0, 0}), i1 = Add(b, n, {1, 0}), i2 = Add(c, n, {1, 1}),
                       i3 = Add(d, n, {0, 1});
        QuadIdx(i0, i1, i2, i3, n);
    }
    void FlatTri(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
        // The normal comes from the triangle itself; `outward` only settles its sign, or replaces
        // it when the corners enclose no area and the division would fail.
        Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : outward;
        if (glm::dot(n, outward) < 0) n = -n;
        const uint32_t i0 = Add(a, n, {0, 0}), i1 = Add(b, n, {1, 0}), i2 = Add(c, n, {0.5f, 1});
        Tri(i0, i1, i2, n);
    }
};

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    // Apply computes the bounds and bumps the version, so it has to follow the last vertex and
    // index.
    m->Apply();
    return m;
}

Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback) {
    const float len = glm::length(v);
    return len > 1e-8f ? v / len : fallback;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, const Vector4& color) {
    auto mesh = std::make_shared<Mesh>("Box");
    Writer w{*mesh, color};
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float s : {1.0f, -1.0f}) {
            const Vector3 n = axes[a] * s;
            // The other two axes in cyclic order span the face. For size (2, 4, 6) and the +x
            // face, c is (1,0,0), du (0,2,0) and dv (0,0,3), giving corners from (1,-2,-3) to
            // (1,2,3). The -x face uses the same du and dv; Tri corrects its winding.
            const Vector3 u = axes[(a + 1) % 3];
            const Vector3 v = axes[(a + 2) % 3];
            const Vector3 c = n * h;
            const Vector3 du = u * h, dv = v * h;
            w.FlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, const Vector4& color) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>("Cylinder");
    Writer w{*mesh, color};
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    auto ring = [&](int i, float y) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3(radius * std::cos(a), y, radius * std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        // The angle halfway between two ring points is the direction the flat wall panel faces.
        const float mid = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const Vector3 n(std::cos(mid), 0, std::sin(mid));
        w.FlatQuad(ring(i, y0), ring(i + 1, y0), ring(i + 1, y1), ring(i, y1), n);
    }
    for (float s : {1.0f, -1.0f}) {
        const float y = s > 0 ? y1 : y0;
        const Vector3 n(0, s, 0);
        const uint32_t centre = w.Add({0, y, 0}, n, {0.5f, 0.5f});
        // The caps need their own ring vertices because their normals point along y, not outward
        // like the wall's.
        const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
        for (int i = 0; i < segments; ++i) {
            const Vector3 p = ring(i, y);
            // Maps the disc into the unit square: the point at +x gets (1, 0.5). The lower limit
            // on the divisor keeps a zero radius from dividing by zero.
            w.Add(p, n,
                  Vector2(0.5f + 0.5f * p.x / std::max(radius, 1e-6f),
                          0.5f + 0.5f * p.z / std::max(radius, 1e-6f)));
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(i);
            // The modulo closes the fan: with 8 segments the last triangle joins point 7 to point
            // 0.
            const uint32_t b = first + static_cast<uint32_t>((i + 1) % segments);
            w.Tri(centre, a, b, n);
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, const Vector4& color) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>("Cone");
    Writer w{*mesh, color};
    const float y0 = -height * 0.5f;
    const Vector3 apex(0, height * 0.5f, 0);
    auto ring = [&](int i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3(radius * std::cos(a), y0, radius * std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        const float mid = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        // The horizontal direction only tells FlatTri which side is outside; the slope of the
        // normal comes from the corners. The apex is added anew for each face so that each keeps
        // its own normal.
        w.FlatTri(ring(i), ring(i + 1), apex, Vector3(std::cos(mid), 0, std::sin(mid)));
    }
    const Vector3 down(0, -1, 0);
    const uint32_t centre = w.Add({0, y0, 0}, down, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
    for (int i = 0; i < segments; ++i) {
        const Vector3 p = ring(i);
        w.Add(p, down,
              Vector2(0.5f + 0.5f * p.x / std::max(radius, 1e-6f),
                      0.5f + 0.5f * p.z / std::max(radius, 1e-6f)));
    }
    for (int i = 0; i < segments; ++i) {
        w.Tri(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % segments),
              down);
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisionsX, int subdivisionsZ,
                                         const Vector4& color) {
    // At least one cell each way, since the counts are divisors below.
    subdivisionsX = std::max(subdivisionsX, 1);
    subdivisionsZ = std::max(subdivisionsZ, 1);
    auto mesh = std::make_shared<Mesh>("Plane");
    Writer w{*mesh, color};
    const Vector3 n(0, 1, 0);
    for (int z = 0; z <= subdivisionsZ; ++z) {
        for (int x = 0; x <= subdivisionsX; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(subdivisionsX);
            const float v = static_cast<float>(z) / static_cast<float>(subdivisionsZ);
            w.Add(Vector3((u - 0.5f) * width, 0, (v - 0.5f) * depth), n, Vector2(u, v));
        }
    }
    const uint32_t row = static_cast<uint32_t>(subdivisionsX + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(subdivisionsZ); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(subdivisionsX); ++x) {
            // Vertices lie row by row and neighbouring cells share them. With 2 by 1 cells a row
            // has 3 vertices, so the cell at x = 1 uses 1, 2, 5 and 4.
            const uint32_t a = z * row + x;
            w.QuadIdx(a, a + 1, a + row + 1, a + row, n);
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height, const Vector4& color) {
    auto mesh = std::make_shared<Mesh>("Quad");
    Writer w{*mesh, color};
    // Faces -z, so a camera looking along +z sees the image upright, with u growing to the right.
    const Vector3 n(0, 0, -1);
    const float hx = width * 0.5f, hy = height * 0.5f;
    const uint32_t a = w.Add({-hx, -hy, 0}, n, {0, 0});
    const uint32_t b = w.Add({hx, -hy, 0}, n, {1, 0});
    const uint32_t c = w.Add({hx, hy, 0}, n, {1, 1});
    const uint32_t d = w.Add({-hx, hy, 0}, n, {0, 1});
    w.QuadIdx(a, b, c, d, n);
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, const Vector4& color) {
    segments = std::max(segments, 3);
    // Two rings are the least that give each pole its own band of triangles.
    rings = std::max(rings, 2);
    auto mesh = std::make_shared<Mesh>("Sphere");
    Writer w{*mesh, color};
    auto point = [&](int ring, int seg) {
        const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        return radius *
               Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // Ring 0 is the pole at +y, where a and b coincide, so one triangle is enough; in the
            // last band c and d meet at the other pole.
            if (r == 0) {
                w.FlatTri(a, c, d, a + c + d);
            } else if (r == rings - 1) {
                w.FlatTri(a, b, c, a + b + c);
            } else {
                // The sphere is centred on the origin, so the sum of the corners points outward.
                // The normal adds the cross products at two opposite corners.
                const Vector3 outward = a + b + c + d;
                Vector3 n = SafeNormalize(glm::cross(b - a, d - a) + glm::cross(d - c, b - c), outward);
                if (glm::dot(n, outward) < 0) n = -n;
                w.FlatQuad(a, b, c, d, n);
            }
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MeshBuilder::ExtrudePath(const std::vector<Vector2>& section,
                                               const std::vector<Vector3>& pathIn,
                                               const ExtrudeOptions& options) {
    auto mesh = std::make_shared<Mesh>("Extrusion");
    std::vector<Vector3> path;
    for (const Vector3& p : pathIn) {
        // Dropping points that repeat the last kept one ensures that no segment has zero length
        // when its direction is normalised.
        if (path.empty() || glm::length(p - path.back()) > 1e-5f) path.push_back(p);
    }
    const size_t sectionCount = section.size();
    // Too little input gives an empty mesh, not null.
    if (path.size() < 2 || sectionCount < 2) return Finish(mesh);
    const bool closed = options.closedSection && sectionCount >= 3;
    const size_t edgeCount = closed ? sectionCount : sectionCount - 1;
    const Vector3 up = SafeNormalize(options.up, kUp);

    // Frame at every path point: tangent, side (the section's x) and lift (its y).
    const size_t pointCount = path.size();
    std::vector<Vector3> segDir(pointCount - 1);
    for (size_t i = 0; i + 1 < pointCount; ++i) segDir[i] = glm::normalize(path[i + 1] - path[i]);
    std::vector<Vector3> side(pointCount), lift(pointCount);
    std::vector<float> sideScale(pointCount, 1.0f), along(pointCount, 0.0f);
    Vector3 lastSide = kRight;
    for (size_t i = 0; i < pointCount; ++i) {
        // The end points have one neighbouring segment, which serves as both directions. At an
        // exact reversal the sum is zero and the tangent falls back to `after`.
        const Vector3 before = i > 0 ? segDir[i - 1] : segDir[0];
        const Vector3 after = i + 1 < pointCount ? segDir[i] : segDir[pointCount - 2];
        const Vector3 tangent = SafeNormalize(before + after, after);
        // With up +y and tangent +z, side is +x and lift +y. Where the path runs along `up` the
        // cross product vanishes, and the previous point's side is kept so the section does not
        // spin.
        side[i] = SafeNormalize(glm::cross(up, tangent), lastSide);
        lastSide = side[i];
        lift[i] = glm::normalize(glm::cross(tangent, side[i]));
        // Mitre: the section widens by 1/cos of half the turn so straight runs keep their width.
        const float c = glm::dot(tangent, after);
        // A 90 degree turn has c = cos 45 = 0.707 and widens by 1.41. The limit of 0.25 stops
        // sharp turns at 4 times the width.
        sideScale[i] = 1.0f / std::max(c, 0.25f);
        if (i > 0) along[i] = along[i - 1] + glm::length(path[i] - path[i - 1]);
    }

    Vector2 centroid(0);
    for (const Vector2& p : section) centroid += p;
    centroid /= static_cast<float>(sectionCount);

    Writer w{*mesh, options.color};
    for (size_t e = 0; e < edgeCount; ++e) {
        const Vector2 a = section[e];
        const Vector2 b = section[(e + 1) % sectionCount];
        const Vector2 edge = b - a;
        // This is the edge turned a quarter to the left. A closed section flips it away from the
        // centroid, so either point order works for a convex outline. An open one keeps it, so the
        // order picks the side: from (-1,0) to (1,0) the surface faces along lift.
        Vector2 n2(-edge.y, edge.x);
        if (closed && glm::dot(n2, (a + b) * 0.5f - centroid) < 0) n2 = -n2;
        const float n2len = glm::length(n2);
        if (n2len < 1e-8f) continue;
        n2 /= n2len;
        // Every section edge gets its own strip of two vertices per path point, so the section's
        // corners stay hard while shading runs smoothly along the path. Taking the base here keeps
        // indices right after a skipped edge.
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (size_t i = 0; i < pointCount; ++i) {
            const Vector3 n = glm::normalize(side[i] * n2.x + lift[i] * n2.y);
            const float v = along[i] * options.vPerUnit;
            w.Add(path[i] + side[i] * (a.x * sideScale[i]) + lift[i] * a.y, n, Vector2(0, v));
            w.Add(path[i] + side[i] * (b.x * sideScale[i]) + lift[i] * b.y, n, Vector2(1, v));
        }
        for (size_t i = 0; i + 1 < pointCount; ++i) {
            const uint32_t a0 = base + static_cast<uint32_t>(2 * i), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
            const Vector3 facing = mesh->normals[a0] + mesh->normals[a1];
            w.QuadIdx(a0, b0, b1, a1, facing);
        }
    }
    if (options.capEnds && closed) {
        for (int end = 0; end < 2; ++end) {
            const size_t i = end == 0 ? 0 : pointCount - 1;
            // Side cross lift gives the path's tangent back; the start cap faces against it, the
            // end cap along it.
            const Vector3 tangent = glm::normalize(glm::cross(side[i], lift[i]));
            const Vector3 n = end == 0 ? -tangent : tangent;
            const uint32_t centre = w.Add(
                path[i] + side[i] * (centroid.x * sideScale[i]) + lift[i] * centroid.y, n, {0.5f, 0.5f});
            const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
            for (const Vector2& p : section)
                w.Add(path[i] + side[i] * (p.x * sideScale[i]) + lift[i] * p.y, n, {0, 0});
            // A fan around the centroid, so the outline must be visible from there in full.
            for (size_t k = 0; k < sectionCount; ++k) {
                w.Tri(centre, first + static_cast<uint32_t>(k),
                      first + static_cast<uint32_t>((k + 1) % sectionCount), n);
            }
        }
    }
    return Finish(mesh);
}

void MeshBuilder::AppendTransformed(Mesh& into, const MergePart& part) {
    if (!part.mesh) return;
    const Mesh& src = *part.mesh;
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // halves a normal's x before it is normalised again.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    // A mirroring transform reverses the winding, so its triangles are written with two corners
    // swapped below.
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0;
    // An attribute array counts only when it has one entry per vertex; otherwise defaults are
    // used, which keeps the target's arrays equally long.
    const bool hasNormals = src.normals.size() == src.vertices.size();
    const bool hasUv = src.uv.size() == src.vertices.size();
    const bool hasColors = src.colors.size() == src.vertices.size();

    SubMesh range{0, static_cast<uint32_t>(src.indices.size())};
    if (part.subMesh >= 0) range = src.GetSubMesh(part.subMesh);
    const bool whole = range.indexStart == 0 && range.indexCount == src.indices.size();

    std::vector<uint32_t> remap;
    const uint32_t base = static_cast<uint32_t>(into.vertices.size());
    auto addVertex = [&](uint32_t i) {
        into.vertices.push_back(Vector3(part.transform * Vector4(src.vertices[i], 1.0f)));
        into.normals.push_back(hasNormals ? SafeNormalize(normalMatrix * src.normals[i], kUp) : kUp);
        into.uv.push_back(hasUv ? src.uv[i] : Vector2(0));
        into.colors.push_back(part.color * (hasColors ? src.colors[i] : Vector4(1)));
    };
    if (whole) {
        for (uint32_t i = 0; i < src.vertices.size(); ++i) addVertex(i);
    } else {
        // For a partial range, vertices are copied on first use and UINT32_MAX marks those not
        // copied yet. With 100 vertices already in `into`, indices 7, 9, 7 become 100, 101, 100.
        remap.assign(src.vertices.size(), UINT32_MAX);
    }
    auto mapIndex = [&](uint32_t i) -> uint32_t {
        if (whole) return base + i;
        if (remap[i] == UINT32_MAX) {
            remap[i] = static_cast<uint32_t>(into.vertices.size());
            addVertex(i);
        }
        return remap[i];
    };
    const uint32_t endIndex =
        std::min<uint32_t>(range.indexStart + range.indexCount, static_cast<uint32_t>(src.indices.size()));
    // Leftover indices that make no full triangle are ignored: of 8 indices, 0 to 5 are used.
    for (uint32_t t = range.indexStart; t + 2 < endIndex; t += 3) {
        const uint32_t a = mapIndex(src.indices[t]);
        const uint32_t b = mapIndex(src.indices[t + 1]);
        const uint32_t c = mapIndex(src.indices[t + 2]);
        if (mirrored) {
            into.indices.insert(into.indices.end(), {a, c, b});
        } else {
            into.indices.insert(into.indices.end(), {a, b, c});
        }
    }
}

std::shared_ptr<Mesh> MeshBuilder::Merge(const std::vector<MergePart>& parts, std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // The totals count whole meshes, so they are an upper bound when a part uses only one submesh.
    size_t vertexTotal = 0, indexTotal = 0;
    for (const MergePart& p : parts) {
        if (!p.mesh) continue;
        vertexTotal += p.mesh->vertices.size();
        indexTotal += p.mesh->indices.size();
    }
    mesh->vertices.reserve(vertexTotal);
    mesh->normals.reserve(vertexTotal);
    mesh->uv.reserve(vertexTotal);
    mesh->colors.reserve(vertexTotal);
    mesh->indices.reserve(indexTotal);
    for (const MergePart& p : parts) AppendTransformed(*mesh, p);
    mesh->Apply();
    return mesh;
}

}  // namespace eng
