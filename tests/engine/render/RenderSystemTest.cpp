/*
 * Checks what the renderer decides to draw, without a GPU. BuildFrame turns the scene into a list
 * of passes, each with a target, a viewport, draw items and streamed vertices, and the tests read
 * that list and the statistics beside it. Covered are batching and its cache, culling, the order
 * of cameras and transparent objects, and the place of UI and fade. BuildFrame also carries state
 * from call to call, because it remembers merged meshes and how long objects have stood still, so
 * the number of calls matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenFade.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiDrawList.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Vector3;
using eng::Vector4;

class RenderSystemTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The viewports and UI positions expected below are pixels of this screen size.
        eng::Screen::SetSize(720, 1280);
    }
    eng::RenderSystem& system() { return engine->GetSystem<eng::RenderSystem>(); }

    // All cameras share one pose, south of the origin and above it, looking down at 45 degrees.
    // They differ only in depth and in what a test sets afterwards.
    eng::Camera* MakeCamera(const char* name, float depth) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(Vector3(0, 40, -40));
        go->transform()->LookAt(Vector3(0));
        auto* cam = go->AddComponent<eng::Camera>();
        cam->depth = depth;
        return cam;
    }

    // A board of tiles like a stage: a base plate, two small props and a rail per tile.
    void BuildBoard(int columns, int rows) {
        // Tiles alternate between the first two materials like a chessboard; props and rails use
        // one each. That makes four materials in all, the number of merged draws the batching test
        // expects.
        std::shared_ptr<eng::Material> mats[4] = {
            eng::Material::Create("green"), eng::Material::Create("orange"), eng::Material::Create("rail"),
            eng::Material::Create("prop")};
        auto plate = eng::MeshBuilder::Box(Vector3(10, 1, 10));
        auto prop = eng::MeshBuilder::Cylinder(0.5f, 2, 8);
        auto rail = eng::MeshBuilder::ExtrudePath({{-0.1f, 0}, {0.1f, 0}, {0.1f, 0.2f}, {-0.1f, 0.2f}},
                                                  {{0, 0.5f, -5}, {0, 0.5f, 0}, {0, 0.5f, 5}});
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                eng::GameObject* tile = eng::GameObject::Create("Tile");
                // Tiles are as far apart as the plate is wide, so they meet without gaps. With 8
                // columns, x runs from -40 to 30.
                tile->transform()->SetPosition(Vector3(c * 10 - columns * 5, 0, r * 10 - rows * 5));
                eng::AddMesh(tile, plate, mats[(r + c) % 2]);
                for (int k = 0; k < 2; ++k) {
                    eng::GameObject* p = eng::GameObject::Create("Prop", tile->transform());
                    p->transform()->SetLocalPosition(Vector3(k * 3 - 1.5f, 1.5f, 3));
                    eng::AddMesh(p, prop, mats[3]);
                }
                eng::GameObject* railObject = eng::GameObject::Create("Rail", tile->transform());
                eng::AddMesh(railObject, rail, mats[2]);
            }
        }
    }
};

// The demo scene has to simulate for a second with no backend, and everything that would need one
// must give a plain answer: no frame, a logged error for the PNG, and an empty picture for a
// capture.
TEST_F(RenderSystemTest, HeadlessEngineRunsTheDemoSceneWithoutAGpu) {
    ASSERT_TRUE(engine->headless());
    const eng::RenderDemoObjects demo = eng::BuildRenderDemoScene();
    ASSERT_NE(demo.camera, nullptr);
    EXPECT_EQ(eng::Camera::main(), demo.camera);
    Step(60);
    EXPECT_FALSE(system().hasBackend());
    EXPECT_EQ(system().stats().passes, 0);  // Render never ran
    EXPECT_EQ(system().ReadFrame(), nullptr);
    EXPECT_GT(demo.particles->particleCount(), 0);  // simulated headless
    EXPECT_TRUE(demo.particles->bounds().Intersects(eng::Bounds(Vector3(-3, 3, 0), Vector3(4))));
    const auto* spriteRenderer = demo.sprite->GetComponent<eng::SpriteRenderer>();
    const eng::Bounds sprite = spriteRenderer->bounds();
    const float width = spriteRenderer->sprite->WorldSize().x;
    // A square sprite turned towards the camera: centred on its object, at least as wide as it is.
    EXPECT_NEAR(glm::length(sprite.center - demo.sprite->transform()->position()), 0, 1e-4);
    EXPECT_GE(sprite.size().x, width - 1e-4f);
    // The box around a turned square is widest along its diagonal, which is the square root of 2
    // times its side.
    EXPECT_LE(sprite.size().x, width * std::sqrt(2.0f));
    EXPECT_FALSE(system().SaveFramePng("/nonexistent/never.png"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no GPU backend"));
    // A capture headless still yields a picture of the asked size.
    auto rt = eng::RenderTexture::Create(32, 16);
    demo.camera->targetTexture = rt;
    demo.camera->Render();
    auto pic = rt->ReadPixels();
    EXPECT_EQ(pic->width(), 32);
    EXPECT_EQ(pic->height(), 16);
    EXPECT_EQ(pic->GetPixel(5, 5), Vector4(0));
}

TEST_F(RenderSystemTest, AStageOfTilesBatchesIntoAFewDrawsAndCachesThem) {
    MakeCamera("Cam", 0);
    BuildBoard(8, 12);  // 96 tiles, 384 renderers
    auto passes = system().BuildFrame();
    ASSERT_EQ(passes.size(), 1u);
    // One merged draw per material, whatever the tile count.
    EXPECT_EQ(passes[0].items.size(), 4u);
    EXPECT_EQ(system().stats().mergedBatches, 4);
    EXPECT_EQ(system().stats().mergeRebuilds, 4);
    EXPECT_EQ(system().stats().visibleRenderers, 96 * 4);
    size_t indices = 0;
    for (const auto& item : passes[0].items) indices += item.indexCount;
    // Per tile: 36 for the box, 96 for each of the two cylinders (48 for the sides, 48 for the
    // caps) and 48 for the rail, which has 4 faces over 2 segments and no caps. That is 276, and
    // 96 tiles give 26496.
    EXPECT_EQ(indices, 96u * (36 + 2 * (8 * 6 + 2 * 8 * 3) + 4 * 2 * 6));

    passes = system().BuildFrame();
    EXPECT_EQ(system().stats().mergeRebuilds, 0);  // nothing moved: cached

    // A moving tile leaves the static batch (one rebuild) and is streamed while it moves.
    eng::GameObject* moving = nullptr;
    // Any tile will do, so the first one is taken. Its props and rail are children and move with
    // it, so several batches lose a part at once.
    for (const auto& obj : engine->objects()) {
        if (obj->name() == "Tile") {
            moving = obj.get();
            break;
        }
    }
    for (int frame = 0; frame < 5; ++frame) {
        moving->transform()->Translate(Vector3(0, 0.1f, 0), true);
        passes = system().BuildFrame();
        // Only the first move may rebuild the static batches, at most one per material. After that
        // the tile is already out of them, and further movement must cost no merge at all.
        EXPECT_LE(system().stats().mergeRebuilds, frame == 0 ? 4 : 0) << frame;
        EXPECT_LE(passes[0].items.size(), 8u);
    }
    // The pass's own vertices hold streamed geometry only; merged meshes add nothing to them. They
    // are therefore filled while the tile moves and empty once it has been merged again.
    EXPECT_GT(passes[0].vertices.size(), 0u);
    // Once it has stood still long enough it is merged again.
    for (int frame = 0; frame < eng::PassBuilder::kStillFrames + 2; ++frame) passes = system().BuildFrame();
    EXPECT_TRUE(passes[0].vertices.empty());
    EXPECT_EQ(passes[0].items.size(), 4u);
}

TEST_F(RenderSystemTest, CullingMaskLayersAndCameraOrder) {
    eng::Camera* back = MakeCamera("Back", 5);
    eng::Camera* front = MakeCamera("Front", -1);
    // It has the highest depth of the three and would come last by depth alone, yet its pass must
    // be first because it draws to a texture.
    eng::Camera* toTexture = MakeCamera("ToTexture", 10);
    toTexture->targetTexture = eng::RenderTexture::Create(64, 64);
    eng::LayerMask::SetLayerName(9, "Hidden");
    back->cullingMask = ~(1 << 9);
    front->cullingMask = 1 << 9;
    // An empty mask draws nothing, but the camera still gets its pass.
    toTexture->cullingMask = 0;
    eng::GameObject* a = eng::GameObject::Create("Visible");
    eng::AddMesh(a, eng::MeshBuilder::Box(), eng::Material::Create("a", Vector4(1, 0, 0, 1)));
    eng::GameObject* b = eng::GameObject::Create("Hidden");
    b->SetLayer(9);
    eng::AddMesh(b, eng::MeshBuilder::Box(), eng::Material::Create("b", Vector4(0, 0, 1, 1)));
    // Behind the cameras: frustum-culled (a big mesh, drawn on its own when seen).
    eng::GameObject* c = eng::GameObject::Create("Behind");
    // Twice the camera's own position, seen from the origin, and so straight behind it.
    c->transform()->SetPosition(Vector3(0, 80, -80));
    eng::AddMesh(c, eng::MeshBuilder::Sphere(1, 40, 20), eng::Material::Create("c"));

    const auto passes = system().BuildFrame();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].target, toTexture->targetTexture);  // targets first
    EXPECT_EQ(passes[0].viewport, Vector4(0, 0, 64, 64));
    EXPECT_TRUE(passes[0].items.empty());
    ASSERT_EQ(passes[1].items.size(), 1u);  // "Front" (depth -1) sees only layer 9
    EXPECT_EQ(passes[1].items[0].state.color, b->GetComponent<eng::MeshRenderer>()->sharedMaterial()->color);
    ASSERT_EQ(passes[2].items.size(), 1u);
    // Three cameras leave out the sphere, but only one counts it as culled. "Back" is the only one
    // whose mask lets it through to the frustum test; objects dropped by the mask are not counted.
    EXPECT_EQ(system().stats().culledRenderers, 1);
    EXPECT_EQ(passes[2].viewport, Vector4(0, 0, 720, 1280));
    back->rect = Vector4(0, 0.1f, 1, 0.8f);
    // A tenth of 1280 is 128 and eight tenths are 1024; the width stays full.
    EXPECT_EQ(system().BuildFrame()[2].viewport, Vector4(0, 128, 720, 1024));
}

TEST_F(RenderSystemTest, TransparentThingsSortByOrderThenDistanceAndShareDraws) {
    MakeCamera("Cam", 0);
    auto tex = std::make_shared<eng::Texture>(4, 4);
    auto sprite = eng::Sprite::Create(tex);
    auto makeSprite = [&](const char* name, float z, int order) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(Vector3(0, 0, z));
        auto* sr = go->AddComponent<eng::SpriteRenderer>(sprite);
        sr->sortingOrder = order;
        return sr;
    };
    makeSprite("near", -5, 0);
    makeSprite("far", 5, 0);
    // The farthest of the three sprites, and would be drawn first by distance. Its sorting order
    // of 300 puts it last.
    makeSprite("top", 10, 300);
    auto* fx = eng::GameObject::Create("Fx")->AddComponent<eng::ParticleSystem>();
    fx->sortingOrder = 100;
    // Without an engine step, these three are the only particles.
    fx->Emit(3);
    const auto passes = system().BuildFrame();
    ASSERT_EQ(passes.size(), 1u);
    const auto& p = passes[0];
    // near and far share a texture and state: one draw, far first; then particles; then "top".
    ASSERT_EQ(p.items.size(), 3u);
    // A sprite is a quad of 4 vertices and 6 indices, so the two make 12. Vertices 0 to 3 belong
    // to the first sprite drawn and 4 to 7 to the second, which is how the next check tells far
    // from near.
    EXPECT_EQ(p.items[0].indexCount, 12u);
    EXPECT_GT(p.vertices[0].position.z, p.vertices[4].position.z);
    EXPECT_NE(p.items[1].state.texture, tex.get());
    EXPECT_EQ(p.items[1].indexCount, 18u);
    // The same texture as the first draw, but the particles lie between them in sorting order, so
    // "top" can't join it.
    EXPECT_EQ(p.items[2].state.texture, tex.get());
    EXPECT_FALSE(p.items[2].state.depthWrite);
}

TEST_F(RenderSystemTest, UiBatchesGoToTheirCameraOrTheScreenAndTheFadeComesLast) {
    eng::Camera* cam = MakeCamera("Cam", 0);
    eng::UiDrawList ui;
    // Builds one quad of 360 x 640 canvas units from the origin. The colour tells the quads apart
    // in the vertex list later.
    auto quad = [](Vector4 color) {
        eng::UiDrawBatch::Quad q{nullptr, {}, Vector4(0, 0, -1, -1)};
        q.v[0] = {{0, 0, 0}, {0, 0}, color};
        q.v[1] = {{360, 0, 0}, {1, 0}, color};
        q.v[2] = {{360, 640, 0}, {1, 1}, color};
        q.v[3] = {{0, 640, 0}, {0, 1}, color};
        return q;
    };
    eng::UiDrawBatch overlayHigh;
    overlayHigh.sortingOrder = 10;
    overlayHigh.quads = {quad(Vector4(1, 0, 0, 1))};
    eng::UiDrawBatch overlayLow;
    overlayLow.sortingOrder = -3;
    overlayLow.quads = {quad(Vector4(0, 1, 0, 1)), quad(Vector4(0, 0, 1, 1))};
    overlayLow.quads[1].clip = Vector4(0, 0, 360, 320);  // half the canvas: clipped
    eng::UiDrawBatch inCamera;
    inCamera.mode = eng::UiDrawBatch::Mode::ScreenCamera;
    inCamera.camera = cam;
    inCamera.canvasToWorld = glm::translate(eng::Matrix4(1.0f), Vector3(-3, 0, 0)) *
                             glm::scale(eng::Matrix4(1.0f), Vector3(0.01f));
    inCamera.quads = {quad(Vector4(1))};
    // Listed with the higher order first, so the expected order can only come from sorting.
    ui.batches = {overlayHigh, overlayLow, inCamera};
    system().SetUiDrawList(&ui);
    eng::ScreenFade::SetColor(Vector3(1, 1, 1));
    eng::ScreenFade::SetAlpha(2);
    // The alpha of 2 is clamped to 1, which makes the fade fully opaque.
    EXPECT_FLOAT_EQ(eng::ScreenFade::Alpha(), 1);

    const auto passes = system().BuildFrame();
    ASSERT_EQ(passes.size(), 2u);
    ASSERT_EQ(passes[0].items.size(), 1u);  // the camera canvas, in world space
    // The matrix scales before it moves: the corner at x = 360 becomes 3.6 and then 3.6 - 3 = 0.6.
    EXPECT_NEAR(passes[0].vertices[1].position.x, 0.6f, 1e-5);
    const auto& screen = passes[1];
    EXPECT_EQ(screen.target, nullptr);
    // Canvas 720 x 1280 on a 720 x 1280 screen: low order first, the clipped quad on its own,
    // then the high order one, which the fade joins (same state, drawn after it).
    ASSERT_EQ(screen.items.size(), 3u);
    // Four vertices per quad, in drawing order: 0 to 7 are the two low quads, 8 to 11 the high one
    // and 12 to 15 the fade. Vertex 14 is the fade's third corner, at the top right of the screen.
    EXPECT_EQ(screen.vertices[0].color, eng::PackColor(Vector4(0, 1, 0, 1)));
    EXPECT_EQ(screen.items[1].state.scissor, Vector4(0, 0, 360, 320));
    EXPECT_EQ(screen.vertices[8].color, eng::PackColor(Vector4(1, 0, 0, 1)));
    EXPECT_EQ(screen.items[2].indexCount, 12u);
    EXPECT_EQ(screen.vertices[12].color, eng::PackColor(Vector4(1, 1, 1, 1)));
    EXPECT_EQ(screen.vertices[14].position, Vector3(720, 1280, 0));
    EXPECT_FALSE(screen.items[2].state.depthTest);
    // The system was given the address of a local list, so it has to let go of it before the test
    // returns.
    system().SetUiDrawList(nullptr);
}

}  // namespace
