#include "src/media/ParticleBase.h"
#include "src/media/ParticleManager.h"
#include "tests/e2e/TitlePlayKit.h"

namespace {

using e2e_test::TitlePlayTest;
using Type = ParticleManager::ePARTICLE_TYPE;
using eng::TouchPhase;

class DrawingFeedbackTest : public TitlePlayTest {
protected:
    static int LitEffects(Type type) {
        ParticleManager* particles = ParticleManager::Instance();
        int lit = 0;
        for (int i = 0; particles; ++i) {
            ParticleBase* effect = particles->GetParticle(type, i);
            if (!effect) break;
            if (effect->gameObject()->activeInHierarchy()) ++lit;
        }
        return lit;
    }
    static eng::LineRenderer* Ghost(DrawArea& area) { return area._RetractLine.Get(); }
};

// The glow follows the finger as one effect and goes out once the finger lifts, so
// nothing stays lit over the next board.
TEST_F(DrawingFeedbackTest, TheFingerGlowFollowsTheStrokeAndGoesOutAfterIt) {
    Boot(1);
    PressStart();
    DrawArea* area = AreaAt(2, 2);
    ASSERT_NE(area, nullptr);
    const eng::Vector3 p = AnchorNamed(*area, "Anchor_B0")->Position();
    const eng::Vector3 q = AnchorNamed(*area, "Anchor_T0")->Position();
    TouchScreen(TouchPhase::Began, ScreenOf(p));
    for (int i = 1; i <= 12; ++i) TouchScreen(TouchPhase::Moved, ScreenOf(p + (q - p) * (i / 24.0f)));
    EXPECT_EQ(LitEffects(Type::eff_light), 1);
    TouchScreen(TouchPhase::Ended, ScreenOf(p + (q - p) * 0.5f));
    Step(90);
    EXPECT_EQ(LitEffects(Type::eff_light), 0);
    const auto& free = ParticleManager::Instance()->getCreatePossibleList_();
    ASSERT_TRUE(free.count(Type::eff_light));
    EXPECT_EQ(free.at(Type::eff_light).size(), 2u);
}

// A stroke released short of an anchor is no line, but it is seen shrinking back to the
// anchor it left, then it is gone; a finished line is track, a line being drawn a stroke.
TEST_F(DrawingFeedbackTest, AShortStrokeRetractsAndAFinishedLineBecomesTrack) {
    Boot(1);
    PressStart();
    DrawArea* area = AreaAt(2, 2);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(Ghost(*area), nullptr);
    ASSERT_TRUE(area->_TrackMaterial);
    const eng::Vector3 p = AnchorNamed(*area, "Anchor_B0")->Position();
    const eng::Vector3 q = AnchorNamed(*area, "Anchor_T0")->Position();
    TouchScreen(TouchPhase::Began, ScreenOf(p));
    for (int i = 1; i <= 8; ++i) TouchScreen(TouchPhase::Moved, ScreenOf(p + (q - p) * (i / 16.0f)));
    eng::LineRenderer* slot = area->_DrawLineArray[0].m_cLineRenderer.Get();
    EXPECT_NE(slot->sharedMaterial(), area->_TrackMaterial);
    EXPECT_EQ(slot->textureMode, eng::LineRenderer::TextureMode::Stretch);
    TouchScreen(TouchPhase::Ended, ScreenOf(p + (q - p) * 0.5f));

    EXPECT_EQ(area->_DrawLineArray[0]._DrawStatus, DrawArea::LineData::DrawStatus::None);
    EXPECT_EQ(slot->positionCount(), 0);
    ASSERT_GE(Ghost(*area)->positionCount(), 2);
    const float startLength = glm::distance(Ghost(*area)->positions().front(), Ghost(*area)->positions().back());
    Step(6);
    ASSERT_GE(Ghost(*area)->positionCount(), 2);
    const float laterLength = glm::distance(Ghost(*area)->positions().front(), Ghost(*area)->positions().back());
    EXPECT_LT(laterLength, startLength);
    EXPECT_NEAR(glm::distance(Ghost(*area)->positions().front(), p), 0.0f, 0.5f);
    Step(20);
    EXPECT_EQ(Ghost(*area)->positionCount(), 0);

    Stroke(*area, "Anchor_B0", "Anchor_T0");
    EXPECT_EQ(slot->sharedMaterial(), area->_TrackMaterial);
    EXPECT_EQ(slot->textureMode, eng::LineRenderer::TextureMode::Tile);
    EXPECT_GT(slot->startWidth, 2.0f);
    EXPECT_EQ(Ghost(*area)->positionCount(), 0);
}

}  // namespace
