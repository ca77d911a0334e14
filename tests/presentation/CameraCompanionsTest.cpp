/*
 * Checks two small helpers that set their own transform: an anchor that hovers near a train, and a
 * board that turns towards the camera. Each test poses the objects, lets a frame pass and compares
 * world positions or directions.
 */
#include "engine/render/Camera.h"
#include "src/presentation/BillBoardSystem.h"
#include "src/presentation/TrainCloseUpCamera.h"
#include "tests/support/EngineFixture.h"

namespace {

class CameraCompanionsTest : public test::EngineTest {};

TEST_F(CameraCompanionsTest, TheCloseUpAnchorHoversAtAFixedHeightWhateverTheTrainDoes) {
    eng::GameObject* train = eng::GameObject::Create("Lead");
    eng::GameObject* anchor = eng::GameObject::Create("CloseUp", train->transform());
    anchor->transform()->SetLocalEulerAngles(eng::Vector3(58, 0, 0));
    auto* follow = anchor->AddComponent<TrainCloseUpCamera>();
    EXPECT_EQ(anchor->transform()->localPosition(), eng::Vector3(10, 50, -20));
    follow->_ParentTrs = train->transform();

    train->transform()->SetPosition(eng::Vector3(30, 7, 40));
    train->transform()->SetEulerAngles(eng::Vector3(0, 90, 0));
    Step();
    const eng::Vector3 at = anchor->transform()->position();
    // The offsets 10 and -20 are added along the world's axes and do not turn with the train: 30 +
    // 10 = 40 and 40 - 20 = 20.
    EXPECT_NEAR(at.x, 40, 1e-4f);
    EXPECT_NEAR(at.y, 50, 1e-4f);  // a height, not an offset from the train's
    EXPECT_NEAR(at.z, 20, 1e-4f);
    // The train's turn is taken back out: the anchor keeps its own tilt in the world.
    EXPECT_LT(eng::Angle(anchor->transform()->rotation(), eng::Euler(58, 0, 0)), 0.01f);
}

TEST_F(CameraCompanionsTest, ABillboardFacesTheCameraAndComplainsWithoutOne) {
    eng::GameObject* board = eng::GameObject::Create("Label");
    auto* billboard = board->AddComponent<BillBoardSystem>();
    Step();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "カメラがアタッチされていません。"));

    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition(eng::Vector3(0, 10, -10));
    billboard->SetMainCameraInstance(cameraObject->AddComponent<eng::Camera>());
    Step();
    const eng::Vector3 towards = glm::normalize(eng::Vector3(0, 10, -10));
    // The board stands at the origin, so the camera's position is also the direction to it. A dot
    // product above 0.9999 allows less than one degree of error.
    EXPECT_GT(glm::dot(board->transform()->forward(), towards), 0.9999f);
}

}  // namespace
