#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace test {
namespace {

using eng::ForceMode;
using eng::Vector3;

eng::Rigidbody* MakeBody(const std::string& name, const Vector3& position, float mass = 1.0f) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->AddComponent<eng::BoxCollider>();
    auto* body = go->AddComponent<eng::Rigidbody>();
    body->SetMass(mass);
    // Placed after the body exists, as a template instance is: the body must follow.
    go->transform()->SetPosition(position);
    return body;
}

TEST_F(PhysicsTest, BodyFallsUnderGravityFromWhereItWasPlaced) {
    eng::Rigidbody* falling = MakeBody("falling", Vector3(0, 10, 0));
    eng::Rigidbody* floating = MakeBody("floating", Vector3(5, 10, 0));
    floating->SetUseGravity(false);
    StepFixed(50);
    // Semi-implicit Euler over 50 steps of 0.02 s: v = g t, drop = g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(falling->transform()->position().y, 10.0f - 9.81f * 0.0004f * 1275.0f, 1e-3f);
    EXPECT_NEAR(falling->transform()->position().x, 0.0f, 1e-6f);
    EXPECT_EQ(floating->transform()->position(), Vector3(5, 10, 0));
}

struct ForceCase {
    const char* label;
    ForceMode mode;
    bool relative;
    float expectedSpeed;  // along world +x, after one step
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Mass 2, a push of 4 units, one step of 0.02 s; the relative case pushes along the body's
// forward axis, which a quarter turn about y points along world +x.
TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    eng::Rigidbody* body = MakeBody("body", Vector3(0), 2.0f);
    body->SetUseGravity(false);
    body->transform()->SetRotation(eng::Euler(0, 90, 0));
    if (c.relative) {
        body->AddRelativeForce(Vector3(0, 0, 4), c.mode);
    } else {
        body->AddForce(Vector3(4, 0, 0), c.mode);
    }
    EXPECT_EQ(body->velocity(), Vector3(0));  // forces wait for the step
    StepFixed(1);
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-5f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-5f);
    EXPECT_NEAR(body->transform()->position().x, c.expectedSpeed * 0.02f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{"impulse", ForceMode::Impulse, false, 2.0f},
                                           ForceCase{"velocityChange", ForceMode::VelocityChange, false,
                                                     4.0f},
                                           ForceCase{"force", ForceMode::Force, false, 0.04f},
                                           ForceCase{"acceleration", ForceMode::Acceleration, false, 0.08f},
                                           ForceCase{"relativeImpulse", ForceMode::Impulse, true, 2.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
    eng::Rigidbody* body = MakeBody("body", Vector3(0));
    body->SetIsKinematic(true);
    body->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
    StepFixed(3);
    EXPECT_EQ(body->transform()->position(), Vector3(0));
    body->transform()->SetPosition(Vector3(1, 2, 3));
    StepFixed(1);
    EXPECT_EQ(body->transform()->position(), Vector3(1, 2, 3));
}

struct SpinCase {
    const char* label;
    float cap;
    float change;    // about world y, as a velocity change
    float expected;  // spin about y after the step
};

class SpinCap : public PhysicsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinCap, LimitsTheAngularSpeed) {
    const SpinCase& c = GetParam();
    eng::Rigidbody* body = MakeBody("body", Vector3(0));
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    body->SetMaxAngularVelocity(c.cap);
    body->AddTorque(Vector3(0, c.change, 0), ForceMode::VelocityChange);
    StepFixed(25);
    EXPECT_NEAR(body->angularVelocity().y, c.expected, 1e-4f);
    EXPECT_NEAR(glm::length(body->angularVelocity()), std::abs(c.expected), 1e-4f);
    // Half a second at that spin turns the body by half the speed in radians.
    const eng::Quaternion expected = glm::angleAxis(c.expected * 0.5f, Vector3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(body->transform()->rotation(), expected)), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, SpinCap,
                         ::testing::Values(SpinCase{"underCap", 7.0f, 3.0f, 3.0f},
                                           SpinCase{"capped", 2.0f, 10.0f, 2.0f},
                                           SpinCase{"negativeCapByMagnitude", -3.0f, -10.0f, -3.0f},
                                           SpinCase{"zeroCapStops", 0.0f, 5.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

// Boxes flung onto a floor and into each other: a run must repeat exactly.
std::vector<Vector3> RunPileUp() {
    eng::Log::SetEchoToStderr(false);
    eng::Engine engine;
    engine.RegisterScene("Pile", [] {});
    engine.LoadSceneImmediate("Pile");
    eng::GameObject* floor = eng::GameObject::Create("floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<eng::BoxCollider>()->SetSize(Vector3(40, 1, 40));
    std::vector<eng::Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        bodies.push_back(MakeBody("box" + std::to_string(i), Vector3(0.3f * i, 1.0f + 1.1f * i, 0.2f * i)));
        bodies.back()->AddForce(
            Vector3(engine.random().Range(-3.0f, 3.0f), 0, engine.random().Range(-3.0f, 3.0f)),
            ForceMode::Impulse);
        bodies.back()->AddTorque(Vector3(0, engine.random().Range(-5.0f, 5.0f), 0),
                                 ForceMode::VelocityChange);
    }
    engine.StepFrames(150);
    std::vector<Vector3> out;
    for (eng::Rigidbody* b : bodies) {
        out.push_back(b->transform()->position());
        out.push_back(eng::EulerAngles(b->transform()->rotation()));
    }
    return out;
}

TEST_F(PhysicsTest, SameRunGivesTheSamePoses) {
    const std::vector<Vector3> first = RunPileUp();
    const std::vector<Vector3> second = RunPileUp();
    EXPECT_EQ(first, second);
    // And the pile rests on the floor instead of falling through it.
    for (size_t i = 0; i < first.size(); i += 2) {
        EXPECT_GT(first[i].y, 0.3f) << i / 2;
        EXPECT_LT(first[i].y, 8.0f) << i / 2;
    }
}

}  // namespace
}  // namespace test
