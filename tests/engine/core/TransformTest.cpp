/*
 * Pins down the transform hierarchy, the Euler and quaternion conventions, and the seeded random
 * ranges of the engine. The hierarchy tests build small trees of objects, set local or world
 * values, and read the derived ones back, so each expected vector can be worked out by hand.
 * Comparisons go through a small tolerance, because rotations leave rounding errors in the floats.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using test::EngineTest;

void ExpectNear(const eng::Vector3& a, const eng::Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(EngineTest, WorldPoseComposesThroughParents) {
    auto* parent = eng::GameObject::Create("parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = eng::GameObject::Create("child", parent->transform());
    // The parent's scale, rotation and position apply in that order: (0, 0, 1) doubles to (0, 0,
    // 2), turns to (2, 0, 0), and moves to (12, 0, 0).
    child->transform()->SetLocalPosition({0, 0, 1});
    // A quarter turn about y takes forward (+z) to east (+x).
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->forward(), {1, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
}

TEST_F(EngineTest, SetParentKeepsOrDropsTheWorldPose) {
    auto* a = eng::GameObject::Create("a");
    a->transform()->SetPosition({5, 0, 5});
    auto* b = eng::GameObject::Create("b");
    b->transform()->SetPosition({1, 2, 3});
    // With true the world position stays and the local one is recomputed: (1, 2, 3) - (5, 0, 5) =
    // (-4, 2, -2).
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 2, 3});
    ExpectNear(b->transform()->localPosition(), {-4, 2, -2});
    auto* c = eng::GameObject::Create("c");
    c->transform()->SetPosition({1, 2, 3});
    // With false the local value (1, 2, 3) is kept and now counts from the parent, so the world
    // position becomes (6, 2, 8).
    c->transform()->SetParent(a->transform(), false);
    ExpectNear(c->transform()->position(), {6, 2, 8});
    EXPECT_EQ(a->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetChild(1), c->transform());
}

TEST_F(EngineTest, FindWalksChildrenByNameAndPath) {
    auto* root = eng::GameObject::Create("root");
    auto* mid = eng::GameObject::Create("Anchors", root->transform());
    auto* leaf = eng::GameObject::Create("Anchor_0", mid->transform());
    EXPECT_EQ(root->transform()->Find("Anchors"), mid->transform());
    EXPECT_EQ(root->transform()->Find("Anchors/Anchor_0"), leaf->transform());
    // Find looks only at direct children unless given a path, so a grandchild's bare name yields
    // null; FindDeep goes down the levels.
    EXPECT_EQ(root->transform()->Find("Anchor_0"), nullptr);
    EXPECT_EQ(root->transform()->FindDeep("Anchor_0"), leaf->transform());
}

TEST(MathTest, EulerAnglesRoundTripAndQuaternionOrder) {
    // The arguments are x, y, z, w: read with w first, this would turn about z and leave +z where
    // it is. The length is √2, so the unit result below also needs the quaternion normalized.
    const eng::Quaternion q = eng::Quat(1, 0, 0, 1);
    ExpectNear(eng::EulerAngles(q), {90, 0, 0}, 1e-3f);
    ExpectNear(q * eng::Vector3(0, 0, 1), {0, -1, 0});
    // Angles come back in 0 to 360, so 300 must not return as -60.
    for (const eng::Vector3 e : {eng::Vector3(10, 20, 30), eng::Vector3(300, 45, 0), eng::Vector3(0, 270, 90)}) {
        ExpectNear(eng::EulerAngles(eng::Euler(e)), e, 1e-2f);
    }
}

TEST_F(EngineTest, RandomIsSeededAndRangesHoldTheirEnds) {
    eng::Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(eng::Random::Range(0, 3));
    eng::Random::InitState(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(eng::Random::Range(0, 3), first[static_cast<size_t>(i)]);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, while the float range may return it. With
        // 2000 draws, a top value of 2 that never shows means the range is cut short.
        const int v = eng::Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        sawTop |= v == 2;
        const float f = eng::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawTop);
    // An empty integer range gives back its lower end.
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
}

}  // namespace
