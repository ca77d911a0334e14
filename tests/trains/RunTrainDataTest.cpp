/*
 * Follows one train set through its life: building, starting, arriving, crashing, collecting items
 * and resetting. The set passes each action on to its cars: the lead drives off at once, while the
 * cargo car waits, plays its start animation and then follows. Sounds, animator states and flags
 * are read back after stepping frames, since animators and destruction need a frame to take
 * effect. Progress along the track is read from the cars' position, and at time scale 1 sixty
 * steps make one second.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "src/trains/GameItemData.h"
#include "src/trains/GameOverTrainObj.h"
#include "tests/trains/TrainTestKit.h"

namespace {

using train_test::SE;
using train_test::TrainTest;
using Kind = TrainClass::eGameoverType;

// State name on the animator's base layer. The car needs an animator, as there is no null check.
std::string StateOf(const TrainClass* car) { return car->GetmyAnim()->GetCurrentAnimatorStateInfo(0).name; }

// Counts the crash bodies below this set's own object, so bodies of another set would not be
// included.
int CrashBodies(const RunTrainData* set) {
    int count = 0;
    for (auto* body : set->gameObject()->GetComponentsInChildren<GameOverTrainObj>())
        count += body != nullptr;
    return count;
}

TEST(ArrowColour, FirstColourWordOfTheMaterialNameWins) {
    const std::pair<const char*, eng::Vector4> cases[] = {
        {"train_red", {1, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"mat_yellow_01", {1, 0.92156863f, 0.015686275f, 1}},
        {"green", {0, 1, 0, 1}},
        {"green_blue", {0, 0, 1, 1}},  // blue is tested before green
    };
    for (const auto& [name, colour] : cases) {
        // Starts from -1, a value no case expects, so a call that returns true without writing the
        // colour is caught.
        eng::Vector4 got(-1);
        EXPECT_TRUE(RunTrainData::ArrowColorForMaterial(name, got)) << name;
        EXPECT_EQ(got, colour) << name;
    }
    eng::Vector4 untouched(0.5f);
    // An unknown name returns false and leaves the output alone, so a caller can keep a default in
    // it.
    EXPECT_FALSE(RunTrainData::ArrowColorForMaterial("purple", untouched));
    EXPECT_EQ(untouched, eng::Vector4(0.5f));
}

// One set on a track from z 0 to z 200, placed but not started. The raw pointers stay usable only
// while the set keeps its cars.
class RunTrainTest : public TrainTest {
protected:
    RunTrainData* set = nullptr;
    TrainClass* lead = nullptr;
    TrainClass* cargo = nullptr;
    void SetUp() override {
        TrainTest::SetUp();
        MakeManager(1);
        set = Set(0);
        // The lead is at index 0 and the cargo cars follow it.
        lead = set->_AllTrainClassArray[0].Get();
        cargo = set->_AllTrainClassArray[1].Get();
        Place(set, eng::Vector3(0, 0, 0), eng::Vector3(0, 0, 200));
    }
};

TEST_F(RunTrainTest, BuildsALeadAndOneCargoCarInTheSetColour) {
    ASSERT_EQ(set->_AllTrainClassArray.size(), 2u);
    // The cargo list leaves out the lead, so it is one shorter than the list of all cars.
    ASSERT_EQ(set->_CargoTrainData.size(), 1u);
    EXPECT_EQ(set->_CargoTrainData[0].Get(), cargo);
    EXPECT_EQ(cargo->gameObject()->name(), "Cargo_train_red (Material)");
    EXPECT_EQ(cargo->_MyRunTrainData.Get(), set);
    EXPECT_EQ(cargo->_TrainModelMat->name, "train_red");
    // The animators enter their first state at an update, so one frame has to pass.
    Step();
    EXPECT_EQ(StateOf(lead), "train_reset");
    EXPECT_EQ(StateOf(cargo), "kamotu_smallstay");
}

TEST_F(RunTrainTest, CargoCarLeavesTheStartPointAfterTheWaitAndItsStartAnimation) {
    // Both cars begin at the middle of the track; this is the point the cargo car must not leave
    // before its turn.
    const float middle = lead->_cTrains->position();
    set->StartTrain(10.0f);
    EXPECT_TRUE(lead->_StartFlag);
    EXPECT_EQ(lead->_cTrains->speed(), 10.0f);
    EXPECT_TRUE(IsPlaying(SE::locomotive_whistle2));  // skin 1 is a steam engine
    EXPECT_TRUE(IsPlaying(SE::train_loop_01));
    int frames = 0;
    while (!cargo->_StartFlag && frames < 600) {
        Step();
        ++frames;
        // Also holds in the frame that sets the start flag: movement begins after it.
        EXPECT_EQ(cargo->_cTrains->position(), middle);
    }
    ASSERT_TRUE(cargo->_StartFlag);
    // 0.5 s of waiting plus the 0.5 s "kamotu_start", and the few frames the wait for
    // the animation's end takes to see it.
    const float gap = lead->_cTrains->position() - middle;
    // The cargo car has not moved yet, so the gap is the lead's way alone: at speed 10, 1 s gives
    // 10 units, and six more frames allow 11.
    EXPECT_GE(gap, 10.0f * (0.5f + 0.5f));
    EXPECT_LE(gap, 10.0f * (0.5f + 0.5f + 6.0f / 60.0f));
    Step(2);
    EXPECT_EQ(StateOf(lead), "train_drive");
    EXPECT_EQ(StateOf(cargo), "kamotu_drive");

    // A second start changes nothing but the log, where a warning says the train has already left.
    set->StartTrain(10.0f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "発進済みです。"));
}

TEST_F(RunTrainTest, StartWaitStandsStillAtSpeedZeroAndShrinksWithTheSquareOfSpeed) {
    eng::Time::SetTimeScale(0.0f);
    Step();
    set->StartTrain(10.0f);
    // Five seconds of frames, but at scale 0 none of them adds to the wait.
    Step(300);
    EXPECT_NE(StateOf(cargo), "kamotu_start");
    EXPECT_FALSE(cargo->_StartFlag);

    // The scale counts twice in the wait: a frame adds 5 x 5 / 60, about 0.417, so two frames give
    // 0.833 and pass 0.5. At scale 1 a frame adds just 1 / 60.
    eng::Time::SetTimeScale(5.0f);
    Step();  // the first frame at speed 5 adds 5 x 5/60 to the wait
    Step();  // and so does the second: over 0.5, the start animation plays
    Step();
    EXPECT_EQ(StateOf(cargo), "kamotu_start");
}

TEST_F(RunTrainTest, ArrivesOnlyPastHalfOfTheGoalTilesPath) {
    set->StartTrain(10.0f);
    // At 1.5 s the wait and the start animation, about 1 s together, are over, so the cargo car is
    // running as well.
    Step(90);
    ASSERT_TRUE(cargo->_StartFlag);
    // Tile and position are set by hand below, so each half of the arrival rule is tested alone
    // before both hold.
    const float half = lead->_cRails->PathLength() * RunTrainData::GoalPanelStopPos;

    lead->_vMapPoses = Vector2Int(3, 4);
    lead->_GoalMapPos = Vector2Int(3, 4);
    lead->_cTrains->SetPosition(half);
    set->TrainGoalCheck();
    EXPECT_FALSE(lead->_GoalFlag);  // at half is not past it

    lead->_vMapPoses = Vector2Int(4, 3);  // another tile, past half
    lead->_cTrains->SetPosition(half + 1.0f);
    set->TrainGoalCheck();
    EXPECT_FALSE(lead->_GoalFlag);

    lead->_vMapPoses = Vector2Int(3, 4);
    set->TrainGoalCheck();
    EXPECT_TRUE(lead->_GoalFlag);
    EXPECT_TRUE(cargo->_GoalFlag);
    // The cargo car's collider goes off while the lead's stays on, so an arrived train can still
    // be hit.
    EXPECT_FALSE(cargo->_MyBoxCol->enabled());
    EXPECT_TRUE(lead->_MyBoxCol->enabled());
    EXPECT_EQ(lead->_cTrains->speed(), 0.0f);
    EXPECT_FALSE(IsPlaying(SE::train_loop_01));
    EXPECT_TRUE(IsPlaying(SE::decision26));
    // Arrival comes in two stages: the goal flags are set at once, the set's arrival flag only
    // after the cargo car's goal animation.
    EXPECT_FALSE(set->_GoalArrivalFlag);
    Step(60);  // "kamotu_goal" lasts 0.5 s
    EXPECT_TRUE(set->_GoalArrivalFlag);
}

TEST_F(RunTrainTest, SecondCrashRequestInTheSameFrameIsIgnored) {
    set->StartTrain(10.0f);
    // Both cars must be running, since CrashTrainFunc ignores a car that has not started.
    Step(120);
    ASSERT_TRUE(cargo->_StartFlag);
    lead->CrashTrainFunc(Kind::Derailment);
    // The first request has already crashed the whole set as a derailment; these two must change
    // neither the kind nor the number of bodies.
    cargo->CrashTrainFunc(Kind::Collision);
    lead->CrashTrainFunc(Kind::Collision);
    for (TrainClass* car : {lead, cargo}) {
        EXPECT_TRUE(car->_GameOverFlag);
        EXPECT_EQ(car->_GameOverType, Kind::Derailment);
        EXPECT_EQ(car->_cTrains->speed(), 0.0f);
        EXPECT_FALSE(car->_MyBoxCol->enabled());
        EXPECT_FALSE(car->_ModelRoot->gameObject()->activeSelf());
    }
    EXPECT_EQ(CrashBodies(set), 2);
    EXPECT_TRUE(IsPlaying(SE::strike1));
    // This sound goes with a collision, so hearing it would mean a later request got through.
    EXPECT_FALSE(IsPlaying(SE::stupid6));
    EXPECT_FALSE(IsPlaying(SE::train_loop_01));
}

TEST_F(RunTrainTest, RepeatedCrashGivesEveryCarANewBodyAndTheOldOneFliesOnEmpty) {
    set->StartTrain(10.0f);
    // CrashTrainAction is called directly, past the checks in CrashTrainFunc, so it can run twice.
    set->CrashTrainAction(Kind::Collision);
    GameOverTrainObj* first = set->gameObject()->GetComponentInChildren<GameOverTrainObj>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetModelNode()->childCount(), 1);
    set->CrashTrainAction(Kind::Collision);
    // Two cars times two crashes. Each car has one model, which moves from the old body to the new
    // one, so the first body is left empty.
    EXPECT_EQ(CrashBodies(set), 4);
    EXPECT_EQ(first->GetModelNode()->childCount(), 0);
    EXPECT_TRUE(lead->_TrainModelObj);

    // The bodies are destroyed during these 302 frames, so the pointer to the first one must not
    // be used afterwards.
    Step(5 * 60 + 2);  // each body goes 5 s of game time after its crash
    EXPECT_EQ(CrashBodies(set), 0);
}

TEST_F(RunTrainTest, CrashDuringTheStartWaitLeavesTheCargoCarStanding) {
    set->StartTrain(10.0f);
    // Ten frames are about 0.17 s, well inside the wait of 0.5 s.
    Step(10);
    lead->CrashTrainFunc(Kind::Derailment);
    const float where = cargo->_cTrains->position();
    // Two seconds would be enough for the wait and the start animation, so a crash that did not
    // cancel them would show here as movement.
    Step(120);
    EXPECT_EQ(cargo->_cTrains->speed(), 0.0f);
    EXPECT_EQ(cargo->_cTrains->position(), where);
}

TEST_F(RunTrainTest, ItemsAreCountedByKindAndAMissingOneIsReported) {
    // Makes a bare item of the given kind, enough for actItemGet, which is called here without
    // collision or animation.
    auto makeItem = [](GameItemData::eItemType type) {
        auto* item = eng::GameObject::Create("Item")->AddComponent<GameItemData>();
        item->_ItemType = type;
        return item;
    };
    set->actItemGet(makeItem(GameItemData::eItemType::Coin));
    set->actItemGet(makeItem(GameItemData::eItemType::Coin));
    set->actItemGet(makeItem(GameItemData::eItemType::Scratch));
    // An item of kind None raises neither counter, and a null item is reported in the log instead
    // of being followed.
    set->actItemGet(makeItem(GameItemData::eItemType::None));
    set->actItemGet(nullptr);
    EXPECT_EQ(set->_GetCoinNum, 2);
    EXPECT_EQ(set->_GetScratchNum, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "nullでした。"));
    EXPECT_TRUE(IsPlaying(SE::bubble_burst1));
    EXPECT_TRUE(IsPlaying(SE::kira1));

    set->_GetCoinNum = 255;  // the counters stop at their top instead of wrapping
    set->actItemGet(makeItem(GameItemData::eItemType::Coin));
    EXPECT_EQ(set->_GetCoinNum, 255);
}

TEST_F(RunTrainTest, CoinOnTheTrackIsCountedOnceThoughBothCarsPassIt) {
    auto* coinObject = eng::GameObject::Create("Coin");
    coinObject->SetTag(GameItemData::ItemTag);
    // The lead starts at z 100, so the coin is 40 units ahead, 4 s at speed 10.
    coinObject->transform()->SetPosition(eng::Vector3(0, 1, 140));
    auto* volume = coinObject->AddComponent<eng::BoxCollider>();
    volume->SetIsTrigger(true);
    auto* coin = coinObject->AddComponent<GameItemData>();
    coin->_ItemType = GameItemData::eItemType::Coin;
    // The animator is needed for the coin to vanish: an item without one stays in the scene after
    // the touch.
    coin->_myAnim = coinObject->AddComponent<eng::Animator>();
    const eng::Ref<eng::GameObject> coinRef = coinObject;

    set->StartTrain(10.0f);
    Step(7 * 60);  // the lead passes at about 4 s, the cargo car a second later
    // Makes sure the cargo car has passed z 140 too; otherwise a count of 1 would prove nothing.
    ASSERT_GT(cargo->_cTrains->position(), 150.0f);
    EXPECT_EQ(set->_GetCoinNum, 1);
    EXPECT_FALSE(coinRef);
}

TEST_F(RunTrainTest, ResetDestroysTheCarsAndClearsTheCounters) {
    set->_GetCoinNum = 3;
    set->_GetScratchNum = 1;
    // References, because the fixture's raw pointers to the cars must not be used once Reset has
    // destroyed them.
    eng::Ref<TrainClass> leadRef = lead;
    eng::Ref<eng::GameObject> model = lead->_TrainModelObj;
    set->Reset();
    Step();
    EXPECT_FALSE(leadRef);
    EXPECT_FALSE(model);
    EXPECT_TRUE(set->_AllTrainClassArray.empty());
    EXPECT_EQ(set->_GetCoinNum, 0);
    EXPECT_EQ(set->_GetScratchNum, 0);
}

class BadInputTest : public TrainTest {};

TEST_F(BadInputTest, SetWithoutCargoMaterialOrModelIsBuiltAndReported) {
    auto* parent = eng::GameObject::Create("Parent");
    RunTrainData* set = eng::Instantiate(RunTrainTemplates::RunTrainPrefab(), parent->transform())
                            ->GetComponent<RunTrainData>();
    // The material is left unset, no cargo car is asked for, and the model name carries 999, a
    // number without a train type.
    RunTrainData::InitSettingData data;
    data._ID = 1;
    data._CargoNum = 0;
    data._LeadTrainObj = eng::Prefab{"Prefabs/MainGame/Models/Kisya/train_kisya_999", nullptr};
    set->InitSetting(data, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "マテリアルがnull"));
    ASSERT_EQ(set->_AllTrainClassArray.size(), 1u);
    EXPECT_TRUE(set->_CargoTrainData.empty());
    TrainClass* lead = set->_AllTrainClassArray[0].Get();
    EXPECT_EQ(lead->GetTrainType(), TrainClass::eTrainType::None);

    Place(set, eng::Vector3(0, 0, 0), eng::Vector3(0, 0, 100));
    set->StartTrain(10.0f);
    // Without a known type the set sounds a horn instead of the steam whistle.
    EXPECT_TRUE(IsPlaying(SE::train_horn_c1));
    EXPECT_TRUE(IsPlaying(SE::train_loop_02));
    Step(30);
    EXPECT_EQ(StateOf(lead), "train_drive");
    // Makes the present tile the goal; half a second of driving has taken the lead past the
    // middle.
    lead->_GoalMapPos = lead->_vMapPoses;
    set->TrainGoalCheck();
    EXPECT_TRUE(lead->_GoalFlag);
    Step(120);
    EXPECT_FALSE(set->_GoalArrivalFlag);  // only a cargo car's arrival counts
    // Called on the set itself, the crash takes effect even on a lead that has arrived, where
    // CrashTrainFunc would ignore it.
    set->CrashTrainAction(Kind::Derailment);
    EXPECT_TRUE(lead->_GameOverFlag);
}

}  // namespace
