/*
 * Checks the driving gear of the locomotives against formulas written out here: wheels turn with
 * the controller's angle and the rods follow it on a crank. Most tests build a bare engine from
 * named children, add the controller and compare the parts after a known number of frames; the
 * last one does it with shipped models. The angle changes by -500 degrees a second, and the rest
 * positions are the base from which the rods are moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "src/content/TrainModelTemplates.h"
#include "src/presentation/locomotiveController.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Vector3;

// Both take degrees, so the expectations can use the controller's angle as it is.
float Sin(float degrees) { return std::sin(glm::radians(degrees)); }
float Cos(float degrees) { return std::cos(glm::radians(degrees)); }

::testing::AssertionResult SameRotation(const eng::Quaternion& got, const eng::Quaternion& want) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so this limit lets through about
    // half a degree.
    if (std::abs(glm::dot(got, want)) > 0.99999f) return ::testing::AssertionSuccess();
    const Vector3 g = eng::EulerAngles(got), w = eng::EulerAngles(want);
    return ::testing::AssertionFailure() << "got (" << g.x << ", " << g.y << ", " << g.z << "), want (" << w.x
                                         << ", " << w.y << ", " << w.z << ")";
}

::testing::AssertionResult Near(const Vector3& got, const Vector3& want) {
    if (glm::length(got - want) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

class locomotiveControllerTest : public test::EngineTest {
protected:
    // A bare locomotive: four wheels and, unless told otherwise, three rods a side at
    // distinct rest positions.
    eng::GameObject* Locomotive(bool rods) {
        eng::GameObject* root = eng::GameObject::Create("train_kisya_001");
        for (const char* name : {"wheelL1", "wheelL2", "wheelR1", "wheelR2"})
            eng::GameObject::Create(name, root->transform());
        const char* names[] = {"lodL1", "lodL2", "lodL3", "lodR1", "lodR2", "lodR3"};
        // Without rods the loop starts at 1: only lodL1 is missing, and the other five are still
        // made.
        for (int i = rods ? 0 : 1; i < 6; ++i) {
            eng::GameObject* rod = eng::GameObject::Create(names[i], root->transform());
            rod->transform()->SetLocalPosition(Rest(i));
        }
        return root;
    }
    // No two rods share a place, so mixed-up rods would be noticed. Index 4, lodR2, rests at (2,
    // 1.4, -1.2), for example; left rods have z 1.2 and right ones -1.2.
    static Vector3 Rest(int i) {
        return Vector3(0.5f * static_cast<float>(i), 1.0f + 0.1f * static_cast<float>(i),
                       i < 3 ? 1.2f : -1.2f);
    }
    static eng::Transform* Child(eng::GameObject* root, const char* name) {
        return root->transform()->Find(name);
    }
};

TEST_F(locomotiveControllerTest, WheelsTurnAndRodsSwingOnTheCrank) {
    eng::GameObject* loco = Locomotive(true);
    auto* controller = loco->AddComponent<locomotiveController>();
    // The steps add up: first 1 frame, then 59 more for 60 in all. The angles checked are -500 /
    // 60, about -8.33, and -500.
    for (const int frames : {1, 59}) {
        Step(frames);
        const float deg = -500.0f * static_cast<float>(frames == 1 ? 1 : 60) / 60.0f;
        SCOPED_TRACE(deg);
        EXPECT_NEAR(controller->deg, deg, 1e-3f);
        EXPECT_TRUE(SameRotation(Child(loco, "wheelL1")->localRotation(), eng::Euler(0, 0, deg)));
        EXPECT_TRUE(SameRotation(Child(loco, "wheelL2")->localRotation(), eng::Euler(0, 0, deg)));
        // The right wheels turn by the opposite angle about their own z axis.
        EXPECT_TRUE(SameRotation(Child(loco, "wheelR1")->localRotation(), eng::Euler(0, 0, -deg)));
        EXPECT_TRUE(SameRotation(Child(loco, "wheelR2")->localRotation(), eng::Euler(0, 0, -deg)));
        // Swings 9 degrees either way around 353, so between 344 and 362, which is -16 to 2 around
        // the full turn.
        const eng::Quaternion mainRod = eng::Euler(9.0f * Sin(deg) + 353.0f, 90.0f, 90.0f);
        for (int side = 0; side < 2; ++side) {
            const std::string s = side == 0 ? "lodL" : "lodR";
            const Vector3 r0 = Rest(side * 3), r1 = Rest(side * 3 + 1), r2 = Rest(side * 3 + 2);
            // The first two rods run on a circle of radius 0.3 whose centre lies 0.3 above the
            // rest position. At -90 degrees the sine is -1 and the rod is exactly back at rest.
            EXPECT_TRUE(Near(Child(loco, (s + "1").c_str())->localPosition(),
                             Vector3(r0.x + 0.3f * Cos(deg), r0.y + 0.3f + 0.3f * Sin(deg), r0.z)));
            EXPECT_TRUE(Near(Child(loco, (s + "2").c_str())->localPosition(),
                             Vector3(r1.x + 0.3f * Cos(deg), r1.y + 0.3f + 0.3f * Sin(deg), r1.z)));
            // -sin(deg - 90) equals cos(deg), so the third rod slides along x in step with the
            // other two but keeps its height.
            EXPECT_TRUE(Near(Child(loco, (s + "3").c_str())->localPosition(),
                             Vector3(r2.x - 0.3f * Sin(deg - 90.0f), r2.y, r2.z)));
            EXPECT_TRUE(SameRotation(Child(loco, (s + "1").c_str())->localRotation(), mainRod));
        }
    }
}

TEST_F(locomotiveControllerTest, NothingMovesAtGameSpeedZero) {
    eng::GameObject* loco = Locomotive(true);
    loco->AddComponent<locomotiveController>();
    // One frame at normal speed first, so the pose that must stay is a moved one and not the rest
    // pose.
    Step(1);
    const eng::Quaternion wheel = Child(loco, "wheelL1")->localRotation();
    const Vector3 rod = Child(loco, "lodL1")->localPosition();
    eng::Time::SetTimeScale(0);
    Step(30);
    EXPECT_TRUE(SameRotation(Child(loco, "wheelL1")->localRotation(), wheel));
    EXPECT_TRUE(Near(Child(loco, "lodL1")->localPosition(), rod));
}

TEST_F(locomotiveControllerTest, WithoutTheFirstLeftRodOnlyTheWheelsTurn) {
    eng::GameObject* loco = Locomotive(false);
    auto* controller = loco->AddComponent<locomotiveController>();
    Step(10);
    EXPECT_FALSE(controller->useLod);
    // lodL2 and lodR1 exist but stay at rest: the one missing rod switches off the rods of both
    // sides.
    EXPECT_TRUE(Near(Child(loco, "lodL2")->localPosition(), Rest(1)));
    EXPECT_TRUE(Near(Child(loco, "lodR1")->localPosition(), Rest(3)));
    // Ten frames turn the wheel by about 83 degrees, far from the identity, which is written with
    // w first.
    EXPECT_FALSE(SameRotation(Child(loco, "wheelR2")->localRotation(), eng::Quaternion(1, 0, 0, 0)));
}

// The shipped models: the steam engines drive their rods, the freight engines only
// their wheels.
TEST_F(locomotiveControllerTest, ShippedLocomotivesFindTheirParts) {
    TrainModelTemplates::Register(engine->prefabs());
    // The first and last numbers of both groups: 1 and 6 have rods, 7 and 12 only wheels.
    for (const int n : {1, 6, 7, 12}) {
        SCOPED_TRACE(n);
        eng::GameObject* model =
            eng::Instantiate(*eng::Resources::LoadPrefab(TrainModelTemplates::LeadPath(n)));
        ASSERT_NE(model, nullptr);
        auto* controller = model->GetComponentInChildren<locomotiveController>();
        ASSERT_NE(controller, nullptr);
        eng::Transform* gear = controller->transform();
        // Read before the Step, while nothing has moved yet. The value is compared only for models
        // with rods.
        const Vector3 rest = gear->Find(n <= 6 ? "lodL1" : "wheelL1")->localPosition();
        Step(5);
        EXPECT_EQ(controller->useLod, n <= 6);
        for (const auto& wheel : controller->wheels) EXPECT_NE(wheel.Get(), nullptr);
        if (n <= 6) {
            for (const auto& rod : controller->lods_left) EXPECT_NE(rod.Get(), nullptr);
            for (const auto& rod : controller->lods_right) EXPECT_NE(rod.Get(), nullptr);
            // The controller keeps the rest position in ll[0], while the rod itself has moved on
            // after five frames, at about -41.7 degrees.
            EXPECT_TRUE(Near(controller->ll[0], rest));
            EXPECT_FALSE(Near(gear->Find("lodL1")->localPosition(), rest));
        }
    }
}

}  // namespace
