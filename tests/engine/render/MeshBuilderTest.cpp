#include <gtest/gtest.h>

#include <functional>

#include "engine/render/MeshBuilder.h"

namespace {

using eng::Mesh;
using eng::MeshBuilder;
using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

// Every triangle must face the way its vertex normals say (front faces for culling),
// and a closed solid's faces must point away from its centre.
void ExpectOutwardFaces(const Mesh& m, bool closedAroundOrigin) {
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                      c = m.vertices[m.indices[t + 2]];
        const Vector3 g = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(g), 1e-9f) << "degenerate triangle " << t / 3;
        EXPECT_GT(glm::dot(g, m.normals[m.indices[t]]), 0)
            << "triangle " << t / 3 << " winds against its normal";
        if (closedAroundOrigin) {
            EXPECT_GT(glm::dot(g, (a + b + c) / 3.0f), 0) << "triangle " << t / 3 << " faces inwards";
        }
    }
}

struct BuilderCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    size_t vertices;
    size_t triangles;
    Vector3 min, max;
    bool closed;
};

class MeshBuilderCaseTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilderCaseTest, CountsBoundsAndWinding) {
    const BuilderCase& c = GetParam();
    auto mesh = c.build();
    EXPECT_EQ(mesh->vertexCount(), c.vertices);
    EXPECT_EQ(mesh->indices.size() / 3, c.triangles);
    EXPECT_NEAR(glm::length(mesh->bounds().min() - c.min), 0, 1e-4);
    EXPECT_NEAR(glm::length(mesh->bounds().max() - c.max), 0, 1e-4);
    EXPECT_EQ(mesh->normals.size(), mesh->vertexCount());
    EXPECT_EQ(mesh->colors.size(), mesh->vertexCount());
    ExpectOutwardFaces(*mesh, c.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, MeshBuilderCaseTest,
    ::testing::Values(
        BuilderCase{
            "Box", [] { return MeshBuilder::Box(Vector3(2, 4, 6)); }, 24, 12, {-1, -2, -3}, {1, 2, 3}, true},
        // 8 sides of 4 vertices plus two caps of 8 + 1.
        BuilderCase{"Cylinder",
                    [] { return MeshBuilder::Cylinder(1, 2, 8); },
                    8 * 4 + 2 * 9,
                    8 * 2 + 2 * 8,
                    {-1, -1, -1},
                    {1, 1, 1},
                    true},
        // 8 flat sides of 3 vertices plus a base cap of 8 + 1.
        BuilderCase{"Cone",
                    [] { return MeshBuilder::Cone(1, 2, 8); },
                    8 * 3 + 9,
                    8 + 8,
                    {-1, -1, -1},
                    {1, 1, 1},
                    true},
        BuilderCase{"Plane",
                    [] { return MeshBuilder::Plane(10, 4, 2, 3); },
                    3 * 4,
                    2 * 3 * 2,
                    {-5, 0, -2},
                    {5, 0, 2},
                    false},
        BuilderCase{
            "Quad", [] { return MeshBuilder::Quad(2, 1); }, 4, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}, false},
        // Two polar fans of 3-vertex triangles, the rest 4-vertex quads.
        BuilderCase{"Sphere",
                    [] { return MeshBuilder::Sphere(1, 8, 4); },
                    2 * 8 * 3 + 2 * 8 * 4,
                    2 * 8 + 2 * 8 * 2,
                    {-1, -1, -1},
                    {1, 1, 1},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilderTest, ExtrudedRailKeepsItsWidthThroughABend) {
    // A 0.2 x 0.1 bar swept along an L: two straight runs, one right-angle corner.
    const std::vector<Vector2> section = {{-0.1f, 0}, {0.1f, 0}, {0.1f, 0.1f}, {-0.1f, 0.1f}};
    const std::vector<Vector3> path = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}};
    MeshBuilder::ExtrudeOptions options;
    options.capEnds = true;
    auto mesh = MeshBuilder::ExtrudePath(section, path, options);
    // Four faces x three path points x two vertices, plus two caps of 4 + 1.
    EXPECT_EQ(mesh->vertexCount(), 4u * 3 * 2 + 2 * 5);
    EXPECT_EQ(mesh->indices.size() / 3, 4u * 2 * 2 + 2 * 4);
    EXPECT_NEAR(mesh->bounds().min().y, 0, 1e-5);
    EXPECT_NEAR(mesh->bounds().max().y, 0.1f, 1e-5);
    // Along the first run (north) the bar spans x in [-0.1, 0.1]; along the second (east), z in [4.9, 5.1].
    EXPECT_NEAR(mesh->bounds().min().x, -0.1f, 1e-4);
    EXPECT_NEAR(mesh->bounds().max().z, 5.1f, 1e-4);
    // Right of a northbound path is east (+x), as the left-handed world has it.
    EXPECT_NEAR(mesh->vertices[0].x, -0.1f, 1e-5);
    // The side faces come first: 4 faces x 3 points x 2 vertices.
    for (size_t i = 0; i < 24; ++i) {
        const Vector3 v = mesh->vertices[i];
        if (i % 6 < 2) {
            EXPECT_NEAR(std::abs(v.x), 0.1f, 1e-4) << i;  // start, on the northbound run
        } else if (i % 6 >= 4) {
            EXPECT_NEAR(std::abs(v.z - 5), 0.1f, 1e-4) << i;  // end, on the eastbound run
        }
    }
    // The mitred corner: inner edge at (0.1, 4.9), outer at (-0.1, 5.1).
    EXPECT_NEAR(glm::length(mesh->vertices[2] - Vector3(-0.1f, 0, 5.1f)), 0, 1e-4);
    EXPECT_NEAR(glm::length(mesh->vertices[3] - Vector3(0.1f, 0, 4.9f)), 0, 1e-4);
    ExpectOutwardFaces(*mesh, false);
    // Too few points is an empty mesh, not a crash.
    EXPECT_EQ(MeshBuilder::ExtrudePath(section, {{0, 0, 0}, {0, 0, 0}})->vertexCount(), 0u);
    EXPECT_EQ(MeshBuilder::ExtrudePath({{0, 0}}, path)->vertexCount(), 0u);
}

TEST(MeshBuilderTest, OpenSectionFacesLeftOfItsPointOrder) {
    auto strip = MeshBuilder::ExtrudePath({{-1, 0}, {1, 0}}, {{0, 0, 0}, {0, 0, 3}},
                                          {false, false, eng::kUp, 1, Vector4(1)});
    ASSERT_EQ(strip->vertexCount(), 4u);
    for (const Vector3& n : strip->normals) EXPECT_NEAR(n.y, 1, 1e-5);
    ExpectOutwardFaces(*strip, false);
}

TEST(MeshBuilderTest, MergeTransformsTintsAndKeepsMirroredPartsOutward) {
    auto box = MeshBuilder::Box(Vector3(1), Vector4(1, 1, 1, 1));
    eng::Matrix4 moved = glm::translate(eng::Matrix4(1.0f), Vector3(10, 0, 0));
    eng::Matrix4 mirrored =
        glm::scale(glm::translate(eng::Matrix4(1.0f), Vector3(-10, 0, 0)), Vector3(-1, 1, 1));
    auto merged = MeshBuilder::Merge({{box.get(), moved, Vector4(1, 0, 0, 1), -1},
                                      {nullptr, eng::Matrix4(1.0f), Vector4(1), -1},
                                      {box.get(), mirrored, Vector4(0, 1, 0, 1), -1}});
    EXPECT_EQ(merged->vertexCount(), 48u);
    EXPECT_EQ(merged->indices.size(), 72u);
    EXPECT_EQ(merged->subMeshCount(), 1);
    EXPECT_NEAR(merged->bounds().min().x, -10.5f, 1e-5);
    EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-5);
    EXPECT_EQ(merged->colors[0], Vector4(1, 0, 0, 1));
    EXPECT_EQ(merged->colors[24], Vector4(0, 1, 0, 1));
    for (size_t t = 0; t < merged->indices.size(); t += 3) {
        const Vector3 a = merged->vertices[merged->indices[t]], b = merged->vertices[merged->indices[t + 1]],
                      c = merged->vertices[merged->indices[t + 2]];
        const Vector3 centre(t < 36 ? 10.0f : -10.0f, 0, 0);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0) << t / 3;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), merged->normals[merged->indices[t]]), 0) << t / 3;
    }
}

TEST(MeshBuilderTest, MergeOfOneSubMeshTakesOnlyItsTriangles) {
    auto box = MeshBuilder::Box();
    box->subMeshes = {{0, 6}, {6, 30}};
    box->Apply();
    auto merged = MeshBuilder::Merge({{box.get(), eng::Matrix4(1.0f), Vector4(1), 0}});
    EXPECT_EQ(merged->indices.size(), 6u);
    EXPECT_EQ(merged->vertexCount(), 4u);
}

TEST(MeshTest, ApplyRejectsBadIndicesAndFillsAttributes) {
    Mesh m("bad");
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    m.indices = {0, 2, 1, 0};
    m.Apply();
    EXPECT_EQ(m.indices.size(), 3u);
    ASSERT_EQ(m.normals.size(), 3u);
    EXPECT_NEAR(m.normals[0].y, 1, 1e-6);  // cross((0,0,1), (1,0,0)) is up
    EXPECT_EQ(m.colors[1], Vector4(1));
    const uint64_t v = m.version();
    m.indices = {0, 1, 7};
    m.Apply();
    EXPECT_TRUE(m.indices.empty());
    EXPECT_GT(m.version(), v);
}

}  // namespace
