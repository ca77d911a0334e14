/*
 * Checks ray and sphere queries against colliders whose positions are worked out by hand. No test
 * here runs a fixed step, so each query has to answer from the transforms, sizes and enabled
 * states as they stand at the call. The parameterised cases vary mask, reach and trigger handling
 * over one fixed scene, and the later tests cover scaling, rotation, curved shapes, sorted lists
 * and sphere overlaps. Expected distances run to the surface that is hit, so a unit box centred at
 * z = 5 is met at 4.5.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace test {
namespace {

using eng::QueryTriggerInteraction;
using eng::Vector3;

// Layer numbers, not masks: a query takes the bit, as in 1 << kPanel.
constexpr int kPanel = 8;
constexpr int kOther = 9;

// One query against the shared scene. The distance is compared only when a hit is expected, so
// rows without a hit leave it 0.
struct RayCase {
    const char* label;
    int layerMask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
};

class RaycastCases : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Along +z from the origin: a trigger on another layer at 3, panels at 5 and 10.
TEST_P(RaycastCases, HitsTheNearestAcceptedCollider) {
    const RayCase& c = GetParam();
    // The far panel is created before the near one, so a query that returned the first match
    // instead of the closest would fail.
    MakeBox("far", Vector3(0, 0, 10))->gameObject()->SetLayer(kPanel);
    MakeBox("near", Vector3(0, 0, 5))->gameObject()->SetLayer(kPanel);
    MakeBox("sensor", Vector3(0, 0, 3), Vector3(1), true)->gameObject()->SetLayer(kOther);

    eng::RaycastHit hit;
    // The direction has length 2 on purpose. Distances must still come out in world units: the
    // near panel is expected at 4.5, not at 2.25, and maxDistance is measured the same way.
    const bool found =
        eng::Physics::Raycast(Vector3(0), Vector3(0, 0, 2), hit, c.maxDistance, c.layerMask, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(found);
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    // Has to be an ASSERT, because the next lines dereference hit.collider.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-5f);
    // The ray travels along +z, so the face it meets looks back along -z.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);
}

// The limits 4.4 and 4.6 bracket the near panel's face at 4.5, and the sensor's face lies at 3 -
// 0.5 = 2.5. Labels become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastCases,
    ::testing::Values(
        RayCase{"panelMask", 1 << kPanel, eng::Physics::kInfinity, QueryTriggerInteraction::UseGlobal, "near",
                4.5f},
        RayCase{"panelBeyondDistance", 1 << kPanel, 4.4f, QueryTriggerInteraction::UseGlobal, nullptr, 0},
        RayCase{"panelWithinDistance", 1 << kPanel, 4.6f, QueryTriggerInteraction::UseGlobal, "near", 4.5f},
        RayCase{"triggersHitByDefault", eng::Physics::kDefaultRaycastLayers, 200.0f,
                QueryTriggerInteraction::UseGlobal, "sensor", 2.5f},
        RayCase{"triggersIgnored", eng::Physics::kDefaultRaycastLayers, 200.0f,
                QueryTriggerInteraction::Ignore, "near", 4.5f},
        RayCase{"otherLayerOnly", 1 << kOther, 200.0f, QueryTriggerInteraction::Collide, "sensor", 2.5f},
        RayCase{"emptyLayer", 1 << 20, 200.0f, QueryTriggerInteraction::Collide, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, RaycastSeesTheCurrentPoseAndScaleWithoutAStep) {
    eng::GameObject* parent = eng::GameObject::Create("parent");
    parent->transform()->SetLocalScale(Vector3(2));
    parent->transform()->SetPosition(Vector3(0, 0, 20));
    // MakeBox sets the world position, so the box lands exactly on its parent and has no local
    // offset. Only the collider's centre, set next, is scaled away from it.
    eng::BoxCollider* box = MakeBox("scaled", Vector3(0, 0, 20), Vector3(1), false, parent->transform());
    box->SetCenter(Vector3(0, 0, -1));  // local: 2 world units nearer

    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 17.0f, 1e-4f);  // 20 - 2 (centre) - 1 (half of 1 scaled by 2)

    // Moved and resized in the same frame: queries see it at once.
    parent->transform()->SetPosition(Vector3(3, 0, 30));
    // Size 2 under scale 2 is 4 units wide. The box now covers x from 1 to 5, so the ray at x = 0
    // misses, and the ray at x = 3 meets it at 30 - 2 (centre) - 2 (half size) = 26.
    box->SetSize(Vector3(2));
    EXPECT_FALSE(eng::Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    ASSERT_TRUE(eng::Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 26.0f, 1e-4f);

    // A disabled collider, or one on an inactive object, is not there.
    box->SetEnabled(false);
    EXPECT_FALSE(eng::Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
    box->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_FALSE(eng::Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
    // Reactivating the parent must bring the collider back to queries at once, again without a
    // step.
    parent->SetActive(true);
    EXPECT_TRUE(eng::Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
}

// Hit points are exact, not within a solver's tolerance: drawing uses them as positions.
TEST_F(PhysicsTest, RaycastHitsRotatedBoxesAndSpheresExactly) {
    MakeBox("diamond", Vector3(0, 0, 10))->transform()->SetRotation(eng::Euler(0, 45, 0));
    eng::GameObject* ball = eng::GameObject::Create("ball");
    ball->transform()->SetPosition(Vector3(5, 0, 20));
    ball->AddComponent<eng::SphereCollider>()->SetRadius(2.0f);

    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(Vector3(0.2f, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "diamond");
    // Turned by 45 degrees, the box points an edge at the ray's side, at z = 10 - sqrt(0.5). The
    // face falls back one unit per unit of x, so at x = 0.2 the hit is 0.2 farther, about 9.493.
    EXPECT_NEAR(hit.distance, 10.2f - std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-5f);

    ASSERT_TRUE(eng::Physics::Raycast(Vector3(6.5f, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "ball");
    // The ray passes 1.5 from the centre of a sphere of radius 2, so half the chord is sqrt(4 -
    // 2.25) and the normal's x is 1.5 / 2 = 0.75.
    EXPECT_NEAR(hit.distance, 20.0f - std::sqrt(4.0f - 2.25f), 1e-5f);
    EXPECT_NEAR(hit.normal.x, 0.75f, 1e-5f);

    eng::GameObject* pipe = eng::GameObject::Create("pipe");
    pipe->transform()->SetPosition(Vector3(20, 0, 30));
    auto* capsule = pipe->AddComponent<eng::CapsuleCollider>();
    // Direction 0 lays the capsule along x. Its height of 4 includes the caps, so with radius 0.5
    // the straight part runs from x = 18.5 to 21.5.
    capsule->SetDirection(0);
    capsule->SetHeight(4.0f);
    ASSERT_TRUE(eng::Physics::Raycast(Vector3(21, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-5f);
    // This is 0.3 past the straight part, where the cap is sqrt(0.25 - 0.09) = 0.4 deep, which
    // gives 30 - 0.4.
    ASSERT_TRUE(eng::Physics::Raycast(Vector3(21.8f, 0, 0), Vector3(0, 0, 1), hit));  // on the end cap
    EXPECT_NEAR(hit.distance, 29.6f, 1e-4f);

    // A ray that starts inside a collider does not hit it.
    EXPECT_FALSE(eng::Physics::Raycast(Vector3(5, 0, 20), Vector3(0, 0, 1), hit));
}

TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirst) {
    // Created out of order, so the result has to be sorted by distance and not by creation.
    MakeBox("c", Vector3(0, 0, 9));
    MakeBox("a", Vector3(0, 0, 3));
    MakeBox("b", Vector3(0, 0, 6), Vector3(1), true);
    MakeBox("aside", Vector3(5, 0, 6));
    // The reach of 9 still includes "c", whose centre is at 9 but whose face is at 8.5. The
    // trigger "b" is listed too.
    const auto hits = eng::Physics::RaycastAll(Vector3(0), Vector3(0, 0, 1), 9.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "a");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "b");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "c");
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-4f);
    // A zero direction gives an empty list.
    EXPECT_TRUE(eng::Physics::RaycastAll(Vector3(0), Vector3(0), 8.0f).empty());
}

TEST_F(PhysicsTest, OverlapSphereFindsOverlappingCollidersOnTheMask) {
    MakeBox("touching", Vector3(1.5f, 0, 0));  // face at 1.0: touching is no overlap
    MakeBox("inside", Vector3(0.5f, 0, 0));
    MakeBox("sensor", Vector3(0, 0.5f, 0), Vector3(1), true);
    MakeBox("panel", Vector3(-0.5f, 0, 0))->gameObject()->SetLayer(kPanel);
    auto names = [](const std::vector<eng::Collider*>& found) {
        std::vector<std::string> out;
        for (const eng::Collider* c : found) out.push_back(c->gameObject()->name());
        return out;
    };
    // The comparison includes order, and the names are expected in the order the boxes were
    // created.
    EXPECT_EQ(names(eng::Physics::OverlapSphere(Vector3(0), 1.0f)),
              (std::vector<std::string>{"inside", "sensor", "panel"}));
    // The mask removes the panel and Ignore removes the sensor, so each filter accounts for one
    // missing name.
    EXPECT_EQ(
        names(eng::Physics::OverlapSphere(Vector3(0), 1.0f, ~(1 << kPanel), QueryTriggerInteraction::Ignore)),
        (std::vector<std::string>{"inside"}));
}

}  // namespace
}  // namespace test
