/*
 * Takes pictures with the capture camera, turns them into sprites and checks the texture copies
 * behind that. A capture poses the camera, renders into a screen-sized target, leaves the result
 * in CaptureTexture and gives the camera its own target back; SetCaptureSprite then takes the
 * stored picture out. Most tests run without a GPU, where size, pose and opacity can be checked
 * but not the content. The last fixture renders for real and is skipped where no offscreen context
 * can be made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "src/content/ScreenObjectBuilder.h"
#include "src/shell/RenderTextureConverter.h"
#include "src/shell/ScreenCapture.h"
#include "src/common/GameLayers.h"
#include "src/shell/TextureExt.h"
#include "tests/shell/ShellFixture.h"

namespace {

using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

class ScreenCaptureTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        shell_test::ShellTest::SetUp();
        capture = ScreenObjectBuilder::BuildScreenCapture();
    }
    ScreenCapture* capture = nullptr;
};

TEST_F(ScreenCaptureTest, CaptureIsAnOpaqueScreenSizedPictureFromTheGivenPose) {
    // Set after the capture object was built in SetUp, so the picture has to follow the screen
    // size at the moment of the capture.
    SetScreen(1080, 1920);
    eng::Camera* camera = capture->CaptureCamera.Get();
    ASSERT_NE(camera, nullptr);
    // The camera stays disabled and renders only on request; enabled, it would also draw in
    // ordinary frames.
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(camera->gameObject()->layer(), GameLayers::NotTuningCamera);

    auto texture = capture->GetCaptureTexture(Vector3(0, 60, -45), Vector3(50, 0, 0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(capture->CaptureTexture, texture);
    EXPECT_EQ(texture->width(), 1080);
    EXPECT_EQ(texture->height(), 1920);
    // The centre pixel of 1080 x 1920. Alpha has to be 1 even here, where nothing was rendered.
    EXPECT_FLOAT_EQ(texture->GetPixel(540, 960).a, 1.0f);
    EXPECT_EQ(camera->transform()->localPosition(), Vector3(0, 60, -45));
    EXPECT_NEAR(camera->transform()->eulerAngles().x, 50.0f, 1e-3f);
    EXPECT_EQ(camera->targetTexture, nullptr);  // its own target back
    for (const char* line :
         {"pictureSize_W:1080", "pictureSize_H:1920", "pictureOffsetPosX:0", "pictureOffsetPosY:0"}) {
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, line)) << line;
    }
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no GPU backend"));
}

TEST_F(ScreenCaptureTest, CaptureSpriteIsPivotedBottomLeftAndTakenOnlyOnce) {
    // Nothing has been captured yet: the result is null with an error in the log, not an empty
    // sprite.
    EXPECT_EQ(capture->SetCaptureSprite(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "キャプチャ画像がありません"));
    log.Clear();

    auto texture = capture->GetCaptureTexture(Vector3(0), Vector3(0));
    auto sprite = capture->SetCaptureSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->pivot, Vector2(0, 0));
    // The rect covers the whole 720 x 1280 picture, the design size that ShellTest restores after
    // each test.
    EXPECT_EQ(sprite->rect, Vector4(0, 0, 720, 1280));
    // Making the sprite hands the picture over. The same capture cannot give a second sprite, so
    // the next call fails just like the first one above.
    EXPECT_EQ(capture->CaptureTexture, nullptr);

    EXPECT_EQ(capture->SetCaptureSprite(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "キャプチャ画像がありません"));
}

TEST_F(ScreenCaptureTest, NoCameraNoCapture) {
    // The step completes the destruction, so the capture finds its camera gone, returns null and
    // logs a single error.
    eng::Destroy(capture->CaptureCamera->gameObject());
    Step();
    EXPECT_EQ(capture->CameraCapture(Vector3(0), Vector3(0)), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(ScreenCaptureTest, SecondCaptureObjectRemovesItself) {
    ScreenCapture* copy = ScreenObjectBuilder::BuildScreenCapture();
    EXPECT_EQ(ScreenCapture::Instance(), capture);
    EXPECT_TRUE(copy->gameObject()->IsDestroyPending());
}

TEST(TextureConversionTest, CopiesAreIndependentAndKeepTheSize) {
    auto source = std::make_shared<eng::Texture>(3, 2, "src");
    source->SetPixel(1, 1, Vector4(1, 0, 0, 1));
    auto copy = TextureExt::ToTexture2D(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->width(), 3);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_EQ(copy->GetPixel(1, 1), Vector4(1, 0, 0, 1));
    // Changing the source afterwards shows that the pixels were copied: with shared storage the
    // copy would turn blue too.
    source->SetPixel(1, 1, Vector4(0, 0, 1, 1));
    EXPECT_EQ(copy->GetPixel(1, 1), Vector4(1, 0, 0, 1));
    EXPECT_EQ(TextureExt::ToTexture2D(std::shared_ptr<eng::Texture>()), nullptr);

    auto target = eng::RenderTexture::Create(64, 32);
    auto sprite = RenderTextureConverter::SpriteConvert(target);
    ASSERT_NE(sprite, nullptr);
    // Sprites from this converter pivot at the centre, unlike the capture sprite with its pivot at
    // the bottom left.
    EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->rect, Vector4(0, 0, 64, 32));
    EXPECT_EQ(RenderTextureConverter::Texture2DConvert(nullptr), nullptr);
}

// With a GPU: the picture shows what the capture camera sees.
class GpuCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        context = eng::OffscreenContext::Create(360, 640, &why);
        // The skip leaves SetUp here, with engine and context still null. TearDown runs all the
        // same, and resetting empty pointers does nothing.
        if (!context) GTEST_SKIP() << "no offscreen GPU context: " << why;
        eng::Log::SetEchoToStderr(false);
        engine = std::make_unique<eng::Engine>(eng::EngineOptions{});
        engine->RegisterScene("S", [] {});
        engine->LoadSceneImmediate("S");
        context->Attach(*engine);
    }
    void TearDown() override {
        // The engine was attached to the context, so it goes first while the context still exists.
        // Screen size and log echo are global and are put back for the tests that follow.
        engine.reset();
        context.reset();
        eng::Screen::SetSize(720, 1280);
        eng::Log::SetEchoToStderr(true);
    }
    std::unique_ptr<eng::OffscreenContext> context;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(GpuCaptureTest, PictureHoldsTheCameraBackground) {
    ScreenCapture* capture = ScreenObjectBuilder::BuildScreenCapture();
    // Pure green with alpha 0: the colour shows that the camera really rendered, and the alpha has
    // to be replaced by 1 in the picture.
    capture->CaptureCamera->backgroundColor = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    auto texture = capture->CameraCapture(Vector3(0, 10, 0), Vector3(90, 0, 0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 360);
    EXPECT_EQ(texture->height(), 640);
    const Vector4 centre = texture->GetPixel(180, 320);
    EXPECT_NEAR(centre.g, 1.0f, 0.02f);
    EXPECT_NEAR(centre.r, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(centre.a, 1.0f);  // opaque although the background is not
}

}  // namespace
