/*
 * Checks the transform hierarchy, the rotation helpers and the random generator against values
 * worked out by hand or rebuilt on the spot. The hierarchy tests create small trees of objects,
 * change local or world poses and read the result back through the child, so a parent's rotation,
 * scale and position all show in one number. They never step a frame, so each change has to be
 * visible to the very next read. The rotation test runs without the engine fixture, while the
 * random test reseeds one shared generator to replay its draws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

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
    // The parent's scale acts first, then its turn, then its position: (0, 0, 1) doubles to (0, 0,
    // 2), turns to (2, 0, 0) and lands at (12, 0, 0).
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
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 2, 3});
    // Keeping the world pose rewrites the local one: (1, 2, 3) - (5, 0, 5) = (-4, 2, -2).
    ExpectNear(b->transform()->localPosition(), {-4, 2, -2});
    auto* c = eng::GameObject::Create("c");
    c->transform()->SetPosition({1, 2, 3});
    c->transform()->SetParent(a->transform(), false);
    // Here the local numbers stay and the world pose shifts instead: (1, 2, 3) + (5, 0, 5).
    ExpectNear(c->transform()->position(), {6, 2, 8});
    EXPECT_EQ(a->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetChild(1), c->transform());
}

// The world matrix is kept between calls: every change above a transform, however far
// up and however made, must reach it, and it must equal the matrix built afresh.
TEST_F(EngineTest, WorldMatrixFollowsEveryChangeAboveIt) {
    auto* root = eng::GameObject::Create("root");
    auto* mid = eng::GameObject::Create("mid", root->transform());
    auto* leaf = eng::GameObject::Create("leaf", mid->transform());
    auto* other = eng::GameObject::Create("other");
    other->transform()->SetLocalPosition({0, 7, 0});
    leaf->transform()->SetLocalPosition({0, 0, 1});
    eng::Transform* t = leaf->transform();
    // Captures itself by reference to recurse up to the root, which needs a named function type
    // rather than auto.
    std::function<eng::Matrix4(const eng::Transform*)> fresh = [&fresh](const eng::Transform* x) {
        eng::Matrix4 local = glm::mat4_cast(x->localRotation());
        // Scaling the rotation's columns applies scale before rotation; the fourth column then
        // adds the translation.
        local[0] *= x->localScale().x;
        local[1] *= x->localScale().y;
        local[2] *= x->localScale().z;
        local[3] = eng::Vector4(x->localPosition(), 1.0f);
        return x->parent() ? fresh(x->parent()) * local : local;
    };
    // The entries run in order on one tree, each starting from the state the last one left. "other
    // moved" reaches the leaf only because mid was put under other just before.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"root moved",
         [&] {
             root->transform()->SetLocalPosition({3, 0, 0});
         }},
        {"root turned",
         [&] {
             root->transform()->SetLocalEulerAngles({0, 90, 0});
         }},
        {"mid scaled",
         [&] {
             mid->transform()->SetLocalScale({2, 1, 2});
         }},
        {"mid placed in the world",
         [&] {
             mid->transform()->SetPosition({1, 1, 1});
         }},
        {"root rotated in the world",
         [&] {
             root->transform()->SetRotation(eng::Euler({10, 0, 0}));
         }},
        {"mid moved under other", [&] { mid->transform()->SetParent(other->transform(), false); }},
        {"other moved",
         [&] {
             other->transform()->Translate({0, 0, 5});
         }},
        {"mid back under root, pose kept", [&] { mid->transform()->SetParent(root->transform(), true); }},
        {"root looked at a point",
         [&] {
             root->transform()->LookAt({0, 0, 50});
         }},
        {"the leaf itself",
         [&] {
             t->SetLocalPosition({1, 2, 3});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        t->localToWorldMatrix();  // cached before the change
        change();
        // The comparison is exact, with no tolerance for rounding.
        EXPECT_EQ(t->localToWorldMatrix(), fresh(t));
    }
}

TEST_F(EngineTest, FindWalksChildrenByNameAndPath) {
    auto* root = eng::GameObject::Create("root");
    auto* mid = eng::GameObject::Create("Anchors", root->transform());
    auto* leaf = eng::GameObject::Create("Anchor_0", mid->transform());
    EXPECT_EQ(root->transform()->Find("Anchors"), mid->transform());
    EXPECT_EQ(root->transform()->Find("Anchors/Anchor_0"), leaf->transform());
    // Find matches direct children or a slash-separated path, so a grandchild's bare name needs
    // FindDeep.
    EXPECT_EQ(root->transform()->Find("Anchor_0"), nullptr);
    EXPECT_EQ(root->transform()->FindDeep("Anchor_0"), leaf->transform());
}

TEST(MathTest, EulerAnglesRoundTripAndQuaternionOrder) {
    // Components come in the order x, y, z, w. Equal x and w mean a half angle of 45 degrees, so a
    // 90 degree turn about x, taking +z to -y.
    const eng::Quaternion q = eng::Quat(1, 0, 0, 1);
    ExpectNear(eng::EulerAngles(q), {90, 0, 0}, 1e-3f);
    ExpectNear(q * eng::Vector3(0, 0, 1), {0, -1, 0});
    // Angles come back in the 0 to 360 range: 300 must not return as -60.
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
        const int v = eng::Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        // The integer range leaves out its upper end, so 2 is the highest value and has to turn up
        // within the 2000 draws.
        sawTop |= v == 2;
        const float f = eng::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
}

}  // namespace
