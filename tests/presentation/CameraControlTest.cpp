#include "src/presentation/CameraControl.h"

#include "engine/render/Camera.h"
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
        control->InitSetting();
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
    control->CameraViewChange(View::Top, Move::None, 0, true);  // forced snap
    EXPECT_EQ(control->_CurrentViewStatus, View::Top);
    EXPECT_EQ(control->_CurrentMoveStatus, Status::Stop);
}

TEST_F(CameraControlTest, ResetSnapsToTheTopViewAndForgetsTheTrain) {
    CameraControl::TrainCameraNode node;
    node._CloseUpCamera = eng::GameObject::Create("Anchor")->transform();
    node._CloseUpCamera->SetPosition(eng::Vector3(5, 7, 9));
    control->CameraNodeDataSetting(node);
    Step();
    EXPECT_LT(Distance(control->_CloseUpCameraNode->position(), eng::Vector3(5, 7, 9)), 1e-4f);
    control->Reset();
    EXPECT_EQ(control->_CurrentViewStatus, View::Top);
    EXPECT_FALSE(control->_TrainCameraNode._SettingFlg);
    EXPECT_LT(Distance(camera->position(), top->position()), 1e-4f);
    EXPECT_EQ(control->GetCameraRot(View::CloseUp), eng::Vector3(0, 0, 0));
}

}  // namespace
