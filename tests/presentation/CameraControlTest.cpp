/*
 * Moves the camera rig through its views and checks, frame by frame, where the camera is and what
 * the control reports. A view change puts the camera under that view's node at once: a snap also
 * places it there, while a glide works off the remaining offset and turn over the following
 * frames. During a glide, requests without the force flag are dropped. The button tests add a list
 * of views on top; a press picks the view after the current one and asks the same control for it.
 */
#include "src/presentation/CameraControl.h"

#include "engine/render/Camera.h"
#include "src/presentation/RunCameraCtrl.h"
#include "tests/support/EngineFixture.h"

namespace {

using View = CameraControl::eViewType;
using Move = CameraControl::eMoveType;
using Status = CameraControl::eMoveStatus;

class CameraControlTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::GameObject* rig = eng::GameObject::Create(CameraControl::ObjectName);
        control = rig->AddComponent<CameraControl>();
        top = eng::GameObject::Create("Top", rig->transform())->transform();
        top->SetPosition(eng::Vector3(0, 100, 0));
        top->SetEulerAngles(eng::Vector3(90, 0, 0));
        quater = eng::GameObject::Create("Quater", rig->transform())->transform();
        quater->SetPosition(eng::Vector3(0, 60, -40));
        quater->SetEulerAngles(eng::Vector3(55, 0, 0));
        control->_TopViewNode = top;
        control->_QuaterViewNode = quater;
        control->_CloseUpCameraNode = eng::GameObject::Create("CloseUp", rig->transform())->transform();
        eng::GameObject* cam = eng::GameObject::Create("Main Camera", quater);
        control->_MainCamera = cam->AddComponent<eng::Camera>();
        camera = cam->transform();
        // The third-person and first-person nodes are not set here; the tests that use those views
        // add them later.
        control->InitSetting();
        // Gives each test the same start: at rest in the Quater view.
        control->CameraViewChange(View::Quater, Move::None, 0, false);
    }
    static float Distance(const eng::Vector3& a, const eng::Vector3& b) { return glm::length(a - b); }

    CameraControl* control = nullptr;
    eng::Transform* top = nullptr;
    eng::Transform* quater = nullptr;
    eng::Transform* camera = nullptr;
};

TEST_F(CameraControlTest, AGlideArrivesAndOnlyForcedRequestsInterruptIt) {
    EXPECT_EQ(camera->parent(), quater);
    control->CameraViewChange(View::Top, Move::AnimMove, 1.0f, false);
    EXPECT_EQ(control->_CurrentMoveStatus, Status::AnimMove);
    // The camera changes its parent at the start of the glide, while it still stands at the old
    // place.
    EXPECT_EQ(camera->parent(), top);
    Step(10);
    control->CameraViewChange(View::Quater, Move::None, 0, false);  // dropped
    EXPECT_EQ(control->_CurrentViewStatus, View::Top);
    EXPECT_EQ(camera->parent(), top);
    Step(52);  // 1.03 s: position and rotation have arrived
    EXPECT_LT(Distance(camera->position(), top->position()), 1e-3f);
    EXPECT_LT(eng::Angle(camera->rotation(), top->rotation()), 0.1f);
    Step(2);
    EXPECT_EQ(control->_CurrentMoveStatus, Status::Stop);
    control->CameraViewChange(View::Quater, Move::AnimMove, 0.5f, false);
    Step(3);
    // Three frames into a glide of 30, the force flag gets the request through, and the running
    // glide ends with it.
    control->CameraViewChange(View::Top, Move::None, 0, true);  // forced snap
    EXPECT_EQ(control->_CurrentViewStatus, View::Top);
    EXPECT_EQ(control->_CurrentMoveStatus, Status::Stop);
}

TEST_F(CameraControlTest, ResetSnapsToTheTopViewAndForgetsTheTrain) {
    CameraControl::TrainCameraNode node;
    node._CloseUpCamera = eng::GameObject::Create("Anchor")->transform();
    node._CloseUpCamera->SetPosition(eng::Vector3(5, 7, 9));
    control->CameraNodeDataSetting(node);
    // The anchor was only handed over above; the close-up node takes on its position in this
    // frame.
    Step();
    EXPECT_LT(Distance(control->_CloseUpCameraNode->position(), eng::Vector3(5, 7, 9)), 1e-4f);
    control->Reset();
    EXPECT_EQ(control->_CurrentViewStatus, View::Top);
    EXPECT_FALSE(control->_TrainCameraNode._SettingFlg);
    // No frame has passed since Reset, so the camera was moved by the call itself.
    EXPECT_LT(Distance(camera->position(), top->position()), 1e-4f);
    EXPECT_EQ(control->GetCameraRot(View::CloseUp), eng::Vector3(0, 0, 0));
}

// One glide to the top view over 1 s, asked for between frames. The position tween
// (0.95 s) ends on frame 57. The turn adds 1/60 per frame; sixty of those sum to just
// below 1 in single precision, so the 61st frame completes it and the status is Stop
// one frame after that.
TEST_F(CameraControlTest, AOneSecondGlideArrivesOnTime) {
    control->CameraViewChange(View::Top, Move::AnimMove, 1.0f, false);
    Step(56);
    // The local position is the offset still left to the view node, so zero means arrived. Frame
    // 56 is at 0.933 s, just short of the 0.95 s that frame 57 reaches.
    EXPECT_NE(camera->localPosition(), eng::Vector3(0, 0, 0));
    Step();
    EXPECT_EQ(camera->localPosition(), eng::Vector3(0, 0, 0));
    Step(2);  // frame 59: still turning
    EXPECT_GT(eng::Angle(camera->rotation(), top->rotation()), 0.1f);
    Step();  // frame 60: there, to within rounding
    EXPECT_LT(eng::Angle(camera->rotation(), top->rotation()), 1e-2f);
    Step();
    // This is frame 61: the turn is complete, but the status follows one frame later. Code that
    // waits for Stop therefore waits 62 frames for a glide of 1 s.
    EXPECT_EQ(control->_CurrentMoveStatus, Status::AnimMove);
    Step();
    EXPECT_EQ(control->_CurrentMoveStatus, Status::Stop);
    EXPECT_EQ(control->_CurrentViewStatus, View::Top);
}

TEST_F(CameraControlTest, TheViewNodesFollowTheTrainAnchorsAfterTheFrame) {
    eng::GameObject* anchor = eng::GameObject::Create("ThirdAnchor");
    CameraControl::TrainCameraNode node;
    node._ThirdCamera = anchor->transform();
    control->_ThirdPersonNode = eng::GameObject::Create("Third", control->transform())->transform();
    control->CameraNodeDataSetting(node);
    control->CameraViewChange(View::ThirdPersion, Move::None, 0, false);
    // The anchor moves after the snap. The camera hangs under the third-person node, so it can get
    // here only if that node copies the anchor during the coming frame.
    anchor->transform()->SetPosition(eng::Vector3(30, 5, -12));
    anchor->transform()->SetEulerAngles(eng::Vector3(0, 90, 0));
    Step();
    EXPECT_LT(Distance(camera->position(), eng::Vector3(30, 5, -12)), 1e-4f);
    EXPECT_LT(eng::Angle(camera->rotation(), anchor->transform()->rotation()), 0.01f);
}

class RunCameraCtrlTest : public CameraControlTest {
protected:
    void SetUp() override {
        CameraControlTest::SetUp();
        // The cycle below contains the first-person view, whose node the base fixture leaves out.
        control->_FirstPersonNode = eng::GameObject::Create("First", control->transform())->transform();
        button = eng::GameObject::Create("ViewButton")->AddComponent<RunCameraCtrl>();
        button->_InsCameraCtrl = control;
        // The camera starts in Quater, the second entry, so presses lead to CloseUp, FirstPersion
        // and then Top.
        button->_ViewCtrlArray = {View::Top, View::Quater, View::CloseUp, View::FirstPersion};
    }
    RunCameraCtrl* button = nullptr;
};

TEST_F(RunCameraCtrlTest, PressesWalkTheCycle) {
    ASSERT_EQ(control->_CurrentViewStatus, View::Quater);
    button->OnPushCameraViewChange();  // the close-up glides in 0.5 s
    EXPECT_EQ(control->_CurrentViewStatus, View::CloseUp);
    EXPECT_EQ(control->_CurrentMoveStatus, Status::AnimMove);
    button->OnPushCameraViewChange();  // dropped while gliding
    // The dropped press is not counted: the next one still goes from CloseUp to FirstPersion and
    // skips nothing.
    EXPECT_EQ(control->_CurrentViewStatus, View::CloseUp);
    // Half a second is 30 frames; 3 more leave room for rounding in the turn and for the status,
    // which follows a frame later.
    Step(33);
    EXPECT_EQ(control->_CurrentMoveStatus, Status::Stop);

    button->OnPushCameraViewChange();  // snaps to the first-person node
    EXPECT_EQ(control->_CurrentViewStatus, View::FirstPersion);
    EXPECT_EQ(control->_CurrentMoveStatus, Status::Stop);
    EXPECT_EQ(camera->parent(), control->_FirstPersonNode.Get());
    button->OnPushCameraViewChange();  // the last one wraps round to the first
    EXPECT_EQ(control->_CurrentViewStatus, View::Top);
    EXPECT_EQ(camera->parent(), top);
    EXPECT_EQ(control->_CurrentMoveStatus, Status::Stop);
}

TEST_F(RunCameraCtrlTest, AViewOutsideTheCycleOrAMissingPartDoesNothing) {
    // Quater, the current view, is not in this list, so there is no entry to go on from and the
    // press changes nothing.
    button->_ViewCtrlArray = {View::Top, View::CloseUp};
    button->OnPushCameraViewChange();
    EXPECT_EQ(control->_CurrentViewStatus, View::Quater);
    EXPECT_EQ(camera->parent(), quater);

    button->_ViewCtrlArray.clear();
    button->OnPushCameraViewChange();
    // The text says that the list has no entries.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "_ViewCtrlArrayの配列数が0以下"));
    button->_InsCameraCtrl.Reset();
    button->OnPushCameraViewChange();
    // The list is still empty here, yet the missing control gets a warning of its own.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "InsCameraCtrlがnull"));
}

}  // namespace
