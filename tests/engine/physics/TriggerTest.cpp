#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace test {
namespace {

using eng::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A kinematic body whose trigger sits on a child, moved 0.5 along x before each step
// through a static unit box at x = 5: overlapping only from 4.5 to 5.5 (touching faces at
// 4 and 6 are no contact).
TEST_F(PhysicsTest, MovingKinematicTriggerEntersStaysAndExits) {
    eng::GameObject* car = eng::GameObject::Create("car");
    car->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    eng::BoxCollider* sensor = MakeBox("sensor", Vector3(0), Vector3(1), true, car->transform());
    eng::BoxCollider* item = MakeBox("item", Vector3(5, 0, 0));
    Record(car->transform());
    Record(sensor);
    Record(item);
    EXPECT_EQ(sensor->attachedRigidbody(), car->GetComponent<eng::Rigidbody>());

    for (int step = 1; step <= 14; ++step) {
        car->transform()->SetPosition(Vector3(0.5f * static_cast<float>(step), 0, 0));
        StepFixed(1);
    }
    // The item sees the sensor; the sensor's object and the body's object see the item.
    EXPECT_THAT(events, ElementsAre("sensor:Enter:item@9", "car:Enter:item@9", "item:Enter:sensor@9",
                                    "sensor:Stay:item@10", "car:Stay:item@10", "item:Stay:sensor@10",
                                    "sensor:Stay:item@11", "car:Stay:item@11", "item:Stay:sensor@11",
                                    "sensor:Exit:item@12", "car:Exit:item@12", "item:Exit:sensor@12"));
    EXPECT_EQ(physics().TriggerPairCount(), 0u);
}

// Nothing moves and nobody has a Rigidbody: the sensor still reports the box inside it at
// every step. Disabled colliders, colliders on inactive objects and layers that ignore
// each other take no part.
TEST_F(PhysicsTest, StaticSensorReportsAStaticColliderInsideEveryStep) {
    eng::GameObject* anchor = eng::GameObject::Create("anchor");
    auto* sensor = anchor->AddComponent<eng::SphereCollider>();
    sensor->SetRadius(1.0f);
    sensor->SetIsTrigger(true);
    Record(sensor);
    MakeBox("inside", Vector3(0.2f, 0, 0), Vector3(0.5f))->gameObject()->SetTag("ConneCollision");
    MakeBox("outside", Vector3(3, 0, 0));
    MakeBox("disabled", Vector3(0), Vector3(0.5f))->SetEnabled(false);
    MakeBox("inactive", Vector3(0), Vector3(0.5f))->gameObject()->SetActive(false);
    MakeBox("ignoredLayer", Vector3(0), Vector3(0.5f))->gameObject()->SetLayer(11);
    eng::Physics::IgnoreLayerCollision(0, 11);

    StepFixed(4);
    EXPECT_THAT(events, ElementsAre("anchor:Enter:inside@1", "anchor:Stay:inside@2", "anchor:Stay:inside@3",
                                    "anchor:Stay:inside@4"));
}

TEST_F(PhysicsTest, DestroyedColliderGivesExitToTheOtherSideOnly) {
    eng::BoxCollider* sensor = MakeBox("sensor", Vector3(0), Vector3(2), true);
    eng::BoxCollider* coin = MakeBox("coin", Vector3(0));
    Record(sensor);
    Record(coin);
    StepFixed(1);
    ASSERT_THAT(events, ElementsAre("sensor:Enter:coin@1", "coin:Enter:sensor@1"));
    events.clear();

    eng::Destroy(coin->gameObject());
    Step();  // destroyed at the end of this frame; a fixed step of this frame still saw it
    ASSERT_FALSE(events.empty());
    EXPECT_THAT(events.back(), ::testing::StartsWith("sensor:Exit:coin@"));
    EXPECT_THAT(events, ::testing::Not(::testing::Contains(::testing::StartsWith("coin:Exit"))));
    events.clear();
    StepFixed(2);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(physics().TriggerPairCount(), 0u);
}

TEST_F(PhysicsTest, DisabledColliderEndsItsPairsAtTheNextStep) {
    eng::BoxCollider* sensor = MakeBox("sensor", Vector3(0), Vector3(2), true);
    eng::BoxCollider* coin = MakeBox("coin", Vector3(0));
    Record(sensor);
    Record(coin);
    StepFixed(1);
    events.clear();

    coin->SetEnabled(false);
    EXPECT_THAT(events, IsEmpty());
    StepFixed(1);
    EXPECT_THAT(events, ElementsAre("sensor:Exit:coin@2", "coin:Exit:sensor@2"));
    events.clear();

    coin->SetEnabled(true);
    StepFixed(1);
    EXPECT_THAT(events, ElementsAre("sensor:Enter:coin@3", "coin:Enter:sensor@3"));
}

// Two cars' sensors see each other's boxes in one step; the first callback disables its
// own box. The other side still gets its Enter, and both pairs end at the next step.
struct DisableOwnBoxOnEnter : eng::Component {
    eng::BoxCollider* box = nullptr;
    void OnTriggerEnter(eng::Collider&) override { box->SetEnabled(false); }
};

TEST_F(PhysicsTest, ColliderDisabledByACallbackStillReachesThisStepsOtherEvents) {
    eng::BoxCollider* boxA = MakeBox("a", Vector3(0));
    eng::BoxCollider* sensorA = MakeBox("sensorA", Vector3(0), Vector3(1.2f), true, boxA->transform());
    eng::BoxCollider* boxB = MakeBox("b", Vector3(0.5f, 0, 0));
    eng::BoxCollider* sensorB =
        MakeBox("sensorB", Vector3(0.5f, 0, 0), Vector3(1.2f), true, boxB->transform());
    sensorA->gameObject()->AddComponent<DisableOwnBoxOnEnter>()->box = boxA;
    sensorB->gameObject()->AddComponent<DisableOwnBoxOnEnter>()->box = boxB;
    Record(sensorA);
    Record(sensorB);
    StepFixed(1);
    EXPECT_THAT(events, ::testing::IsSupersetOf({"sensorA:Enter:b@1", "sensorB:Enter:a@1"}));
    EXPECT_FALSE(boxA->enabled());
    EXPECT_FALSE(boxB->enabled());
    events.clear();
    StepFixed(1);
    EXPECT_THAT(events, ::testing::IsSupersetOf({"sensorA:Exit:b@2", "sensorB:Exit:a@2"}));
}

}  // namespace
}  // namespace test
