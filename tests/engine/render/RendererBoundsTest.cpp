/*
 * Checks the bounds that sprite, line and mesh renderers report in world space, along with sprite
 * UV rectangles, line strip vertices and material instances. The tests build game objects on the
 * engine fixture, change a transform or the renderer's own data, and read the result back with no
 * frame in between, so the values have to be current at the moment of the call. Expected numbers
 * are worked by hand from size, pivot, scale, rotation and position.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

class RendererBoundsTest : public test::EngineTest {
protected:
    // Builds a sprite over a blank w by h texture. World size is pixels divided by ppu, so 64 by
    // 32 at 32 is 2 by 1 units.
    static std::shared_ptr<eng::Sprite> SpriteOf(int w, int h, Vector2 pivot, float ppu) {
        return eng::Sprite::Create(std::make_shared<eng::Texture>(w, h), pivot, ppu);
    }
};

// Extents are half sizes. Comparing the length of the difference puts one tolerance over the three
// axes together, and the actual vector is printed on failure.
void ExpectBounds(const eng::Bounds& b, Vector3 centre, Vector3 extents) {
    EXPECT_NEAR(glm::length(b.center - centre), 0, 1e-4)
        << b.center.x << "," << b.center.y << "," << b.center.z;
    EXPECT_NEAR(glm::length(b.extents - extents), 0, 1e-4)
        << b.extents.x << "," << b.extents.y << "," << b.extents.z;
}

TEST_F(RendererBoundsTest, SpriteWorldBoundsFollowSizePivotScaleAndRotation) {
    eng::GameObject* go = eng::GameObject::Create("Mark");
    auto* sr = go->AddComponent<eng::SpriteRenderer>(SpriteOf(64, 32, {0.5f, 0.5f}, 32));
    // 64/32 by 32/32 is 2 by 1 units, halved to 1 and 0.5; a sprite has no depth.
    ExpectBounds(sr->bounds(), Vector3(0), Vector3(1, 0.5f, 0));
    go->transform()->SetPosition(Vector3(1, 2, 3));
    go->transform()->SetLocalScale(Vector3(2, 1, 1));
    go->transform()->SetEulerAngles(Vector3(90, 0, 0));  // lying on the board
    // The x scale doubles the half width to 2. Turning 90 degrees about x lays the height along z,
    // so the 0.5 moves from y to z.
    ExpectBounds(sr->bounds(), Vector3(1, 2, 3), Vector3(2, 0, 0.5f));
    sr->sprite = SpriteOf(64, 32, {0, 0}, 32);
    go->transform()->SetEulerAngles(Vector3(0));
    // With the pivot at 0,0 the transform sits on the lower left corner of a 4 by 1 sprite, so the
    // centre is at 1 + 2 and 2 + 0.5.
    ExpectBounds(sr->bounds(), Vector3(3, 2.5f, 3), Vector3(2, 0.5f, 0));
    // A child inherits its parent's scale.
    eng::GameObject* child = eng::GameObject::Create("Range", go->transform());
    auto* childSprite = child->AddComponent<eng::SpriteRenderer>(SpriteOf(100, 100, {0.5f, 0.5f}, 100));
    // 100/100 is one unit wide, times the parent's x scale of 2.
    EXPECT_NEAR(childSprite->bounds().size().x, 2.0f, 1e-5);
    sr->sprite = nullptr;
    // Without a sprite the bounds shrink to a point at the transform's position.
    ExpectBounds(sr->bounds(), Vector3(1, 2, 3), Vector3(0));
}

TEST_F(RendererBoundsTest, SpriteUvRectCountsRowsFromTheTop) {
    auto sprite = SpriteOf(100, 50, {0.5f, 0.5f}, 100);
    sprite->rect = Vector4(10, 0, 40, 20);  // top-left part of the image
    // The rect counts rows from the top but v grows upwards: rows 0 to 20 of 50 give v from 1 -
    // 20/50 = 0.6 to 1. Columns 10 to 50 of 100 give u from 0.1 to 0.5.
    const Vector4 uv = sprite->UvRect();
    EXPECT_NEAR(uv.x, 0.1f, 1e-6);
    EXPECT_NEAR(uv.y, 0.6f, 1e-6);
    EXPECT_NEAR(uv.z, 0.5f, 1e-6);
    EXPECT_NEAR(uv.w, 1.0f, 1e-6);
}

TEST_F(RendererBoundsTest, LineBoundsInWorldAndLocalSpace) {
    eng::GameObject* go = eng::GameObject::Create("Line");
    go->transform()->SetPosition(Vector3(10, 0, 0));
    auto* line = go->AddComponent<eng::LineRenderer>();
    line->SetPositions({{0, 0.3f, 0}, {4, 0.3f, 2}});
    line->startWidth = 0.5f;
    line->endWidth = 1.0f;
    // The points alone have half extents 2, 0, 1. Half of the larger width, 1.0 / 2 = 0.5, is
    // added on the three axes.
    ExpectBounds(line->bounds(), Vector3(2, 0.3f, 1), Vector3(2.5f, 0.5f, 1.5f));
    line->useWorldSpace = false;
    // The same points now count from the transform at x = 10, so the centre moves from 2 to 12.
    ExpectBounds(line->bounds(), Vector3(12, 0.3f, 1), Vector3(2.5f, 0.5f, 1.5f));
    line->SetPositionCount(3);
    // A point gained by raising the count repeats the last one.
    EXPECT_EQ(line->GetPosition(2), Vector3(4, 0.3f, 2));
    line->SetPositionCount(0);
    ExpectBounds(line->bounds(), Vector3(10, 0, 0), Vector3(0));
}

TEST_F(RendererBoundsTest, FlatLineStripLiesInThePlaneAndKeepsItsWidth) {
    eng::GameObject* go = eng::GameObject::Create("Line");
    go->transform()->SetEulerAngles(Vector3(90, 0, 0));  // z axis pointing down: flat on the ground
    auto* line = go->AddComponent<eng::LineRenderer>();
    line->alignment = eng::LineRenderer::Alignment::TransformZ;
    line->SetPositions({{0, 0.3f, 0}, {0, 0.3f, 4}, {4, 0.3f, 4}});
    line->startWidth = line->endWidth = 0.4f;
    std::vector<eng::DrawVertex> v;
    std::vector<uint32_t> idx;
    line->AppendStrip(Vector3(0, 50, 0), v, idx);
    // Two vertices per point make 6, and two triangles for each of the two segments make 2 * 2 * 3
    // = 12 indices.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(idx.size(), 12u);
    for (const auto& vert : v) EXPECT_NEAR(vert.position.y, 0.3f, 1e-5);
    EXPECT_NEAR(glm::length(v[0].position - v[1].position), 0.4f, 1e-5);
    EXPECT_NEAR(glm::length(v[4].position - v[5].position), 0.4f, 1e-5);
    // The corner is mitred: its two vertices are 0.4 * sqrt(2) apart.
    EXPECT_NEAR(glm::length(v[2].position - v[3].position), 0.4f * std::sqrt(2.0f), 1e-4);
}

TEST_F(RendererBoundsTest, MeshRendererBoundsAndMaterialInstances) {
    eng::GameObject* go = eng::GameObject::Create("Tile");
    auto shared = eng::Material::Create("green", Vector4(0, 1, 0, 1));
    auto* mr = eng::AddMesh(go, eng::MeshBuilder::Box(Vector3(10, 1, 10)), shared);
    go->transform()->SetPosition(Vector3(5, -0.5f, -5));
    ExpectBounds(mr->bounds(), Vector3(5, -0.5f, -5), Vector3(5, 0.5f, 5));

    eng::GameObject* other = eng::GameObject::Create("Tile2");
    auto* mr2 = eng::AddMesh(other, eng::MeshBuilder::Box(), shared);
    // The first call to material() gives this renderer its own copy, so the colour change below
    // must not reach mr2, which still uses the shared one.
    auto own = mr->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "green (Instance)");
    EXPECT_EQ(mr->material(), own);  // made once
    own->color = Vector4(1, 0, 0, 1);
    EXPECT_EQ(mr2->sharedMaterial()->color, Vector4(0, 1, 0, 1));
    EXPECT_EQ(shared->ToString(), "green (Material)");
    mr->SetSharedMaterial(shared);
    EXPECT_EQ(mr->sharedMaterial(), shared);
    go->GetComponent<eng::MeshFilter>()->SetSharedMesh(nullptr);
    // Losing the mesh leaves a point at the transform, as for a sprite renderer with no sprite.
    ExpectBounds(mr->bounds(), Vector3(5, -0.5f, -5), Vector3(0));
}

}  // namespace
