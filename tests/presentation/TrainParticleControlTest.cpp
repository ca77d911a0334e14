/*
 * Checks how exhaust puffs and smoke are hung on a train car. Nodes on the car mark where they
 * come out, separate carrier objects are moved to those nodes, and the particle instances become
 * children of the carriers. SetUp wires nodes, carriers and templates by hand, and the first Step
 * lets the control collect its exhaust nodes, so it comes before puffs are created. Destruction
 * takes effect at the end of a frame, so tests step once more before they count what is left.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "src/content/TrainModelTemplates.h"
#include "src/presentation/TrainEffectTemplates.h"
#include "src/presentation/TrainParticleControl.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Vector3;

class TrainParticleControlTest : public test::EngineTest {
protected:
    // A car with two exhaust points (the first with a child of its own, which is no
    // exhaust point), a smoke node, three carriers and plain templates.
    void SetUp() override {
        test::EngineTest::SetUp();
        car = eng::GameObject::Create("Car");
        control = car->AddComponent<TrainParticleControl>();
        eng::GameObject* parent = eng::GameObject::Create("ExhaustgasParent", car->transform());
        points[0] = eng::GameObject::Create("Exhaustgas_01", parent->transform());
        points[1] = eng::GameObject::Create("Exhaustgas_02", parent->transform());
        eng::GameObject::Create("Nested", points[0]->transform());
        // The points lie away from the car's origin and on opposite sides of it, so turning the
        // car moves both of them and a mix-up of the two would show.
        points[0]->transform()->SetLocalPosition(Vector3(-3, 0.6f, 0.8f));
        points[1]->transform()->SetLocalPosition(Vector3(-3, 0.6f, -0.8f));
        smokeNode = eng::GameObject::Create("SmokeNode", car->transform());
        smokeNode->transform()->SetLocalPosition(Vector3(2.5f, 4, 0));
        control->_ExhaustgasParent = parent->transform();
        control->_SmokeNode = smokeNode->transform();
        // The carriers are created without a parent, so they do not move with the car by
        // themselves; the control has to place them.
        control->_effSmokeCreateNode = eng::GameObject::Create("SmokeCarrier");
        control->_effExhaustgas = {eng::GameObject::Create("Carrier_01"),
                                   eng::GameObject::Create("Carrier_02")};
        control->_eff_smoke_Template = {"Smoke", [] { return eng::GameObject::Create("Smoke"); }};
        // Counts its calls, so a test knows how many puffs were built even after some of them are
        // destroyed.
        control->_eff_Exhaustgas_Template = {"Puff", [this] {
                                                 ++puffsBuilt;
                                                 return eng::GameObject::Create("Puff");
                                             }};
    }
    eng::GameObject* Carrier(int i) const { return control->_effExhaustgas[static_cast<size_t>(i)].Get(); }
    // Index i means the same exhaust point here and in Carrier. The array has its entries only
    // after the nodes are collected, so call this after the first Step.
    eng::GameObject* Puff(int i) const { return control->_InsExhaustgasEff[static_cast<size_t>(i)].Get(); }

    eng::GameObject* car = nullptr;
    TrainParticleControl* control = nullptr;
    eng::GameObject* points[2] = {};
    eng::GameObject* smokeNode = nullptr;
    int puffsBuilt = 0;
};

TEST_F(TrainParticleControlTest, TheDirectChildrenOfTheParentAreTheExhaustPoints) {
    Step(1);
    ASSERT_EQ(control->_ExhaustgasNodeArray.size(), 2u);
    EXPECT_EQ(control->_ExhaustgasNodeArray[0].Get(), points[0]->transform());
    EXPECT_EQ(control->_ExhaustgasNodeArray[1].Get(), points[1]->transform());
    EXPECT_EQ(control->_InsExhaustgasEff.size(), 2u);
}

TEST_F(TrainParticleControlTest, CarriersFollowTheirNodesByPositionOnly) {
    Step(1);
    // The carrier gets a turn of its own, 45 degrees, while the car below turns by 90. Finding 45
    // again at the end shows that the node's rotation was not copied.
    Carrier(0)->transform()->SetEulerAngles(Vector3(0, 45, 0));
    car->transform()->SetPosition(Vector3(20, 0, 30));
    car->transform()->SetEulerAngles(Vector3(0, 90, 0));
    Step(1);
    // The car's turn goes through float arithmetic, so positions are compared within a small
    // distance and not for equality.
    const auto near = [](const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(Carrier(0)->transform()->position(), points[0]->transform()->position()));
    EXPECT_TRUE(near(Carrier(1)->transform()->position(), points[1]->transform()->position()));
    EXPECT_TRUE(near(control->_effSmokeCreateNode.Get()->transform()->position(),
                     smokeNode->transform()->position()));
    EXPECT_NEAR(Carrier(0)->transform()->eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(TrainParticleControlTest, EachNewPuffReplacesTheOldOne) {
    Step(1);
    control->CreateExhaustgasParticle();
    eng::GameObject* first = Puff(0);
    control->CreateExhaustgasParticle();
    Step(1);  // destruction happens at the end of the frame
    // Two calls for two exhaust points build 2 * 2 = 4 puffs, of which one per carrier remains.
    EXPECT_EQ(puffsBuilt, 4);
    EXPECT_NE(Puff(0), first);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Puff(i), nullptr);
        EXPECT_EQ(Puff(i)->transform()->parent(), Carrier(i)->transform());
        EXPECT_EQ(Carrier(i)->transform()->childCount(), 1);
    }
    control->DesExhaustgas();
    Step(1);
    EXPECT_EQ(Puff(0), nullptr);
    EXPECT_EQ(Puff(1), nullptr);
    EXPECT_EQ(Carrier(0)->transform()->childCount(), 0);
}

TEST_F(TrainParticleControlTest, PuffingStopsAtTheFirstMissingCarrier) {
    Step(1);
    // A gap at index 0 ends the round at once, so even the valid second carrier gets nothing and
    // the count stays 0. With the gap at index 1 the first carrier has had its puff by then, and
    // the count is 1.
    control->_effExhaustgas = {nullptr, eng::GameObject::Create("OnlySecond")};
    control->CreateExhaustgasParticle();
    EXPECT_EQ(puffsBuilt, 0);
    control->_effExhaustgas = {eng::GameObject::Create("OnlyFirst"), nullptr};
    control->CreateExhaustgasParticle();
    EXPECT_EQ(puffsBuilt, 1);
    EXPECT_NE(Puff(0), nullptr);
    EXPECT_EQ(Puff(1), nullptr);
}

// A model with one exhaust point and two carriers: the point it has puffs, with a warning.
TEST_F(TrainParticleControlTest, MoreCarriersThanExhaustPoints) {
    eng::Destroy(points[1]);
    Step(1);
    // The destroyed point is gone only once the frame has ended, so the nodes are collected again
    // after the Step, when the parent has one child left.
    control->CollectExhaustgasNodes();
    ASSERT_EQ(control->_InsExhaustgasEff.size(), 1u);
    control->CreateExhaustgasParticle();
    EXPECT_EQ(puffsBuilt, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "exhaust point"));
}

TEST_F(TrainParticleControlTest, SmokeComesAndGoes) {
    Step(1);
    control->DesSmoke();  // nothing to remove
    Step(1);
    control->CreateSmakeParticle();
    eng::GameObject* smoke = control->_InsSmokeEff.Get();
    ASSERT_NE(smoke, nullptr);
    // Like the puffs, the smoke hangs under its carrier and not under the node on the car.
    EXPECT_EQ(smoke->transform()->parent(), control->_effSmokeCreateNode.Get()->transform());
    control->DesSmoke();
    Step(1);
    EXPECT_EQ(control->_InsSmokeEff.Get(), nullptr);
}

// A car that takes the nodes of its model, then swaps the model: the puffs of the old
// exhaust points go, the new points puff from the same carriers.
TEST_F(TrainParticleControlTest, ACarFollowsTheNodesOfItsModel) {
    TrainModelTemplates::Register(engine->prefabs());
    // These replace the plain templates from SetUp, so puffsBuilt does not count in this test.
    control->_eff_smoke_Template = *eng::Resources::LoadPrefab(TrainEffectTemplates::kSmokePath);
    control->_eff_Exhaustgas_Template = *eng::Resources::LoadPrefab(TrainEffectTemplates::kExhaustgasPath);
    Step(1);
    control->CreateExhaustgasParticle();
    eng::GameObject* oldPuff = Puff(0);
    ASSERT_NE(oldPuff, nullptr);

    eng::GameObject* model =
        eng::Instantiate(*eng::Resources::LoadPrefab(TrainModelTemplates::LeadPath(1)), car->transform());
    control->_SmokeNode = model->transform()->FindDeep(TrainParticleControl::kSmokeNodeName);
    control->_ExhaustgasParent = model->transform()->FindDeep(TrainParticleControl::kExhaustgasParentName);
    // Both node references are set before this call, because the collection reads the children of
    // the exhaust parent. Puff(0) is null right afterwards, while the old object is looked for on
    // the carrier only after the next frame.
    control->CollectExhaustgasNodes();
    ASSERT_NE(control->_SmokeNode.Get(), nullptr);
    ASSERT_EQ(control->_ExhaustgasNodeArray.size(), 2u);
    EXPECT_EQ(Puff(0), nullptr);

    // With the car moved away from the origin, the distance checks at the end pass only if the
    // carriers really follow the nodes of the new model.
    car->transform()->SetPosition(Vector3(5, 0, 5));
    Step(1);
    EXPECT_EQ(Carrier(0)->transform()->childCount(), 0);  // the old puff is gone
    control->CreateSmakeParticle();
    control->CreateExhaustgasParticle();
    EXPECT_NE(control->_InsSmokeEff.Get(), nullptr);
    EXPECT_NE(Puff(1), nullptr);
    EXPECT_LT(glm::length(control->_effSmokeCreateNode.Get()->transform()->position() -
                          control->_SmokeNode.Get()->position()),
              1e-4f);
    EXPECT_LT(
        glm::length(Carrier(1)->transform()->position() - control->_ExhaustgasNodeArray[1].Get()->position()),
        1e-4f);
}

}  // namespace
