#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "engine/path/PathCart.h"
#include "engine/path/SmoothPath.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::CartUpdateMode;
using eng::PathCart;
using eng::SmoothPath;
using eng::Vector3;
using test::EngineTest;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The track points of a straight tile: 11 points 1 unit apart.
std::vector<Vector3> StraightTile(const Vector3& from, const Vector3& step) {
    std::vector<Vector3> out;
    for (int i = 0; i <= 10; ++i) out.push_back(from + step * static_cast<float>(i));
    return out;
}

std::vector<Vector3> CurveTile(const Vector3& center, int points) {
    std::vector<Vector3> out;
    for (int i = 0; i < points; ++i) {
        const float a =
            static_cast<float>(i) / static_cast<float>(points - 1) * std::numbers::pi_v<float> / 2;
        out.push_back(center + Vector3(5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a)));
    }
    return out;
}

// A car: a path and a cart on one object, as the car's template holds them.
class CartTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        car = eng::GameObject::Create("car");
        path = car->AddComponent<SmoothPath>();
        cart = car->AddComponent<PathCart>();
        cart->SetPath(path);
    }
    eng::GameObject* car = nullptr;
    SmoothPath* path = nullptr;
    PathCart* cart = nullptr;
};

struct RunCase {
    CartUpdateMode mode;
    float timeScale;
    int framesToEnd;  // frames after the one that applies the time scale
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << (c.mode == CartUpdateMode::Update ? "Update" : "FixedUpdate") << " at time scale " << c.timeScale;
}

class CartRunTest : public CartTest, public ::testing::WithParamInterface<RunCase> {};

// 10 units at 10 units per second take 1 s of game time, in either update mode.
TEST_P(CartRunTest, ReachesTheEndInLengthOverSpeedAndWaitsThere) {
    const RunCase c = GetParam();
    eng::Time::SetTimeScale(c.timeScale);
    Step();  // applies the scale; the cart starts and updates at speed 0
    path->SetWaypoints(StraightTile({0, 0, 5}, {1, 0, 0}));
    cart->SetUpdateMode(c.mode);
    cart->SetSpeed(10.0f);
    Step(c.framesToEnd - 1);
    EXPECT_FALSE(cart->ReachedEnd());
    EXPECT_GT(cart->position(), 9.0f);
    Step();
    EXPECT_TRUE(cart->ReachedEnd());
    EXPECT_EQ(cart->position(), path->PathLength());
    EXPECT_FALSE(path->PathLength() > cart->position());  // the hand-over test of the route follower
    Step(30);
    EXPECT_EQ(cart->position(), path->PathLength());
    ExpectNear(car->transform()->position(), {10, 0, 5});
    ExpectNear(car->transform()->forward(), {1, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Modes, CartRunTest,
                         // Physics steps: the first frame's 1/60 s is already in the
                         // accumulator, so the 50th step of 0.02 s falls in frame 59.
                         ::testing::Values(RunCase{CartUpdateMode::Update, 1.0f, 60},
                                           RunCase{CartUpdateMode::FixedUpdate, 1.0f, 59},
                                           RunCase{CartUpdateMode::Update, 5.0f, 12},
                                           RunCase{CartUpdateMode::FixedUpdate, 5.0f, 12}));

TEST_F(CartTest, FrozenTimeHoldsTheCart) {
    eng::Time::SetTimeScale(0.0f);
    path->SetWaypoints(StraightTile({0, 0, 0}, {0, 0, 1}));
    cart->SetSpeed(10.0f);
    cart->SetPosition(path->PathLength() / 2);  // a car waiting on its start tile
    Step(60);
    EXPECT_FLOAT_EQ(cart->position(), 5.0f);
    ExpectNear(car->transform()->position(), {0, 0, 5});  // placed even without moving
}

TEST_F(CartTest, ObjectTakesThePathsPoseOnACurve) {
    path->SetWaypoints(CurveTile({0, 0, 0}, 9));
    cart->SetSpeed(3.0f);
    Step(40);
    const float d = cart->position();
    ASSERT_GT(d, 1.0f);
    ASSERT_LT(d, path->PathLength());
    ExpectNear(car->transform()->position(), path->EvaluatePositionAtUnit(d));
    EXPECT_LT(eng::Angle(car->transform()->rotation(), path->EvaluateOrientationAtUnit(d)), 0.01f);
    // On a flat circle the car faces along it and stays upright.
    const Vector3 p = car->transform()->position();
    const Vector3 along = glm::normalize(Vector3(-p.z, 0, p.x));
    EXPECT_NEAR(glm::dot(car->transform()->forward(), along), 1.0f, 1e-4f);
    ExpectNear(car->transform()->up(), {0, 1, 0});
}

// The route follower's hand-over: at the end of one tile the waypoints become the
// next tile's and the cart goes back to 0 with its speed kept.
TEST_F(CartTest, SwappingWaypointsAtTheEndCarriesOnAlongTheNewTile) {
    // A straight tile north to (5, 0, 0), then a curve tile turning west to (0, 0, 5).
    path->SetWaypoints(StraightTile({5, 0, -10}, {0, 0, 1}));
    cart->SetSpeed(10.0f);
    int handovers = 0;
    int64_t secondEnd = -1;
    float largestTurn = 0.0f;  // between consecutive frames
    eng::Quaternion previous = car->transform()->rotation();
    for (int frame = 0; frame < 200 && secondEnd < 0; ++frame) {
        Step();
        if (frame > 0)
            largestTurn = std::max(largestTurn, eng::Angle(previous, car->transform()->rotation()));
        previous = car->transform()->rotation();
        if (path->PathLength() > cart->position()) continue;
        if (handovers++ == 0) {
            path->SetWaypoints(CurveTile({0, 0, 0}, 9));
            cart->SetPosition(0.0f);
        } else {
            secondEnd = eng::Time::FrameCount();
        }
    }
    ASSERT_EQ(handovers, 2);
    // 10 units in 60 frames, then the quarter circle (about 7.854 units) at 1/6 unit a frame.
    EXPECT_EQ(secondEnd, 60 + static_cast<int64_t>(std::ceil(path->PathLength() / 10.0f * 60.0f)));
    ExpectNear(car->transform()->position(), {0, 0, 5});
    ExpectNear(car->transform()->forward(), {-1, 0, 0});
    EXPECT_FLOAT_EQ(cart->speed(), 10.0f);
    // A quarter turn over ~47 frames is about 1.9 degrees a frame; no jump at the hand-over.
    EXPECT_LT(largestTurn, 2.5f);
}

TEST_F(CartTest, ShorterWaypointsWhileMovingClampTheCartToTheNewEnd) {
    path->SetWaypoints(StraightTile({0, 0, 0}, {1, 0, 0}));
    cart->SetSpeed(10.0f);
    Step(45);
    ASSERT_GT(cart->position(), 5.0f);
    path->SetWaypoints(std::vector<Vector3>{{0, 0, 0}, {0, 0, 3}});
    Step();
    EXPECT_TRUE(cart->ReachedEnd());
    EXPECT_FLOAT_EQ(cart->position(), 3.0f);
    ExpectNear(car->transform()->position(), {0, 0, 3});
}

TEST_F(CartTest, PositionIsClampedToThePath) {
    path->SetWaypoints(StraightTile({0, 0, 0}, {1, 0, 0}));
    cart->SetPosition(25.0f);
    EXPECT_FLOAT_EQ(cart->position(), 10.0f);
    cart->SetPosition(-2.0f);
    EXPECT_FLOAT_EQ(cart->position(), 0.0f);
    cart->SetPosition(4.0f);
    cart->SetSpeed(-10.0f);  // backwards to the beginning, where it waits
    Step(60);
    EXPECT_FLOAT_EQ(cart->position(), 0.0f);
    EXPECT_FALSE(cart->ReachedEnd());
}

TEST_F(CartTest, ParkedOnASingleWaypoint) {
    path->SetWaypoints(std::vector<Vector3>{{0, -50, 0}});
    cart->SetSpeed(10.0f);
    Step(5);
    EXPECT_EQ(path->PathLength(), 0.0f);
    EXPECT_TRUE(cart->ReachedEnd());
    ExpectNear(car->transform()->position(), {0, -50, 0});
}

TEST_F(CartTest, CartWithoutItsPathStaysPut) {
    auto* track = eng::GameObject::Create("track");
    auto* other = track->AddComponent<SmoothPath>();
    other->SetWaypoints(StraightTile({0, 0, 0}, {1, 0, 0}));
    cart->SetPath(other);
    cart->SetSpeed(10.0f);
    Step(10);
    eng::Destroy(track);
    Step();  // the track goes at the end of this frame
    const Vector3 before = car->transform()->position();
    Step(10);
    EXPECT_EQ(cart->path(), nullptr);
    EXPECT_EQ(car->transform()->position(), before);
}

TEST_F(EngineTest, LocalPathFollowsItsTransformWorldPathIgnoresIt) {
    auto* go = eng::GameObject::Create("track");
    go->transform()->SetPosition({100, 0, 0});
    go->transform()->SetEulerAngles({0, 90, 0});  // +z turns to +x
    auto* path = go->AddComponent<SmoothPath>();
    path->SetWaypoints(StraightTile({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(path->space(), eng::PathSpace::World);
    ExpectNear(path->EvaluatePositionAtUnit(4.0f), {0, 0, 4});
    path->SetSpace(eng::PathSpace::Local);
    ExpectNear(path->EvaluatePositionAtUnit(4.0f), {104, 0, 0});
    ExpectNear(path->EvaluateOrientationAtUnit(4.0f) * eng::kForward, {1, 0, 0});
}

TEST_F(EngineTest, RollTurnsTheOrientationAboutTheDirectionOfTravel) {
    auto* path = eng::GameObject::Create("track")->AddComponent<SmoothPath>();
    path->SetWaypoints({{{0, 0, 0}, 90.0f}, {{0, 0, 10}, 90.0f}});
    const eng::Quaternion q = path->EvaluateOrientationAtUnit(5.0f);
    ExpectNear(q * eng::kForward, {0, 0, 1});
    EXPECT_NEAR(std::abs(glm::dot(q * eng::kUp, Vector3(1, 0, 0))), 1.0f, 1e-4f);
}

}  // namespace
