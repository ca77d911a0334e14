/*
 * Runs TrainManager through the TrainTest fixture. A test builds its sets with MakeManager, may
 * lay them on straight tracks with Place, lets time pass with Step, and then reads the fields of
 * the sets and their cars or asks which sound effects are playing. Step counts are written as
 * frames at 60 a second, so waits can be set against sound lengths given in seconds. Some states,
 * such as reaching a goal tile or crashing, are written straight into the cars instead of being
 * driven to.
 */
#include <gtest/gtest.h>

#include "tests/trains/TrainTestKit.h"

namespace {

using train_test::SE;
using train_test::TrainTest;
using Node = RunTrainData::CameraTransData::eCameraNodeType;

class TrainManagerTest : public TrainTest {};

TEST_F(TrainManagerTest, ThreeTrainsTakeTheirIdsMaterialsAndRunningSounds) {
    MakeManager(3);
    for (uint8_t i = 0; i < 3; ++i) {
        Place(Set(i), eng::Vector3(20.0f * i, 0, 0), eng::Vector3(20.0f * i, 0, 200));
    }
    ASSERT_EQ(manager->_RunTrainArray.size(), 3u);
    const char* materials[] = {"train_red", "train_blue", "train_yellow"};
    for (uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Set(i)->_proRunTrainID(), i);
        ASSERT_EQ(Set(i)->_AllTrainClassArray.size(), 2u);  // one cargo car per train
        for (const auto& car : Set(i)->_AllTrainClassArray) {
            EXPECT_EQ(car->_TrainID, i);
            EXPECT_EQ(car->_TrainModelMat->name, materials[i]);
        }
    }
    manager->StartTrain();
    // Each train has its own running loop, picked by its ID, so three trains leave the fourth loop
    // silent.
    for (SE loop : {SE::train_loop_01, SE::train_loop_02, SE::train_loop_03}) EXPECT_TRUE(IsPlaying(loop));
    EXPECT_FALSE(IsPlaying(SE::train_loop_04));
    for (uint8_t i = 0; i < 3; ++i)
        EXPECT_EQ(Set(i)->_LeadTrainData->_cTrains->speed(), TrainManager::DefaultSpd);

    // train_driving2 plays at full volume for 2 s, then fades out over 5 s.
    eng::AudioSource* driving = SourceOf(SE::train_driving2);
    // The same source is read again after more frames, so it must exist before its volume is used.
    ASSERT_NE(driving, nullptr);
    // 114 frames are 1.9 s, just inside the 2 s at full volume.
    Step(2 * 60 - 6);
    EXPECT_FLOAT_EQ(driving->volume(), 1.0f);
    // Now 204 frames or 3.4 s in, which is 1.4 s into the fade. An even fade would stand near
    // 0.72, and the bounds of 0.1 and 0.9 leave room for timing.
    Step(90);
    EXPECT_TRUE(IsPlaying(SE::train_driving2));
    EXPECT_LT(driving->volume(), 0.9f);
    EXPECT_GT(driving->volume(), 0.1f);
    // 444 frames or 7.4 s in, past the end of the fade at 7 s. The fixture's clip lasts 10 s, so
    // it cannot have stopped by simply running out.
    Step(4 * 60);
    EXPECT_FALSE(IsPlaying(SE::train_driving2));
    EXPECT_TRUE(IsPlaying(SE::train_loop_03));
}

TEST_F(TrainManagerTest, ClearNeedsEveryCargoCarsArrivalAndACrashIsSeenOnAnyCar) {
    MakeManager(2);
    // Set 0 already stands on its goal tile, while set 1 stands at (2, 1) with its goal at (5, 5).
    Place(Set(0), eng::Vector3(0, 0, 0), eng::Vector3(0, 0, 200), Vector2Int(1, 1), Vector2Int(1, 1));
    Place(Set(1), eng::Vector3(30, 0, 0), eng::Vector3(30, 0, 200), Vector2Int(2, 1), Vector2Int(5, 5));
    manager->StartTrain();
    Step(90);
    manager->GoalCheck(0);
    manager->GoalCheck(1);
    manager->GoalCheck(7);  // no such set: nothing
    // Gives set 0's arrival time to finish, so the false result below is due to set 1 alone.
    Step(60);
    EXPECT_TRUE(Set(0)->_GoalArrivalFlag);
    EXPECT_FALSE(manager->IsAllTrainGoalCheck());

    // Only the lead car's tile is moved to the goal; the cargo car keeps (2, 1), so GoalCheck has
    // to go by the lead.
    Set(1)->_LeadTrainData->_vMapPoses = Vector2Int(5, 5);
    manager->GoalCheck(1);
    EXPECT_FALSE(manager->IsAllTrainGoalCheck());  // until "kamotu_goal" has played
    Step(60);
    EXPECT_TRUE(manager->IsAllTrainGoalCheck());
    EXPECT_FALSE(manager->GameOverCheck());

    // The flag is set on a cargo car and not on the lead, so a check that looked at lead cars
    // alone would fail here.
    Set(1)->_CargoTrainData[0]->_GameOverFlag = true;
    EXPECT_TRUE(manager->GameOverCheck());
    EXPECT_EQ(manager->GetGameOverTrain(), Set(1));
}

TEST_F(TrainManagerTest, ItemSumsCameraNodesAndShowingTheFirstTrain) {
    MakeManager(2);
    Set(0)->_GetCoinNum = 3;
    Set(1)->_GetCoinNum = 2;
    Set(1)->_GetScratchNum = 1;
    // Counts are added over both sets: 3 + 2 coins.
    EXPECT_EQ(manager->GetItemData(GameItemData::eItemType::Coin), 5);
    EXPECT_EQ(manager->GetItemData(GameItemData::eItemType::Scratch), 1);
    EXPECT_EQ(manager->GetItemData(GameItemData::eItemType::None), 0);

    const auto& nodes = Set(0)->GetCameraTransData();
    // With two sets present, the camera nodes must come from the first one.
    EXPECT_EQ(manager->GetTrainCameraNode(Node::CloseUp), nodes._CloseUpCamera.Get());
    EXPECT_EQ(manager->GetTrainCameraNode(Node::FirstParson), nodes._FirstParsonCamera.Get());
    EXPECT_EQ(manager->GetTrainCameraNode(Node::ThirdParson), nodes._ThirdParsonCamera.Get());
    // Rules out the comparisons above passing because both sides were null.
    EXPECT_NE(nodes._CloseUpCamera.Get(), nullptr);
    EXPECT_TRUE(nodes._FirstParsonCamera->IsChildOf(Set(0)->_LeadTrainData->transform()));
    EXPECT_EQ(manager->GetTrainCameraNode(Node::None), nullptr);

    manager->ShowHideFirstTrain(false);
    EXPECT_FALSE(Set(0)->_LeadTrainData->_TrainModelObj->activeSelf());
    EXPECT_FALSE(Set(0)->_CargoTrainData[0]->_TrainModelObj->activeSelf());
    EXPECT_TRUE(Set(1)->_LeadTrainData->_TrainModelObj->activeSelf());
    // Shows the models again, including the set hidden by ShowHideFirstTrain.
    manager->TrainModelShow(true);
    EXPECT_TRUE(Set(0)->_LeadTrainData->_TrainModelObj->activeSelf());
}

TEST_F(TrainManagerTest, ResetStopsEverySoundAndDestroysTheSets) {
    MakeManager(2);
    manager->StartTrain();
    Step();
    ASSERT_TRUE(IsPlaying(SE::train_loop_02));
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    eng::Ref<RunTrainData> first = Set(0);
    manager->Reset();
    Step();
    EXPECT_TRUE(PlayingSe().empty());
    EXPECT_FALSE(first);
    // The array keeps its two entries after their sets are gone, so its size does not tell whether
    // live sets exist. The two calls below must cope with such dead entries.
    EXPECT_EQ(manager->_RunTrainArray.size(), 2u);
    EXPECT_FALSE(manager->IsAllTrainGoalCheck());
    EXPECT_EQ(manager->GetTrainCameraNode(Node::CloseUp), nullptr);

    // A restart builds new sets.
    manager->InitSetting(2, Lead(2), Cargo(2), Materials());
    // Called after InitSetting has supplied the new count and models; the checks below need live
    // sets again.
    manager->ResetTrainInit();
    EXPECT_NE(Set(1), nullptr);
    EXPECT_EQ(Set(1)->_LeadTrainData->GetTrainType(), TrainClass::eTrainType::Kisya);
}

TEST_F(TrainManagerTest, ChangeModelSwapsEveryCarsModelAndKeepsTheColours) {
    MakeManager(2);
    manager->ChangeModel(Lead(14), Cargo(3));
    Step();
    for (uint8_t i = 0; i < 2; ++i) {
        TrainClass* lead = Set(i)->_LeadTrainData.Get();
        EXPECT_EQ(lead->GetTrainType(), TrainClass::eTrainType::SF);
        EXPECT_EQ(lead->gameObject()->name(), "Lead_" + lead->_TrainModelObj->name());
        // A count of one shows that the old model was removed, not left beside the new one.
        EXPECT_EQ(lead->_ModelRoot->childCount(), 1);
        EXPECT_EQ(Set(i)->_CargoTrainData[0]->gameObject()->name(), "Cargo_kamotu_003");
    }
    // The second train still has the second material after its model was replaced.
    EXPECT_EQ(Set(1)->_CargoTrainData[0]->_TrainModelMat->name, "train_blue");
}

TEST_F(TrainManagerTest, ShortMaterialListAndUnusedHelpers) {
    // Set up by hand because MakeManager passes four materials, while this case needs fewer
    // materials than trains.
    auto* parent = eng::GameObject::Create("RunTrainParent");
    manager = parent->AddComponent<TrainManager>();
    manager->RunTrainBaseObj = RunTrainTemplates::RunTrainPrefab();
    manager->InitSetting(2, Lead(1), Cargo(1), {eng::Material::Create("train_green")});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "マテリアルがnull"));
    // The missing second material is logged as an error, yet the second set is still built.
    ASSERT_NE(Set(1), nullptr);
    // The sets exist already, so asking for four only logs a warning and leaves two.
    manager->TrainDataSetting(4);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "既に設定済みです。"));
    EXPECT_EQ(manager->_RunTrainArray.size(), 2u);

    // Values outside the listed types do not share one fallback: -1 gives 10, while 4 and 99 give
    // 0.
    const std::pair<int, float> speeds[] = {{-1, 10}, {0, 0}, {1, 10}, {2, 10}, {3, 50}, {4, 0}, {99, 0}};
    for (const auto& [type, speed] : speeds) EXPECT_EQ(TrainManager::GetTrainCalcSpd(type), speed) << type;
}

}  // namespace
