/*
 * Draws small scenes through the real engine into an offscreen context and checks single pixels of
 * the result. A test places cameras and objects, has the engine make one step and reads the frame
 * back, then looks up the screen points where a colour must appear and compares them within a
 * tolerance. The context is static and shared by the whole suite, while the engine and its scene
 * are built anew for each test. Objects must therefore be created after the set-up has loaded the
 * scene, and a frame shows whatever stood in the scene when the step was made.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenFade.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiDrawList.h"

namespace {

using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

// Portrait frame size in pixels. The context is created and resized with it, and the sampled
// points are computed from it, so literal points such as (600, 600) must stay inside it.
constexpr int kW = 720;
constexpr int kH = 1280;

// One EGL context for the whole program; each test gets a fresh windowed-mode engine.
class OffscreenRenderTest : public ::testing::Test {
protected:
    // Holds the context as a raw pointer because it outlives every fixture object. When creation
    // fails the pointer stays null and the reason is kept, so each test skips with that text
    // instead of failing.
    static void SetUpTestSuite() {
        std::string why;
        context_ = eng::OffscreenContext::Create(kW, kH, &why).release();
        if (!context_) skipReason_ = why;
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }
    // The skip returns before an engine is made, so engine_ is still null when TearDown runs. The
    // scene has to be loaded before a test creates its first object.
    void SetUp() override {
        if (!context_) GTEST_SKIP() << skipReason_;
        eng::Log::SetEchoToStderr(false);
        eng::EngineOptions options;
        options.headless = false;
        engine_ = std::make_unique<eng::Engine>(options);
        engine_->RegisterScene("S", [] {});
        engine_->LoadSceneImmediate("S");
        context_->Resize(kW, kH);
        context_->Attach(*engine_);
    }
    // Runs after a skipped SetUp too, where resetting the null engine_ does nothing. The engine is
    // destroyed here while context_ still exists, since the suite's teardown comes after the last
    // test.
    void TearDown() override {
        engine_.reset();
        eng::Log::SetEchoToStderr(true);
    }

    // Tags every camera it makes as MainCamera; a test that wants a camera for a texture takes the
    // tag off again.
    eng::Camera* MakeCamera(Vector3 position, Vector3 lookAt, Vector4 background) {
        eng::GameObject* go = eng::GameObject::Create("Cam");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        go->transform()->LookAt(lookAt);
        auto* cam = go->AddComponent<eng::Camera>();
        cam->backgroundColor = background;
        return cam;
    }
    // The lit flag reaches the material inverted. With the default the tests expect the exact
    // colour given here in the frame, whichever way a face points.
    static eng::GameObject* Solid(const char* name, std::shared_ptr<eng::Mesh> mesh, Vector4 color,
                                  Vector3 at, bool lit = false) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(at);
        eng::AddMesh(go, std::move(mesh), eng::Material::Create(name, color, !lit));
        return go;
    }
    std::shared_ptr<eng::Texture> Frame() {
        engine_->Step();
        auto frame = engine_->GetSystem<eng::RenderSystem>().ReadFrame();
        // A fatal ASSERT needs a function returning void, so this one records the failure and
        // still returns null. Callers have to check before they dereference the frame.
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Screen points count from the bottom; frame rows from the top.
    static Vector4 At(const eng::Texture& frame, Vector2 screen) {
        // With 1280 rows, a screen y of 20 becomes row 1259 and y 0 becomes row 1279. The y must
        // stay below the height, or the row goes negative.
        return frame.GetPixel(static_cast<int>(screen.x), frame.height() - 1 - static_cast<int>(screen.y));
    }

    static eng::OffscreenContext* context_;
    static std::string skipReason_;
    std::unique_ptr<eng::Engine> engine_;
};

eng::OffscreenContext* OffscreenRenderTest::context_ = nullptr;
std::string OffscreenRenderTest::skipReason_;

::testing::AssertionResult RgbNear(const Vector4& got, const Vector3& want) {
    // Alpha is dropped and each channel is compared on its own; 0.04 is about ten steps of an
    // 8-bit channel, which leaves room for rounding.
    const Vector3 d = glm::abs(Vector3(got) - want);
    if (d.x < 0.04f && d.y < 0.04f && d.z < 0.04f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}
// Being a macro, it reports a failure at the line of the test. The wanted colour is variadic so
// that its three numbers can be written without a Vector3 around them.
#define EXPECT_RGB_NEAR(got, ...) EXPECT_TRUE(RgbNear((got), Vector3(__VA_ARGS__)))

TEST_F(OffscreenRenderTest, RedBoxBlueBackgroundGreenQuadInTheCorner) {
    eng::Camera* cam = MakeCamera(Vector3(0, 0, -10), Vector3(0), Vector4(0, 0, 1, 1));
    Solid("red", eng::MeshBuilder::Box(Vector3(2)), Vector4(1, 0, 0, 1), Vector3(0));
    // Viewport (0.9, 0.9) is pixel (648, 1152), near the upper right corner and sampled below. The
    // mirrored point (72, 1152) must show the background.
    Solid("green", eng::MeshBuilder::Quad(0.5f, 0.5f), Vector4(0, 1, 0, 1),
          cam->ViewportToWorldPoint(Vector3(0.9f, 0.9f, 5)));
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), kW);
    EXPECT_RGB_NEAR(At(*frame, {kW / 2, kH / 2}), 1, 0, 0);
    EXPECT_RGB_NEAR(At(*frame, {20, 20}), 0, 0, 1);
    EXPECT_RGB_NEAR(At(*frame, {kW - 20, kH - 20}), 0, 0, 1);
    EXPECT_RGB_NEAR(At(*frame, {0.9f * kW, 0.9f * kH}), 0, 1, 0);
    EXPECT_RGB_NEAR(At(*frame, {0.1f * kW, 0.9f * kH}), 0, 0, 1);  // not mirrored
}

TEST_F(OffscreenRenderTest, OrientationAndFlatSunLighting) {
    eng::Camera* cam = MakeCamera(Vector3(0, 10, -10), Vector3(0), Vector4(0, 0, 0, 1));
    // The unit boxes are centred at y 0.5, so their top faces lie at y 1, which is the height
    // sampled below.
    Solid("east", eng::MeshBuilder::Box(Vector3(1)), Vector4(1, 0, 0, 1), Vector3(4, 0.5f, 0));
    Solid("north", eng::MeshBuilder::Box(Vector3(1)), Vector4(0, 0, 1, 1), Vector3(0, 0.5f, 4));
    Solid("lit", eng::MeshBuilder::Box(Vector3(2)), Vector4(1, 1, 1, 1), Vector3(0, 1, 0), true);
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    const Vector3 east = cam->WorldToScreenPoint(Vector3(4, 1, 0));
    const Vector3 north = cam->WorldToScreenPoint(Vector3(0, 1, 4));
    EXPECT_GT(east.x, kW / 2 + 100);
    EXPECT_GT(north.y, kH / 2 + 50);
    EXPECT_RGB_NEAR(At(*frame, Vector2(east)), 1, 0, 0);
    // The white box does not hide this point: the line of sight from (0, 10, -10) to (0, 1, 4) is
    // still about 2.9 high at z 1, above the box's top at 2.
    EXPECT_RGB_NEAR(At(*frame, Vector2(north)), 0, 0, 1);
    // The east box would show up here if the picture were mirrored left to right.
    EXPECT_RGB_NEAR(At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(-4, 1, 0)))), 0, 0, 0);
    // The top of the white box takes the sun; its south face less; both stay bright.
    const Vector4 top = At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(0, 2, 0.3f))));
    const Vector4 south = At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(0, 1, -1))));
    EXPECT_GT(top.g, south.g + 0.1f);
    EXPECT_GT(south.g, 0.6f);
    EXPECT_GT(top.g, 0.9f);
    EXPECT_NEAR(top.r, top.b, 0.1f);
}

TEST_F(OffscreenRenderTest, MovingMeshesStreamedAndBigOnesDrawnAlone) {
    eng::Camera* cam = MakeCamera(Vector3(0, 10, -10), Vector3(0), Vector4(0, 0, 0, 1));
    auto shared = eng::Material::Create("shared", Vector4(0, 1, 0, 1), true);
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::AddMesh(a, eng::MeshBuilder::Box(), shared);
    eng::GameObject* b = eng::GameObject::Create("b");
    eng::AddMesh(b, eng::MeshBuilder::Box(), shared);
    // By the builder's layout of two polar fans and 18 rows of quads, 40 x 20 gives 240 + 2880 =
    // 3120 vertices, far more than the two boxes have.
    Solid("big", eng::MeshBuilder::Sphere(1, 40, 20), Vector4(1, 1, 0, 1), Vector3(0, 1, 3));
    // Both boxes move before each of four steps and end at x -2.7 and 2.7. Frame then makes a
    // fifth step without any movement, and the dynamic vertex count must still be above zero after
    // it.
    for (int i = 0; i < 4; ++i) {
        a->transform()->SetPosition(Vector3(-3 + 0.1f * i, 0.5f, 0));
        b->transform()->SetPosition(Vector3(3 - 0.1f * i, 0.5f, 0));
        engine_->Step();
    }
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(engine_->GetSystem<eng::RenderSystem>().stats().dynamicVertices, 0);
    EXPECT_RGB_NEAR(At(*frame, Vector2(cam->WorldToScreenPoint(a->transform()->position()))), 0, 1, 0);
    EXPECT_RGB_NEAR(At(*frame, Vector2(cam->WorldToScreenPoint(b->transform()->position()))), 0, 1, 0);
    EXPECT_RGB_NEAR(At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(0, 2, 3)))), 1, 1, 0);
}

TEST_F(OffscreenRenderTest, RenderTextureIsReadBackAndShownByAMaterial) {
    auto rt = eng::RenderTexture::Create(64, 64);
    eng::Camera* lineCam = MakeCamera(Vector3(100, 0, -5), Vector3(100, 0, 0), Vector4(1, 1, 0, 1));
    lineCam->gameObject()->SetTag("Untagged");
    lineCam->targetTexture = rt;
    eng::LayerMask::SetLayerName(12, "Lines");
    // Layer 12 belongs to this camera alone, as the main camera gets the complement of the mask.
    // The red box can thus reach the main picture only through the texture.
    lineCam->cullingMask = 1 << 12;
    eng::GameObject* red =
        Solid("red", eng::MeshBuilder::Box(Vector3(1)), Vector4(1, 0, 0, 1), Vector3(100, 0, 0));
    red->SetLayer(12);

    eng::Camera* main = MakeCamera(Vector3(0, 0, -10), Vector3(0), Vector4(0, 0, 0, 1));
    main->cullingMask = ~(1 << 12);
    auto showRt = eng::Material::Create("plane", Vector4(1), true);
    showRt->renderTexture = rt;
    eng::GameObject* plane = eng::GameObject::Create("plane");
    eng::AddMesh(plane, eng::MeshBuilder::Quad(6, 6), showRt);

    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    auto pic = rt->ReadPixels();
    ASSERT_EQ(pic->width(), 64);
    EXPECT_RGB_NEAR(pic->GetPixel(32, 32), 1, 0, 0);
    EXPECT_RGB_NEAR(pic->GetPixel(2, 2), 1, 1, 0);
    auto corner = rt->ReadPixels(0, 0, 8, 4);  // top-left 8 x 4
    EXPECT_EQ(corner->height(), 4);
    EXPECT_RGB_NEAR(corner->GetPixel(1, 1), 1, 1, 0);
    // Only one step has been made, so the texture must have been filled before the main camera
    // drew the plane that shows it.
    EXPECT_RGB_NEAR(At(*frame, {kW / 2, kH / 2}), 1, 0, 0);
    // The plane reaches 3 units from its centre, so this point is 0.2 in from its upper left
    // corner, about texel 2 of 64, where the texture shows its yellow background.
    const Vector3 planeCorner = main->WorldToScreenPoint(Vector3(-2.8f, 2.8f, 0));
    EXPECT_RGB_NEAR(At(*frame, Vector2(planeCorner)), 1, 1, 0);
    EXPECT_RGB_NEAR(At(*frame, {10, 10}), 0, 0, 0);
    // A capture on demand while the main target is untouched.
    red->transform()->SetPosition(Vector3(100, 5, 0));  // out of the capture camera's view
    // Draws at once, without an engine step.
    lineCam->Render();
    EXPECT_RGB_NEAR(rt->ReadPixels()->GetPixel(32, 32), 1, 1, 0);
}

// A camera that draws into a texture redraws it only when its picture would change;
// the texture keeps the last one meanwhile, whatever else drew into it.
TEST_F(OffscreenRenderTest, ATargetIsRedrawnOnlyWhenItsPictureChanges) {
    auto rt = eng::RenderTexture::Create(64, 64);
    eng::LayerMask::SetLayerName(12, "Lines");
    eng::Camera* lineCam = MakeCamera(Vector3(100, 0, -5), Vector3(100, 0, 0), Vector4(1, 1, 0, 1));
    lineCam->gameObject()->SetTag("Untagged");
    lineCam->targetTexture = rt;
    lineCam->cullingMask = 1 << 12;
    eng::GameObject* box =
        Solid("box", eng::MeshBuilder::Box(Vector3(1)), Vector4(1, 0, 0, 1), Vector3(100, 0, 0));
    box->SetLayer(12);
    MakeCamera(Vector3(0, 0, -10), Vector3(0), Vector4(0, 0, 0, 1))->cullingMask = ~(1 << 12);
    auto& system = engine_->GetSystem<eng::RenderSystem>();
    // Reads the texture back anew on each call, so it shows what the texture holds at that moment.
    auto centre = [&] { return rt->ReadPixels()->GetPixel(32, 32); };

    Frame();
    EXPECT_EQ(system.skippedTargetPasses(), 0);
    EXPECT_RGB_NEAR(centre(), 1, 0, 0);
    // Nothing changed since the first frame, so the one texture pass is skipped and the red
    // picture must still be there.
    Frame();
    EXPECT_EQ(system.skippedTargetPasses(), 1);
    EXPECT_RGB_NEAR(centre(), 1, 0, 0);

    box->transform()->SetPosition(Vector3(100, 5, 0));  // out of view
    Frame();
    EXPECT_EQ(system.skippedTargetPasses(), 0);
    EXPECT_RGB_NEAR(centre(), 1, 1, 0);
    box->transform()->SetPosition(Vector3(100, 0, 0));
    // The colour is written straight into the material, with no call that announces it, and the
    // redraw has to notice it.
    box->GetComponent<eng::MeshRenderer>()->sharedMaterial()->color = Vector4(0, 1, 0, 1);
    Frame();
    EXPECT_RGB_NEAR(centre(), 0, 1, 0);

    // A capture on demand by another camera paints over the texture: the next frame redraws it.
    eng::Camera* other = MakeCamera(Vector3(100, 0, -5), Vector3(100, 0, 0), Vector4(0, 0, 1, 1));
    other->gameObject()->SetTag("Untagged");
    // Disabled, it takes no part in the engine's steps, yet Render still draws. With an empty
    // culling mask it leaves just its blue clear colour.
    other->SetEnabled(false);
    other->targetTexture = rt;
    other->cullingMask = 0;
    other->Render();
    EXPECT_RGB_NEAR(centre(), 0, 0, 1);
    Frame();
    EXPECT_EQ(system.skippedTargetPasses(), 0);
    EXPECT_RGB_NEAR(centre(), 0, 1, 0);

    // Two cameras on one texture: both draw every frame, in their order.
    other->SetEnabled(true);
    other->depth = lineCam->depth + 1;
    // Without a clear and with nothing to draw, the second camera changes no pixel. The pass must
    // not be skipped even so, in the second unchanged frame either.
    other->clearFlags = eng::CameraClearFlags::Nothing;
    for (int i = 0; i < 2; ++i) {
        Frame();
        EXPECT_EQ(system.skippedTargetPasses(), 0);
    }
}

TEST_F(OffscreenRenderTest, ViewportUiOverlayAndFade) {
    eng::Camera* cam = MakeCamera(Vector3(0, 0, -10), Vector3(0), Vector4(0, 0, 1, 1));
    // The left half of the frame, x below 360: the blue background is expected at x 100 and black
    // at x 600.
    cam->rect = Vector4(0, 0, 0.5f, 1);
    eng::UiDrawList ui;
    eng::UiDrawBatch batch;
    batch.canvasSize = Vector2(kW, kH);
    eng::UiDrawBatch::Quad q{nullptr, {}, Vector4(0, 0, -1, -1)};
    const Vector4 red(1, 0, 0, 1);
    // A red square of 100 x 100 in the top left corner. The canvas is as large as the frame, so
    // its units are pixels, with y counted from the bottom.
    q.v[0] = {{0, kH - 100, 0}, {0, 0}, red};
    q.v[1] = {{100, kH - 100, 0}, {1, 0}, red};
    q.v[2] = {{100, kH, 0}, {1, 1}, red};
    q.v[3] = {{0, kH, 0}, {0, 1}, red};
    batch.quads = {q};
    ui.batches = {batch};
    engine_->GetSystem<eng::RenderSystem>().SetUiDrawList(&ui);

    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_RGB_NEAR(At(*frame, {100, 600}), 0, 0, 1);
    EXPECT_RGB_NEAR(At(*frame, {600, 600}), 0, 0, 0);  // outside the viewport
    EXPECT_RGB_NEAR(At(*frame, {50, kH - 50}), 1, 0, 0);

    eng::ScreenFade::SetColor(Vector3(1, 1, 1));
    eng::ScreenFade::SetAlpha(0.5f);
    frame = Frame();
    // Half white over blue (0, 0, 1) gives (0.5, 0.5, 1). The red square turns to (1, 0.5, 0.5),
    // so the fade has to lie over the UI as well.
    EXPECT_RGB_NEAR(At(*frame, {100, 600}), 0.5f, 0.5f, 1);
    EXPECT_RGB_NEAR(At(*frame, {50, kH - 50}), 1, 0.5f, 0.5f);
    // The render system was given the address of a local list, and the engine lives on until
    // TearDown, so the pointer is taken back before the list goes.
    engine_->GetSystem<eng::RenderSystem>().SetUiDrawList(nullptr);
}

TEST_F(OffscreenRenderTest, SpritesLinesAndParticlesShowUp) {
    eng::Camera* cam = MakeCamera(Vector3(0, 0, -10), Vector3(0), Vector4(0, 0, 0, 1));
    auto tex = std::make_shared<eng::Texture>(8, 8);
    tex->Fill(Vector4(1, 1, 1, 1));
    tex->SetPixel(0, 0, Vector4(0, 0, 0, 0));  // a transparent top-left corner
    tex->MarkChanged();
    eng::GameObject* s = eng::GameObject::Create("sprite");
    s->transform()->SetPosition(Vector3(-2, 2, 0));
    // At 4 pixels per unit the 8-pixel sprite is 2 units wide and spans x -3 to -1 and y 1 to 3.
    // The transparent pixel covers the outer 0.25 units, where (-2.95, 2.95) is sampled.
    auto* sr = s->AddComponent<eng::SpriteRenderer>(eng::Sprite::Create(tex, {0.5f, 0.5f}, 4));
    sr->color = Vector4(0, 1, 1, 1);
    auto* line = eng::GameObject::Create("line")->AddComponent<eng::LineRenderer>();
    line->SetPositions({{-3, -2, 0}, {3, -2, 0}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = Vector4(1, 0, 1, 1);
    eng::GameObject* fx = eng::GameObject::Create("fx");
    fx->transform()->SetPosition(Vector3(2, 2, 0));
    auto* ps = fx->AddComponent<eng::ParticleSystem>();
    // No speed, no shape and no emission rate leave a single particle, the one emitted by hand,
    // resting at (2, 2). It reaches 0.75 from there, so y 3.5 stays black.
    ps->main.startSpeed = 0;
    ps->main.startSize = 1.5f;
    ps->shape.enabled = false;
    ps->emission.rateOverTime = 0;
    ps->blend = eng::BlendMode::Additive;
    ps->Emit(1);

    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_RGB_NEAR(At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(-2, 2, 0)))), 0, 1, 1);
    EXPECT_RGB_NEAR(At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(-2.95f, 2.95f, 0)))), 0, 0, 0);
    EXPECT_RGB_NEAR(At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(0, -2, 0)))), 1, 0, 1);
    const Vector4 glow = At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(2, 2, 0))));
    EXPECT_GT(glow.r, 0.7f);
    EXPECT_RGB_NEAR(At(*frame, Vector2(cam->WorldToScreenPoint(Vector3(2, 3.5f, 0)))), 0, 0, 0);
}

TEST_F(OffscreenRenderTest, SavedPngMatchesTheFrameUpright) {
    eng::Camera* cam = MakeCamera(Vector3(0, 0, -10), Vector3(0), Vector4(0, 0, 1, 1));
    Solid("green", eng::MeshBuilder::Quad(0.5f, 0.5f), Vector4(0, 1, 0, 1),
          cam->ViewportToWorldPoint(Vector3(0.9f, 0.9f, 5)));
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    const auto file =
        std::filesystem::temp_directory_path() / ("frame_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(engine_->GetSystem<eng::RenderSystem>().SaveFramePng(file));
    auto png = eng::ImageFile::LoadPng(file);
    // Removed before the checks, so a failing one leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), kW);
    EXPECT_EQ(png->height(), kH);
    // No step lies between Frame and the save, so both hold the same picture and must agree in
    // every pixel.
    EXPECT_EQ(png->pixels(), frame->pixels());
    EXPECT_RGB_NEAR(At(*png, {0.9f * kW, 0.9f * kH}), 0, 1, 0);
}

}  // namespace
