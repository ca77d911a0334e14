/*
 * Drives the tutorial hints frame by frame: the general one, with its fading popup and growing
 * line, and the dedicated one, which is placed by screen shape and stage. SetUp builds a small
 * canvas, a camera rig and a GameUIControl around one TutorialCtrl. The general hint needs
 * InitSetting before it starts, while the dedicated one can be started directly. Most expectations
 * are worked out from a frame time of 1/60 s, so the number of steps before each check matters.
 */
#include "src/presentation/TutorialCtrl.h"

#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "src/presentation/CameraControl.h"
#include "src/presentation/GameUIControl.h"
#include "tests/support/EngineFixture.h"

namespace {

using Stage = TutorialCtrl::StageList;

// The hint's named objects, without animations, and a camera rig whose top view
// stands at (-5, 90, -20).
class TutorialCtrlTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::GameObject* canvas = eng::UiBuilder::CreateCanvas("Canvas")->gameObject();
        eng::GameObject* root = eng::UiBuilder::CreateElement("Tutorial", canvas->transform());
        eng::GameObject* popup = eng::UiBuilder::CreateElement("Popup", root->transform());
        // Both groups start at alpha 0, so the fades are measured from fully hidden.
        popup->AddComponent<eng::CanvasGroup>()->SetAlpha(0.0f);
        eng::Slider* slider = eng::UiBuilder::CreateSlider("Line", root->transform(), eng::Vector2(400, 20));
        slider->gameObject()->AddComponent<eng::CanvasGroup>()->SetAlpha(0.0f);
        eng::GameObject* node = eng::UiBuilder::CreateElement("DedicatedTutorial", root->transform());
        eng::UiBuilder::CreateElement("DedicatedFinger", node->transform());
        for (const char* name : {"S1Line", "S2Line", "S3Line", "S4Line"})
            eng::UiBuilder::CreateElement(name, node->transform());
        eng::GameObject* drawPrefab = eng::UiBuilder::CreateElement("DrawImagePrefab", root->transform());
        eng::UiBuilder::CreateElement("DrawImage", drawPrefab->transform());
        // Added after its child objects exist. The fixture assigns none of them to the component,
        // so it has to find them itself.
        tutorial = root->AddComponent<TutorialCtrl>();
        dedicated = node->transform();

        eng::GameObject* rig = eng::GameObject::Create(CameraControl::ObjectName);
        auto* cameraControl = rig->AddComponent<CameraControl>();
        eng::Transform* top = eng::GameObject::Create("Top", rig->transform())->transform();
        // The x and y of this node come back as -5 and 90 in the placement test below; change them
        // together.
        top->SetLocalPosition(eng::Vector3(-5, 90, -20));
        cameraControl->_TopViewNode = top;
        eng::GameObject* camera = eng::GameObject::Create("Main Camera", top);
        cameraControl->_MainCamera = camera->AddComponent<eng::Camera>();

        ui = eng::GameObject::Create("GameUI")->AddComponent<GameUIControl>();
        ui->_TutorialCtr = tutorial;
    }
    void TearDown() override {
        // The screen size is shared by all tests, and the screen cases change it, so it is put
        // back before the next test runs.
        eng::Screen::SetSize(720, 1280);
        EngineTest::TearDown();
    }
    float PopAlpha() const { return tutorial->popCanvasGroup->alpha(); }

    TutorialCtrl* tutorial = nullptr;
    eng::Transform* dedicated = nullptr;
    GameUIControl* ui = nullptr;
};

TEST_F(TutorialCtrlTest, TheGeneralHintNeedsInitialising) {
    // InitSetting is left out here: both calls must then leave the flags down, and the error must
    // be in the log.
    tutorial->AccGeneralStartTutorial();
    tutorial->GeneralEndTutorial();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "初期化が完了していません。"));
    EXPECT_FALSE(tutorial->_ShowTutorialFlg());
    EXPECT_FALSE(tutorial->_startFlg);
}

TEST_F(TutorialCtrlTest, AHalfSecondFadeInReachesFullOnItsEighthFrame) {
    tutorial->InitSetting();
    Step();  // a frame of 1/60 s before, so the first step sees that frame time
    tutorial->AccGeneralStartTutorial();
    // The growth itself grows by 2/60 a frame, so alpha after n frames is n * (n + 1) / 60: 2, 6,
    // 12 and so on up to 56. The eighth would be 72/60 and is held at 1. The start call already
    // does the first frame, which is why the loop checks before it steps.
    const std::vector<float> expected = {2, 6, 12, 20, 30, 42, 56};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(PopAlpha(), expected[i] / 60.0f, 1e-5f) << "frame " << i + 1;
        EXPECT_NEAR(tutorial->lineCanvasGroup->alpha(), expected[i] / 60.0f, 1e-5f);
        Step();
    }
    EXPECT_EQ(PopAlpha(), 1.0f);
}

TEST_F(TutorialCtrlTest, TheLinePassesOneOnThe31stFrameAfterTheWait) {
    tutorial->InitSetting();
    tutorial->AccGeneralStartTutorial();
    // 3.5 s of wait (211 frames: sixty-odd float sums of 1/60 fall just short of 3.5).
    int waited = 0;
    // A nonzero _acce marks the end of the wait. The limit of 300 keeps the loop from running
    // forever if that never comes.
    while (tutorial->_acce == 0.0f && waited < 300) {
        Step();
        ++waited;
    }
    EXPECT_EQ(waited, 211);
    EXPECT_EQ(tutorial->_length, 0.0f);  // the first frame grows by the growth before it: 0
    // The loop above ended on the line's first frame, so 29 more make frame 30.
    Step(29);
    EXPECT_LT(tutorial->_length, 1.0f);  // frame 30
    EXPECT_FLOAT_EQ(tutorial->line->value(), tutorial->_length);
    Step();
    EXPECT_GT(tutorial->_length, 1.0f);  // frame 31
    // Held for 0.5 s, then back to the start of the cycle with the full wait.
    Step(28);
    EXPECT_GT(tutorial->_length, 1.0f);
    // 0.5 s is 30 frames: 28 frames after the peak the line is still held, and 30 frames after it
    // the cycle has begun again.
    Step(2);
    EXPECT_EQ(tutorial->_length, 0.0f);
    // One frame is about 0.0167 s and two are 0.033 s, so the new wait has counted one frame at
    // most.
    EXPECT_LT(tutorial->_sDelay, 0.02f);  // waiting again from the start
    EXPECT_EQ(tutorial->line->value(), 0.0f);
}

TEST_F(TutorialCtrlTest, EndingAndShowingDuringAFadeHandOver) {
    tutorial->InitSetting();
    Step();
    tutorial->AccGeneralStartTutorial();
    // By the numbers of the fade test above, alpha stands at 12/60 now, so the fade-out begins
    // from a half-finished fade-in.
    Step(2);
    tutorial->GeneralEndTutorial();  // the fade-in gives way to the fade-out
    Step(12);
    EXPECT_EQ(PopAlpha(), 0.0f);
    EXPECT_EQ(tutorial->lineCanvasGroup->alpha(), 0.0f);

    tutorial->AccGeneralStartTutorial();
    Step(2);
    tutorial->GeneralEndTutorial();
    Step(2);
    tutorial->AccGeneralStartTutorial();  // and the fade-out gives way to the fade-in
    Step(12);
    EXPECT_EQ(PopAlpha(), 1.0f);
    EXPECT_EQ(tutorial->lineCanvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(tutorial->_ShowTutorialFlg());
}

// One screen size and stage, with the offset from the top view and the scale expected for them.
struct ScreenCase {
    int width;
    int height;
    Stage stage;
    eng::Vector2 offset;
    float scale;
};

// Builds on the plain fixture, so its TearDown also undoes the size set by each case.
class TutorialScreenTest : public TutorialCtrlTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TutorialScreenTest, TheDedicatedHintSitsAtTheTopViewPlusTheScreensOffset) {
    const ScreenCase c = GetParam();
    eng::Screen::SetSize(c.width, c.height);
    // The size has to be set first: position and scale are read right after this call with no Step
    // between, so they are worked out inside it.
    tutorial->DedicatedStartTutorial(c.stage);
    EXPECT_TRUE(tutorial->_ShowTutorialFlg());
    const eng::Vector3 p = dedicated->localPosition();
    // For the 1080 x 2340 case this gives -5 + 43 = 38 and 90 + 78 = 168.
    EXPECT_FLOAT_EQ(p.x, -5 + c.offset.x);
    EXPECT_FLOAT_EQ(p.y, 90 + c.offset.y);
    EXPECT_FLOAT_EQ(dedicated->localScale().x, c.scale);
    const char* lines[] = {"S1Line", "S2Line", "S3Line", "S4Line"};
    EXPECT_EQ(tutorial->dedicatedLine->name(), lines[static_cast<int>(c.stage) - 1]);
}

// Height over width tells the screens apart: 1280/720 is about 1.78, 2340/1080 about 2.17,
// 2160/1080 exactly 2 and 720/1280 about 0.56. The scale follows that group alone, 0.8 for both
// "2" cases, while their offsets differ with the stage.
INSTANTIATE_TEST_SUITE_P(
    Screens, TutorialScreenTest,
    ::testing::Values(ScreenCase{720, 1280, Stage::Stage1, {-7, -15}, 1.0f},   // "1"
                      ScreenCase{1080, 2340, Stage::Stage3, {43, 78}, 0.75f},  // "2.1"
                      ScreenCase{1000, 2100, Stage::Stage2, {40, 20}, 0.8f},   // 2.1 in floats is "2"
                      ScreenCase{1080, 2160, Stage::Stage4, {-5, 65}, 0.8f},   // "2"
                      ScreenCase{1280, 720, Stage::Stage4, {0, 0}, 1.0f}));    // landscape: "NULL"

TEST_F(TutorialCtrlTest, TheOverlayAsksForOneHintAtATimeAndTheTypeDecidesTheEnd) {
    // No InitSetting before this: the overlay sees to the initialising itself.
    ui->ShowGuideTutorial(GameUIControl::eTutorialType::Standard);
    EXPECT_TRUE(tutorial->_InitEndFlg());
    EXPECT_TRUE(tutorial->_startFlg);
    ui->ShowGuideTutorial(GameUIControl::eTutorialType::Stage02);  // one is showing already
    EXPECT_EQ(tutorial->dedicatedLine.Get(), nullptr);

    ui->HideTutorial(GameUIControl::eTutorialType::Stage03);  // a dedicated end, whatever shows
    EXPECT_FALSE(ui->IsShowHideTutorial());
    EXPECT_TRUE(tutorial->_startFlg);                          // the general line was not told to stop
    ui->HideTutorial(GameUIControl::eTutorialType::Standard);  // nothing shows: ignored
    EXPECT_FALSE(tutorial->_fadeOutFlg);

    // Accepted now because no hint counts as showing, even though the general line was never
    // stopped.
    ui->ShowGuideTutorial(GameUIControl::eTutorialType::Stage02);
    ASSERT_NE(tutorial->dedicatedLine.Get(), nullptr);
    EXPECT_EQ(tutorial->dedicatedLine->name(), "S2Line");
}

}  // namespace
