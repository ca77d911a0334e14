/*
 * Drives whole trains into each other and launches single crash bodies. The collision tests set
 * two trains on one line, start them through the manager and step frames until cars carry the
 * game-over flag, then look at crash kinds, bodies, sounds and the manager's verdict. The crash
 * body tests leave the trains out: they instantiate the crash prefab, launch it and measure its
 * motion and lifetime. At time scale 1, 60 steps make one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "src/trains/GameOverTrainObj.h"
#include "tests/trains/TrainTestKit.h"

namespace {

using train_test::SE;
using train_test::TrainTest;
using Kind = TrainClass::eGameoverType;

// Two trains of two cars each, placed on the same line but not yet started; each test decides when
// to call StartTrain.
class CollisionTest : public TrainTest {
protected:
    // Train 0 heads north from z 100, train 1 south from z 160: their leads meet after
    // a little under 3 s.
    void SetUp() override {
        // The base set-up comes first. The cars begin at the middle of their tracks: (0 + 200) / 2
        // = 100 and (260 + 60) / 2 = 160.
        TrainTest::SetUp();
        MakeManager(2);
        Place(Set(0), eng::Vector3(0, 0, 0), eng::Vector3(0, 0, 200));
        Place(Set(1), eng::Vector3(0, 0, 260), eng::Vector3(0, 0, 60));
        Step();
    }
    // Adds the flags as 0 or 1 over both trains, so 4 means that lead and cargo car of each have
    // crashed.
    int CrashedCars() const {
        int crashed = 0;
        for (const auto& set : manager->_RunTrainArray) {
            for (const auto& car : set->_AllTrainClassArray) crashed += car->_GameOverFlag;
        }
        return crashed;
    }
    // Searches below the manager's object, so a crash body counts only while it hangs somewhere in
    // that hierarchy.
    int CrashBodies() const {
        return static_cast<int>(manager->gameObject()->GetComponentsInChildren<GameOverTrainObj>().size());
    }
};

TEST_F(CollisionTest, StartedTrainsThatTouchBothCrashInTheSameStep) {
    manager->StartTrain();
    int frames = 0;
    // Stops at the first step with a crashed car. The limit of 600 frames, 10 s, keeps a missed
    // collision from looping forever; the count of 4 below then fails.
    while (CrashedCars() == 0 && frames < 600) {
        Step();
        ++frames;
    }
    // Until then the cars of each train overlapped each other at the start without effect.
    EXPECT_GT(frames, 120);
    // The loop ended on the first crash, so finding 4 here proves that both trains went down in
    // one step.
    EXPECT_EQ(CrashedCars(), 4);
    for (const auto& set : manager->_RunTrainArray) {
        for (const auto& car : set->_AllTrainClassArray) EXPECT_EQ(car->_GameOverType, Kind::Collision);
    }
    EXPECT_EQ(CrashBodies(), 4);
    EXPECT_TRUE(IsPlaying(SE::stupid6));
    EXPECT_FALSE(IsPlaying(SE::train_loop_01));
    EXPECT_FALSE(IsPlaying(SE::train_loop_02));
    EXPECT_TRUE(manager->GameOverCheck());
    EXPECT_EQ(manager->GetGameOverTrain(), Set(0));
}

TEST_F(CollisionTest, DerailmentSilencesOnlyItsOwnTrain) {
    manager->StartTrain();
    Step(30);
    // The request goes to the lead alone, yet both cars of its set crash while train 1 drives on
    // with its own loop sound.
    Set(0)->_LeadTrainData->CrashTrainFunc(Kind::Derailment);
    EXPECT_EQ(CrashedCars(), 2);
    EXPECT_EQ(CrashBodies(), 2);
    const auto playing = PlayingSe();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "strike1"), 2);  // once per car
    EXPECT_FALSE(IsPlaying(SE::train_loop_01));
    EXPECT_TRUE(IsPlaying(SE::train_loop_02));
    // The crashed cars stay where they were, their models gone into the crash bodies.
    const eng::Vector3 where = Set(0)->_LeadTrainData->transform()->position();
    Step(30);
    EXPECT_EQ(Set(0)->_LeadTrainData->transform()->position(), where);
    EXPECT_FALSE(Set(0)->_LeadTrainData->_ModelRoot->gameObject()->activeInHierarchy());
}

TEST_F(CollisionTest, TrainsTouchingBeforeTheStartDoNotCrash) {
    // The middle of this track is also z 100, so the trains overlap from the first frame, but
    // neither has been started.
    Place(Set(1), eng::Vector3(0, 0, 200), eng::Vector3(0, 0, 0));  // right on train 0
    Step(30);
    EXPECT_EQ(CrashedCars(), 0);
    EXPECT_FALSE(manager->GameOverCheck());
    EXPECT_EQ(manager->GetGameOverTrain(), nullptr);
}

TEST_F(CollisionTest, ATrainThatHasArrivedIsStillCrashedByAnother) {
    RunTrainData* first = Set(0);
    TrainClass* lead = first->_LeadTrainData.Get();
    manager->StartTrain();
    Step(90);
    // Declares the tile under the lead to be the goal. The train has driven 1.5 s from the middle,
    // so it is already past half of the path and the check accepts it.
    lead->_GoalMapPos = lead->_vMapPoses;
    first->TrainGoalCheck();  // it stops just past the middle of its track
    ASSERT_TRUE(lead->_GoalFlag);
    Step(60);
    ASSERT_TRUE(first->_GoalArrivalFlag);
    // Train 0 now stands still; train 1 is still running and has to reach it.
    for (int i = 0; i < 600 && CrashedCars() == 0; ++i) Step();
    EXPECT_EQ(CrashedCars(), 4);
    EXPECT_TRUE(manager->GameOverCheck());
}

class CrashBodyTest : public TrainTest {};

// Tries 40 seeds, because the impulse is drawn at random, and checks the range for each one.
TEST_F(CrashBodyTest, FirstImpulseAlwaysPointsUpAlongTheBodysOwnAxis) {
    int sidewaysPositive = 0;
    int sidewaysNegative = 0;
    bool negativeCap = false;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // A fixed seed makes each draw repeatable, and the seed printed on failure tells which one
        // to run again.
        eng::Random::InitState(seed);
        eng::GameObject* object = eng::Instantiate(RunTrainTemplates::GameOverTrainPrefab());
        // Tilted, so that its own axes are not the world's.
        object->transform()->SetRotation(eng::Euler(20, 70, 0));
        auto* body = object->GetComponent<GameOverTrainObj>();
        eng::Rigidbody* rigid = object->GetComponent<eng::Rigidbody>();
        const eng::Vector3 up = object->transform()->up();
        const eng::Vector3 right = object->transform()->right();
        body->DerailmentTrain();
        engine->StepFrames(2);  // at least one physics step
        const float mass = rigid->mass();
        // Takes out what gravity adds in two fixed steps, leaving the speed the impulse gave.
        // Impulse is mass times change of speed, hence the products with mass below.
        const eng::Vector3 v =
            rigid->velocity() - eng::Vector3(0, -9.81f, 0) * eng::Time::FixedDeltaTime() * 2.0f;
        const float upSpeed = glm::dot(v, up) * mass;
        EXPECT_GE(upSpeed, 100.0f - 5.0f) << seed;
        EXPECT_LE(upSpeed, 150.0f + 5.0f) << seed;
        const float side = glm::dot(v, right) * mass;
        (side > 0 ? sidewaysPositive : sidewaysNegative)++;
        const float cap = rigid->maxAngularVelocity();
        // The cap may be drawn negative, so its size is what limits the spin.
        EXPECT_LE(glm::length(rigid->angularVelocity()), std::fabs(cap) + 1e-3f) << seed;
        if (cap < 0) {
            negativeCap = true;
            EXPECT_LT(glm::dot(rigid->angularVelocity(), up), 0.0f) << seed;  // the same draw spins it
        }
        eng::Destroy(object);
    }
    EXPECT_GT(sidewaysPositive, 0);
    EXPECT_GT(sidewaysNegative, 0);
    // Makes sure the check on the negative cap really ran for at least one seed.
    EXPECT_TRUE(negativeCap);
}

TEST_F(CrashBodyTest, BodyGoesAfterFiveSecondsOfGameTimeAndStaysAtSpeedZero) {
    eng::GameObject* object = eng::Instantiate(RunTrainTemplates::GameOverTrainPrefab());
    // The reference turns false once the object is destroyed, so it can be tested where a raw
    // pointer could not.
    const eng::Ref<eng::GameObject> ref = object;
    object->GetComponent<GameOverTrainObj>()->CollisionTrain();
    Step(60);
    eng::Time::SetTimeScale(0.0f);
    Step(600);
    EXPECT_TRUE(ref);
    eng::Time::SetTimeScale(1.0f);
    // The 600 frames at scale 0 add no time: 60 + 235 = 295 frames are about 4.92 s, and 10 more
    // make 305, about 5.08 s, just past the limit of 5.
    Step(4 * 60 - 5);
    EXPECT_TRUE(ref);
    Step(10);
    EXPECT_FALSE(ref);
}

}  // namespace
