#include <gtest/gtest.h>

#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/drawing/DrawingTestKit.h"

namespace {

namespace T = board_test;

// With a GPU (EGL surfaceless), the drawn line really lands in the area's texture, north
// up and east right, as its plane shows it.
class DrawAreaRenderTest : public drawing_test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        std::string why;
        context_ = eng::OffscreenContext::Create(720, 1280, &why);
        if (!context_) GTEST_SKIP() << why;
        engine.reset();
        eng::EngineOptions options;
        options.headless = false;
        engine = std::make_unique<eng::Engine>(options);
        engine->RegisterScene("TestScene", [] {});
        engine->LoadSceneImmediate("TestScene");
        context_->Attach(*engine);
        BoardTemplates::Register(engine->prefabs());
    }
    void TearDown() override {
        engine.reset();
        context_.reset();
        DrawingTest::TearDown();
    }

    std::unique_ptr<eng::OffscreenContext> context_;
};

TEST_F(DrawAreaRenderTest, TheLineIsDrawnIntoTheAreasTexture) {
    const nlohmann::json all = {
        {"m_cAnchorL", {true}}, {"m_cAnchorR", {true}}, {"m_cAnchorT", {true}}, {"m_cAnchorB", {true}}};
    Play(board_test::BoardTest::MapText(
        {{T::Blank, T::TB, T::Blank}, {T::LR, T::Draw1, T::LR}, {T::Blank, T::TB, T::Blank}}, {},
        nlohmann::json::array({all})));
    DrawArea* area = Area(0);
    const auto empty = manager->_RenderTexArray.at(0)->ReadPixels();
    Stroke(At(area, "Anchor_T0"), At(area, "Anchor_R0"));
    ASSERT_TRUE(area->IsConnect());
    Step(2);

    const auto pixels = manager->_RenderTexArray.at(0)->ReadPixels();
    const int w = pixels->width(), h = pixels->height();
    ASSERT_GT(w, 0);
    // The line runs from the top edge's middle to the right edge's middle: through the
    // north-east quarter, never through the south-west one.
    EXPECT_GT(pixels->GetPixel(w * 3 / 4, h / 4).w, 0.5f);
    EXPECT_LT(pixels->GetPixel(w / 4, h * 3 / 4).w, 0.1f);
    EXPECT_LT(pixels->GetPixel(w / 10, h / 10).w, 0.1f);
    EXPECT_LT(empty->GetPixel(w * 3 / 4, h / 4).w, 0.1f);
    const eng::Vector4 ink = pixels->GetPixel(w * 3 / 4, h / 4);
    // A finished line is track: light rails over light sleepers, to read on the dark pad.
    EXPECT_GT(ink.x, 0.85f);
    EXPECT_GT(ink.y, 0.7f);
}

}  // namespace
