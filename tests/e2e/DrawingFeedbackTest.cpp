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

    // The first designed line of a stage: its area (by cell) and its two anchors.
    struct Designed {
        int stage = 0;
        DrawArea* area = nullptr;
        std::string from, to, otherFrom, otherTo;  // other*: a second line of the same area
    };
    // Boots the first stage whose design has an area with at least `lines` lines.
    Designed BootDesigned(size_t lines) {
        Designed d;
        const nlohmann::json all = e2e_test::ShippedSolutions();
        for (int stage = 1; stage < 1000 && d.stage == 0; ++stage) {
            const std::string name = StageManager::StageName(stage);
            if (!all.contains(name)) break;
            for (const nlohmann::json& entry : all[name]) {
                if (entry["lines"].size() < lines) continue;
                d.stage = stage;
                d.from = entry["lines"][0][0];
                d.to = entry["lines"][0][1];
                if (lines > 1) {
                    d.otherFrom = entry["lines"][1][0];
                    d.otherTo = entry["lines"][1][1];
                }
                Boot(stage);
                PressStart();
                d.area = AreaAt(entry["cell"][0].get<int>(), entry["cell"][1].get<int>());
                break;
            }
        }
        return d;
    }
};

// The glow follows the finger as one effect and goes out once the finger lifts, so
// nothing stays lit over the next board.
TEST_F(DrawingFeedbackTest, TheFingerGlowFollowsTheStrokeAndGoesOutAfterIt) {
    const Designed d = BootDesigned(1);
    ASSERT_NE(d.area, nullptr);
    DrawArea* area = d.area;
    const eng::Vector3 p = AnchorNamed(*area, d.from)->Position();
    const eng::Vector3 q = AnchorNamed(*area, d.to)->Position();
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
    const Designed d = BootDesigned(1);
    ASSERT_NE(d.area, nullptr);
    DrawArea* area = d.area;
    ASSERT_NE(Ghost(*area), nullptr);
    ASSERT_TRUE(area->_TrackMaterial);
    const eng::Vector3 p = AnchorNamed(*area, d.from)->Position();
    const eng::Vector3 q = AnchorNamed(*area, d.to)->Position();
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

    Stroke(*area, d.from, d.to);
    EXPECT_EQ(slot->sharedMaterial(), area->_TrackMaterial);
    EXPECT_EQ(slot->textureMode, eng::LineRenderer::TextureMode::Tile);
    EXPECT_GT(slot->startWidth, 2.0f);
    EXPECT_EQ(Ghost(*area)->positionCount(), 0);
}

}  // namespace

namespace {

// An area of two lines: after the first, its two anchors rest grey and the ones that
// still wait for a line stay bright; a reset brings them all back.
TEST_F(DrawingFeedbackTest, AnAreaOfSeveralLinesShowsWhichAnchorsStillLackALine) {
    const Designed d = BootDesigned(2);
    ASSERT_NE(d.area, nullptr);
    DrawArea* area = d.area;
    ASSERT_GE(area->_DrawLineArray.size(), 2u);
    Stroke(*area, d.from, d.to);
    for (const std::string& name : {d.from, d.to}) EXPECT_TRUE(AnchorNamed(*area, name)->IsShownTaken()) << name;
    for (const std::string& name : {d.otherFrom, d.otherTo})
        EXPECT_FALSE(AnchorNamed(*area, name)->IsShownTaken()) << name;
    EXPECT_FALSE(area->IsConnect());
    area->ResetDrawLine();
    for (const auto& anchor : area->m_cAnchorsData) EXPECT_FALSE(anchor->IsShownTaken()) << anchor->Name();
}

}  // namespace
