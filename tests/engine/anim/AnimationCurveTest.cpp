/*
 * Checks curves on two levels: evaluating one curve by itself, and an Animator writing curve
 * values into an object, its children and a registered custom property. The fixture builds
 * root/Arm/Hand with the animator on the root, so curve paths such as "Arm/Hand" are looked up
 * from there. Times follow from the fixture's step of 1/60 s. The last test covers what the
 * property registry refuses.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimPropertyRegistry.h"
#include "engine/anim/AnimationCurve.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using test::AnimTest;

TEST(AnimationCurve, InterpolatesHoldsAndClampsAtTheEnds) {
    const std::vector<eng::CurveKey> keys{{0.2f, 1.0f}, {0.6f, 3.0f}, {1.0f, -1.0f}};
    const eng::AnimationCurve linear(keys, eng::CurveInterpolation::Linear);
    const eng::AnimationCurve step(keys, eng::CurveInterpolation::Step);
    const eng::AnimationCurve smooth(keys, eng::CurveInterpolation::Smooth);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.0f), 1.0f);
    // 0.4 lies halfway between the keys at 0.2 and 0.6, so linear gives 1 + 0.5 * 2 = 2. Outside
    // the keys the nearest end value holds.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.4f), 2.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.8f), 1.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(2.0f), -1.0f);
    // A step curve keeps the left key's value until the next key's time is reached, so 0.59 still
    // reads 1.
    EXPECT_FLOAT_EQ(step.Evaluate(0.59f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(0.6f), 3.0f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.4f), 2.0f);  // smoothstep meets linear halfway
    // 0.3 is a quarter of the way from 0.2 to 0.6, and smoothstep gives 0.25² * (3 - 2 * 0.25) =
    // 0.15625 of the rise from 1 to 3, so 1.3125.
    EXPECT_NEAR(smooth.Evaluate(0.3f), 1.0f + 2.0f * 0.15625f, 1e-5);
}

class CurveTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // The setter captures this fixture and the registry is static, so TearDown must take it
        // out again or it would outlive what it points to.
        eng::AnimPropertyRegistry::Register("Test.value", [this](eng::GameObject&, float v) { custom = v; });
        root = eng::GameObject::Create("root");
        arm = eng::GameObject::Create("Arm", root->transform());
        hand = eng::GameObject::Create("Hand", arm->transform());
        animator = root->AddComponent<eng::Animator>();
        ASSERT_TRUE(animator->LoadController("Anim/TestCurves"));
    }
    void TearDown() override {
        eng::AnimPropertyRegistry::Unregister("Test.value");
        AnimTest::TearDown();
    }

    float custom = -1.0f;
    eng::GameObject* root = nullptr;
    eng::GameObject* arm = nullptr;
    eng::GameObject* hand = nullptr;
    eng::Animator* animator = nullptr;
};

TEST_F(CurveTest, CurvesDriveTheObjectAndItsChildren) {
    root->transform()->SetLocalPosition({0, 0, 7});
    animator->Play("Move");  // 2 s
    // This step only enters the state at time 0. The steps after it advance the time, which is why
    // 30 more make exactly 0.5 s.
    Step();
    EXPECT_EQ(root->transform()->localPosition(), eng::Vector3(0, 1, 7));  // z is not animated
    Step(30);                                                              // 0.5 s: t = 0.25
    EXPECT_NEAR(root->transform()->localPosition().x, 2.5f, 1e-4);
    EXPECT_EQ(root->transform()->localPosition().y, 1.0f);
    EXPECT_NEAR(hand->transform()->localScale().z, 1.0f + 2.0f * 0.15625f, 1e-4);
    EXPECT_NEAR(custom, 0.25f, 1e-4);
    const eng::Vector3 euler = arm->transform()->localEulerAngles();
    EXPECT_NEAR(euler.x, 10.0f, 1e-3);
    EXPECT_NEAR(euler.y, 20.0f, 1e-3);
    Step(30);  // t = 0.5: the step curve changes
    EXPECT_EQ(root->transform()->localPosition().y, 2.0f);
    EXPECT_TRUE(hand->activeSelf());
    Step(30);  // t = 0.75: the hand is switched off
    EXPECT_FALSE(hand->activeSelf());
    Step(60);  // past the end: the last keys hold
    EXPECT_NEAR(root->transform()->localPosition().x, 10.0f, 1e-4);
    EXPECT_NEAR(hand->transform()->localScale().z, 3.0f, 1e-4);
}

TEST_F(CurveTest, LoopingCurveWrapsAndApplyCurvesOffLeavesTheObject) {
    animator->Play("Bob");  // z: 0 -> 4 -> 0 over 1 s, looping
    Step();
    // 75 steps are 1.25 s, so the time wraps to 0.25 of a pass, halfway up the rise to 4.
    Step(75);  // 1.25 passes
    EXPECT_NEAR(root->transform()->localPosition().z, 2.0f, 1e-4);
    animator->SetApplyCurves(false);
    root->transform()->SetLocalPosition({0, 0, -5});
    Step(10);
    // With curves off the hand-set z stays, yet the state machine is still in "Bob".
    EXPECT_EQ(root->transform()->localPosition().z, -5.0f);
    EXPECT_EQ(StateOf(animator), "Bob");
}

TEST_F(CurveTest, MissingTargetsWarnAtBindingAndRebindFindsNewChildren) {
    eng::Destroy(hand);
    // Lets the destruction go through before the log is cleared, so the warning checked below
    // comes from the Rebind and Play that follow.
    Step();
    log.Clear();
    animator->Rebind();
    animator->Play("Move");
    Step();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "curve \"Arm/Hand\" \"localScale.z\": no child"));
    EXPECT_NEAR(root->transform()->localPosition().y, 1.0f, 1e-4);  // the other curves still run

    auto* newHand = eng::GameObject::Create("Hand", arm->transform());
    animator->Rebind();
    animator->Play("Move");
    // One step to enter the state and 30 to reach t = 0.25, as in the first curve test.
    Step(31);
    EXPECT_NEAR(newHand->transform()->localScale().z, 1.0f + 2.0f * 0.15625f, 1e-4);
}

TEST(AnimPropertyRegistry, RefusesCoreNamesAndEmptySetters) {
    // The two refusals log errors on purpose, so the echo is off meanwhile. It is a static setting
    // and must be turned on again for later tests.
    eng::Log::SetEchoToStderr(false);
    eng::LogCapture log;
    EXPECT_FALSE(eng::AnimPropertyRegistry::Register("localPosition.x", [](eng::GameObject&, float) {}));
    EXPECT_FALSE(eng::AnimPropertyRegistry::Register("Image.color.a", nullptr));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    EXPECT_TRUE(eng::AnimPropertyRegistry::Exists("localEulerAngles.z"));
    EXPECT_FALSE(eng::AnimPropertyRegistry::Exists("Image.color.a"));
    eng::Log::SetEchoToStderr(true);
}

}  // namespace
