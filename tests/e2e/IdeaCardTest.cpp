#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Text.h"
#include "src/board/PanelData.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/presentation/GameUIControl.h"
#include "src/presentation/StageIdeaCard.h"
#include "tests/e2e/TitlePlayKit.h"

namespace {

using e2e_test::TitlePlayTest;

class IdeaCardTest : public TitlePlayTest {
protected:
    static StageIdeaCard* Card() { return Game()->_GameUIControl->_IdeaCard.Get(); }
    static bool CardOnScreen() { return Card() && Card()->gameObject()->activeInHierarchy(); }
    static bool IdleHintShown() { return Game()->_GameUIControl->IsShowHideTutorial(); }
    // Screen points of the tiles where the trains start and end.
    std::vector<eng::Vector2> StartsAndGoals() const {
        std::vector<eng::Vector2> points;
        StageManager* board = Game()->m_cStageManager.Get();
        for (int t = 0; t < board->GetCurrentStageTrainNum(); ++t) {
            for (const Vector2Int rowColumn : {board->GetTrainStartPos(t), board->GetTrainGoalPos(t)}) {
                const PanelData* tile = board->GetData(rowColumn.y, rowColumn.x);
                if (tile) points.push_back(ScreenOf(tile->transform()->position()));
            }
        }
        return points;
    }
};

// Stage 5 brings in the second train: its card names the idea and rings every start and
// goal, holds the idle hint back, and goes at the first line, never to come back.
TEST_F(IdeaCardTest, TheCardExplainsTheNewIdeaUntilTheFirstLine) {
    Boot(5);
    PressStart();
    StageIdeaCard* card = Card();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->IsShown());
    EXPECT_TRUE(CardOnScreen());
    EXPECT_EQ(card->_TitleText->text(), "TWO TRAINS");
    EXPECT_EQ(card->_BodyText->text(), card->Card()->Text);

    // One ring per start and goal, drawn where the camera shows the tile.
    const std::vector<eng::Vector2> tiles = StartsAndGoals();
    ASSERT_EQ(tiles.size(), 4u);
    std::vector<eng::RectTransform*> rings;
    for (eng::Transform* child : card->_RingLayer->transform()->children()) {
        if (child->gameObject()->activeInHierarchy()) rings.push_back(child->gameObject()->GetComponent<eng::RectTransform>());
    }
    ASSERT_EQ(rings.size(), tiles.size());
    const float tile = glm::distance(ScreenOf(eng::Vector3(0)), ScreenOf(eng::Vector3(StageManager::_MAP_PANEL_SIZE, 0, 0)));
    for (const eng::Vector2& at : tiles) {
        int around = 0;
        for (eng::RectTransform* ring : rings) {
            const eng::Vector2 centre = eng::RectTransformUtility::GetScreenCenter(*ring);
            if (glm::distance(centre, at) < 0.1f * tile) ++around;
        }
        EXPECT_EQ(around, 1) << at.x << ", " << at.y;
    }
    for (const StageIdeaCard::Ring& ring : card->Rings()) EXPECT_GT(ring.screenDiameter, tile);

    // Five idle seconds: the card is the hint, the general one stays away.
    Step(300);
    EXPECT_TRUE(card->IsShown());
    EXPECT_FALSE(IdleHintShown());

    DrawArea* area = Game()->m_cDrawAreaManager->m_cDrawAreas[0].Get();
    ASSERT_NE(area, nullptr);
    const AnchorData* from = area->m_cAnchorsData.front().Get();
    ASSERT_NE(from, nullptr);
    TouchScreen(eng::TouchPhase::Began, ScreenOf(from->Position()));
    EXPECT_FALSE(card->IsShown());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(StageIdeaCard::SeenStageKey), 5);
    EXPECT_FALSE(store->HasUnsavedChanges());
    TouchScreen(eng::TouchPhase::Ended, ScreenOf(from->Position()));
    Step(30);
    EXPECT_FALSE(CardOnScreen());
    EXPECT_TRUE(card->_RingLayer->transform()->children().empty()) << "the rings go with the card";

    // A retry of the stage goes straight to drawing.
    Game()->Reset();
    Step(10);
    EXPECT_FALSE(CardOnScreen());
}

// A tap on the card puts it away; the idle hint then works as on any stage.
TEST_F(IdeaCardTest, ATapPutsTheCardAwayAndTheIdleHintReturns) {
    Boot(15);
    PressStart();
    StageIdeaCard* card = Card();
    ASSERT_TRUE(card && card->IsShown());
    EXPECT_EQ(card->Focus(), (std::vector<StageIdeas::Focus>{card->Focus().front()}));
    EXPECT_EQ(card->Focus().front().size, 2);
    const eng::Vector2 at = eng::RectTransformUtility::GetScreenCenter(*card->GetComponent<eng::RectTransform>());
    TouchScreen(eng::TouchPhase::Began, at);
    TouchScreen(eng::TouchPhase::Ended, at);
    EXPECT_FALSE(card->IsShown());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(StageIdeaCard::SeenStageKey), 15);
    Step(30);
    EXPECT_FALSE(CardOnScreen());
    Step(200);
    EXPECT_TRUE(IdleHintShown());
}

// No card where nothing new comes, nor where the player has seen the card already (the
// stored stage is the highest whose card was put away).
struct Quiet {
    int stage;
    int seen;
};

class QuietStageTest : public IdeaCardTest, public ::testing::WithParamInterface<Quiet> {};

TEST_P(QuietStageTest, GoesStraightToDrawing) {
    const Quiet c = GetParam();
    eng::PlayerPrefs::SetInt(StageIdeaCard::SeenStageKey, c.seen);
    Boot(c.stage);
    PressStart();
    ASSERT_NE(Card(), nullptr);
    EXPECT_FALSE(CardOnScreen());
    EXPECT_FALSE(Card()->IsShown());
    Step(200);
    EXPECT_TRUE(IdleHintShown());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(StageIdeaCard::SeenStageKey), c.seen);
}

INSTANTIATE_TEST_SUITE_P(Stages, QuietStageTest, ::testing::Values(Quiet{9, 0}, Quiet{5, 5}, Quiet{6, 7}),
                         [](const auto& info) {
                             return "Stage" + std::to_string(info.param.stage) + "Seen" + std::to_string(info.param.seen);
                         });

}  // namespace
