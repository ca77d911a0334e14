/*
 * Tests a single car apart from the logic of its set: reading the engine type from a model name,
 * parking and colouring, exhaust puffs, exchanging the model and the conditions for a crash. The
 * fixture takes the lead from a manager with one set, and tests then write its flags, timer and
 * animator state by hand instead of driving it. Type and animator state steer the effects: steam
 * depends on the type, puffs on the driving state and on game time.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Renderer.h"
#include "src/presentation/TrainParticleControl.h"
#include "tests/trains/TrainTestKit.h"

namespace {

using train_test::TrainTest;
using Type = TrainClass::eTrainType;

TEST(TrainTypeFromName, ReadsTheDigitsOfTheModelName) {
    // The digits are joined and read as one number: 1 to 6, 7 to 12 and 13 to 15 each form a type.
    // So "[t]r_a_0-1-4" reads as 014, which is 14 and SF. Zero, 16 and up, no digits and a number
    // too long to hold all give None.
    const std::pair<const char*, Type> cases[] = {
        {"train_kisya_001", Type::Kisya},
        {"train_kisya_006", Type::Kisya},
        {"train_kisya_007", Type::Kamotu},
        {"train_kisya_012", Type::Kamotu},
        {"train_kisya_013", Type::SF},
        {"train_kisya_015", Type::SF},
        {"train_kisya_016", Type::None},
        {"train_kisya_000", Type::None},
        {"train_kisya_006(Clone)", Type::Kisya},
        {"[t]r_a_0-1-4", Type::SF},
        {"no digits", Type::None},
        {"train_99999999999999999999", Type::None},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(TrainClass::TrainTypeFromName(name), type) << name;
}

class TrainCarTest : public TrainTest {
protected:
    TrainClass* lead = nullptr;
    void SetUp() override {
        TrainTest::SetUp();
        MakeManager(1, 3);
        lead = Set(0)->_LeadTrainData.Get();
        Place(Set(0), eng::Vector3(0, 0, 0), eng::Vector3(0, 0, 100));
    }
    // Exhaust puffs made while stepping: each puff is a new instance in slot 0.
    int CountPuffs(int frames) {
        // A set, so a puff that lives for many frames is counted once.
        std::set<uint64_t> seen;
        auto* particles = lead->GetComponent<TrainParticleControl>();
        // Id of the puff now in slot 0, or 0 when the slot is missing or empty.
        auto current = [&]() -> uint64_t {
            if (particles->_InsExhaustgasEff.empty() || !particles->_InsExhaustgasEff[0]) return 0;
            return particles->_InsExhaustgasEff[0]->GetInstanceID();
        };
        // A puff left over from earlier must not count, so its id is noted before stepping.
        const uint64_t before = current();
        for (int i = 0; i < frames; ++i) {
            Step();
            if (uint64_t id = current(); id != 0 && id != before) seen.insert(id);
        }
        return static_cast<int>(seen.size());
    }
};

TEST_F(TrainCarTest, InitSettingParksTheCarAndColoursItsModel) {
    // Place has already given the set its track, but no frame has run since, so the car still
    // stands at its parking position.
    EXPECT_EQ(lead->transform()->position(), TrainClass::ParkPosition);
    ASSERT_TRUE(lead->_TrainModelObj);
    auto* renderer =
        lead->_TrainModelObj->transform()->GetChild(0)->gameObject()->GetComponent<eng::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name, "train_red");
    EXPECT_EQ(lead->gameObject()->name(), "Lead_train_red (Material)");
    EXPECT_EQ(lead->GetTrainType(), Type::Kisya);
}

TEST_F(TrainCarTest, DrivingPuffsOncePerSecondOfGameTimeAndKeepsTheTimerOtherwise) {
    ASSERT_GE(lead->GetComponent<TrainParticleControl>()->_ExhaustgasNodeArray.size(), 1u);
    lead->_myAnim->Play("train_drive");
    // Lets the animator enter the driving state before the frames are counted.
    Step();
    EXPECT_EQ(CountPuffs(150), 2);  // 2.5 s: just after 1 s and just after 2 s

    // From zero, 150 frames at scale 0 must leave the timer where it is and make no puff.
    lead->_CurrentTime = 0.0f;
    eng::Time::SetTimeScale(0.0f);
    Step();
    EXPECT_EQ(CountPuffs(150), 0);
    EXPECT_FLOAT_EQ(lead->_CurrentTime, 0.0f);

    eng::Time::SetTimeScale(1.0f);
    lead->_myAnim->Play("stay");
    Step();  // the state changes at the animator's update
    // Outside the driving state the timer is frozen, not cleared: 90 frames would have carried 0.7
    // well past the 1 s at which a puff is due.
    lead->_CurrentTime = 0.7f;
    Step(90);
    EXPECT_FLOAT_EQ(lead->_CurrentTime, 0.7f);
    EXPECT_EQ(CountPuffs(30), 0);
}

TEST_F(TrainCarTest, ChangeModelKeepsTheSetColourAndDropsTheSteamSmoke) {
    lead->ShowHideSteamParticle();
    auto* particles = lead->GetComponent<TrainParticleControl>();
    ASSERT_TRUE(particles->_InsSmokeEff);
    eng::Ref<eng::GameObject> oldModel = lead->_TrainModelObj;

    // The new model is put under the model root first, so two hang there until ChangeModel drops
    // the old one. Number 8 falls among the freight engines.
    eng::GameObject* model = eng::Instantiate(Lead(8), lead->_ModelRoot.Get());
    lead->ChangeModel(model);
    // Destruction takes effect with the frame, so the old model and the smoke are checked after
    // it.
    Step();
    EXPECT_FALSE(particles->_InsSmokeEff);
    EXPECT_EQ(lead->_TrainModelObj.Get(), model);
    EXPECT_EQ(
        model->transform()->GetChild(0)->gameObject()->GetComponent<eng::Renderer>()->sharedMaterial()->name,
        "train_red");
    EXPECT_FALSE(oldModel);
    EXPECT_EQ(lead->_ModelRoot->childCount(), 1);

    lead->ShowHideSteamParticle();  // a freight engine has no steam
    EXPECT_FALSE(particles->_InsSmokeEff);
}

TEST_F(TrainCarTest, GameOverWithoutAKindIsReportedAndChangesNothing) {
    // The kind has to be set before GameOverFunc. Without one it logs an error and leaves both
    // flag and model as they were.
    lead->GameOverFunc();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "GameOverの設定がされていません"));
    EXPECT_FALSE(lead->_GameOverFlag);
    EXPECT_TRUE(lead->_ModelRoot->gameObject()->activeSelf());
}

TEST_F(TrainCarTest, CrashRequestsNeedARunningCar) {
    lead->CrashTrainFunc(TrainClass::eGameoverType::Derailment);  // not started
    EXPECT_FALSE(lead->_GameOverFlag);
    // The flags are set by hand to walk through the rule: a request counts only when the car has
    // started and has not arrived.
    lead->_StartFlag = true;
    lead->_GoalFlag = true;
    lead->CrashTrainFunc(TrainClass::eGameoverType::Derailment);  // arrived
    EXPECT_FALSE(lead->_GameOverFlag);
    lead->_GoalFlag = false;
    lead->CrashTrainFunc(TrainClass::eGameoverType::Derailment);
    EXPECT_TRUE(lead->_GameOverFlag);
}

}  // namespace
