/*
 * Runs stage 1 frame by frame and checks how the in-game overlay answers to the run. The fixture
 * leaves each test in the drawing phase, with no line drawn and the trains waiting. Drawing the
 * line sets them off, and the tests then step frames and compare animator state names, the run's
 * phase and its speed type with what the player should get.
 */
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "src/presentation/GameUIControl.h"
#include "src/presentation/RunCameraChange.h"
#include "src/presentation/TrainStartArrowData.h"
#include "tests/game/MainGameFixture.h"

namespace {

using game_test::MainGameTest;

// Stage 1 as the title scene builds it, with the overlay shown and the stage started.
class InGameOverlayTest : public MainGameTest {
protected:
    void SetUp() override {
        MainGameTest::SetUp();
        Build();
        StartStageAndSettle();
    }
    static std::string State(eng::Animator* anim) { return anim->GetCurrentAnimatorStateInfo(0).name; }
    eng::Animator* ViewButton() const { return objects.ui->_RunCameraViewObj->_MyAnim.Get(); }
    // Null when there is no train set or the first one is empty, so a test asserts on the result
    // before using it.
    TrainStartArrowData* Arrow() const {
        auto& sets = game->_TrainManager->_proRunTrainArray();
        return sets.empty() || !sets[0] ? nullptr : sets[0]->_StartArrowCon.Get();
    }
};

TEST_F(InGameOverlayTest, TheStartArrowWearsItsTrainsColourAndLeavesWithTheTrain) {
    TrainStartArrowData* arrow = Arrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->_SprStartArrow->color, eng::Vector4(0, 0, 1, 1));  // train 1 is blue
    EXPECT_TRUE(arrow->_SprStartArrow->gameObject()->activeInHierarchy());
    EXPECT_EQ(State(arrow->_MyAnim.Get()), "wait");
    DrawStraightLine();
    Step();
    EXPECT_EQ(State(arrow->_MyAnim.Get()), "Out_Object");
}

TEST_F(InGameOverlayTest, TheViewButtonComesInOnceTheCameraIsBackAndGoesOnARestart) {
    EXPECT_EQ(State(ViewButton()), "ScaleZeroWait");
    DrawStraightLine();
    // At 60 frames a second this is about 0.33 s, still inside the glide; the 60 frames after it
    // bring the total to 80, about 1.33 s.
    Step(20);  // the glide to the run's view: not yet
    EXPECT_EQ(State(ViewButton()), "ScaleZeroWait");
    Step(60);
    EXPECT_EQ(game->_CameraControl->_CurrentViewStatus, CameraControl::eViewType::Quater);
    EXPECT_NE(State(ViewButton()), "ScaleZeroWait");

    // The reset button starts another attempt and tucks the view button away again.
    eng::Button* reset = nullptr;
    for (eng::Button* b : objects.screen->GetComponentsInChildren<eng::Button>()) {
        // The name sits on the button's parent object, so the match is made one level up.
        if (b->transform()->parent()->gameObject()->name() == "ResetButton") reset = b;
    }
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(reset->Press());
    Step();
    EXPECT_EQ(game->m_ePhase, MainGameManager::PHASE::Draw);
    EXPECT_EQ(State(ViewButton()), "ScaleZeroWait");
}

TEST_F(InGameOverlayTest, HoldingAnOverlayButtonLeavesTheSpeedAlone) {
    DrawStraightLine();
    eng::Button* view = nullptr;
    for (eng::Button* b : objects.screen->GetComponentsInChildren<eng::Button>()) {
        if (b->transform()->parent()->gameObject()->name() == "CameraViewButton") view = b;
    }
    ASSERT_NE(view, nullptr);
    // Three seconds, well past the 80 frames within which the view button comes in, so the touch
    // lands on a button in place.
    Step(180);
    // A finger down on the view button, held.
    const eng::Vector3 centre = view->transform()->position();
    // The button's position serves directly as the touch point, with no camera projection.
    Touch(eng::TouchPhase::Began, eng::Vector2(centre.x, centre.y));
    // Held on open sky for this long, the finger would have switched the run to Spd_3.
    for (int i = 0; i < 10; ++i) Touch(eng::TouchPhase::Stationary, eng::Vector2(centre.x, centre.y));
    EXPECT_TRUE(game->_ButtonPushFlg);
    EXPECT_EQ(game->_CurrentSpdType, MainGameManager::eSpdType::Spd_2);
    Touch(eng::TouchPhase::Ended, eng::Vector2(centre.x, centre.y));
    EXPECT_FALSE(game->_ButtonPushFlg);
}

}  // namespace
