/*
 * Runs the fade overlay through its animator states Disable, In, Enable and Out and checks the
 * flags that other code waits on. StartFadeIn and StartFadeOut set the Switch parameter, the
 * animator changes state at the end of a frame, and the overlay's Update turns the state into
 * Enable and IsBusy one frame later. Enable holds from the start of the fade in to the end of the
 * fade out, IsBusy only while a fade runs. Requests made during a fade are dropped, not queued.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "src/content/ScreenObjectBuilder.h"
#include "src/shell/ScreenOutManager.h"
#include "tests/shell/ShellFixture.h"

namespace {

class ScreenOutTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        shell_test::ShellTest::SetUp();
        overlay = ScreenObjectBuilder::BuildScreenOutOverlay();
        animator = overlay->GetComponent<eng::Animator>();
        group = overlay->GetComponent<eng::CanvasGroup>();
        image = overlay->transform()->Find("Image")->gameObject();
        ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
        // One frame lets the animator settle in its first state, so each test starts with the
        // overlay down and idle.
        Step();
    }
    bool In(std::string_view state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
    // Fades in fully: Disable -> In -> Enable.
    void FadeIn() {
        overlay->StartFadeIn();
        // Both conditions are needed: Enable is already true during the fade, and only the end of
        // IsBusy tells that the overlay rests at full alpha.
        ASSERT_GT(StepUntil([&] { return overlay->Enable() && !overlay->IsBusy(); }), 0);
    }

    ScreenOutManager* overlay = nullptr;
    eng::Animator* animator = nullptr;
    eng::CanvasGroup* group = nullptr;
    eng::GameObject* image = nullptr;
};

TEST_F(ScreenOutTest, FlagsFollowTheStatesThroughAFadeInAndOut) {
    EXPECT_FALSE(overlay->Enable());
    EXPECT_FALSE(overlay->IsBusy());
    EXPECT_FALSE(image->activeSelf());

    overlay->StartFadeIn();
    Step(2);  // the animator enters In at the end of the first frame; Update sees it in the second
    EXPECT_TRUE(In("Base Layer.In"));
    EXPECT_TRUE(overlay->Enable());
    EXPECT_TRUE(overlay->IsBusy());
    EXPECT_TRUE(image->activeSelf());
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);

    // About a quarter of a second to come up.
    const int frames = StepUntil([&] { return !overlay->IsBusy(); });
    // Together with the two frames stepped before, this makes 14 to 18 frames, 0.23 to 0.30 s.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 16);
    EXPECT_TRUE(In("Base Layer.Enable"));
    EXPECT_TRUE(overlay->Enable());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    overlay->StartFadeOut();
    Step(2);
    EXPECT_TRUE(In("Base Layer.Out"));
    EXPECT_TRUE(overlay->Enable());
    EXPECT_TRUE(overlay->IsBusy());

    // Waiting for Enable to fall covers the whole fade out, since it stays true until Disable is
    // reached.
    ASSERT_GT(StepUntil([&] { return !overlay->Enable(); }), 0);
    EXPECT_TRUE(In("Base Layer.Disable"));
    EXPECT_FALSE(overlay->IsBusy());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(image->activeSelf());
}

TEST_F(ScreenOutTest, FadeOutDuringTheFadeInIsDroppedAndTheOverlayStaysUp) {
    overlay->StartFadeIn();
    Step(3);
    ASSERT_TRUE(overlay->IsBusy());
    overlay->StartFadeOut();
    // Switch is true for up and false for down. It is unchanged, so the request is gone and the
    // overlay does not go down once the fade in ends.
    EXPECT_TRUE(animator->GetBool("Switch"));

    Step(60);
    EXPECT_TRUE(In("Base Layer.Enable"));
    EXPECT_TRUE(overlay->Enable());
    EXPECT_FALSE(overlay->IsBusy());
    EXPECT_TRUE(image->activeSelf());
}

TEST_F(ScreenOutTest, FadeInDuringTheFadeOutIsDropped) {
    FadeIn();
    overlay->StartFadeOut();
    Step(3);
    ASSERT_TRUE(overlay->IsBusy());
    overlay->StartFadeIn();
    // The mirror case: Switch stays false, and after 60 frames the overlay is down.
    EXPECT_FALSE(animator->GetBool("Switch"));
    Step(60);
    EXPECT_FALSE(overlay->Enable());
}

TEST_F(ScreenOutTest, QuickEndFinishesAFadeAndIsIgnoredWhileIdle) {
    overlay->QuickEnd();
    // Ignoring the call while idle matters: a Quick left set would cut short the next fade.
    EXPECT_FALSE(animator->GetBool("Quick"));

    overlay->StartFadeIn();
    Step(2);
    ASSERT_TRUE(overlay->IsBusy());
    overlay->QuickEnd();
    // Two frames are enough here, against the 14 or more of a full fade, so the jump to Enable
    // comes from Quick.
    Step(2);
    EXPECT_TRUE(In("Base Layer.Enable"));
    EXPECT_FALSE(overlay->IsBusy());
    EXPECT_FALSE(animator->GetBool("Quick"));  // used up by the fade it ended

    overlay->QuickEnd();  // up and resting: not busy, nothing to end
    EXPECT_FALSE(animator->GetBool("Quick"));

    overlay->StartFadeOut();
    Step(2);
    overlay->QuickEnd();
    Step(2);
    EXPECT_TRUE(In("Base Layer.Disable"));
    EXPECT_FALSE(overlay->Enable());
}

}  // namespace
