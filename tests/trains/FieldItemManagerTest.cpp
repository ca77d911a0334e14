/*
 * Tests how coins and scratch tickets are set up, shown, animated and picked up. Most tests build
 * a small layout in code, call InitSetting to fill the two item lists, and then work on those
 * lists. Stage and countdown come from PlayerPrefs, so they have to be written before InitSetting
 * runs. The last test goes through the board instead, which loads the layout from a JSON file and
 * builds it again on Reset.
 */
#include "src/trains/FieldItemManager.h"

#include <filesystem>
#include <string>
#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/storage/AssetPaths.h"
#include "src/board/FieldItemLayoutBuilder.h"
#include "tests/board/BoardTestKit.h"
#include "tests/support/EngineFixture.h"

namespace {

using Ang = GameItemData::eItemAng;

// Name of the animation state on layer 0, or an empty string when the item has no GameItemData or
// no animator. The item itself must not be null.
std::string StateOf(eng::Transform* item) {
    GameItemData* data = item->gameObject()->GetComponent<GameItemData>();
    return data && data->_myAnim ? data->_myAnim->GetCurrentAnimatorStateInfo(0).name : "";
}

class FieldItemTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The asset root is shared by the whole process, so the old one is kept here and put back
        // in TearDown; otherwise later tests would read their assets from the wrong place.
        previousRoot_ = eng::AssetPaths::AssetRoot();
        eng::AssetPaths::SetAssetRoot(board_test::ShippedAssets());
        FieldItemManager::RegisterLayoutFactory();
    }
    void TearDown() override {
        eng::AssetPaths::SetAssetRoot(previousRoot_);
        EngineTest::TearDown();
    }

    // Builds two tickets and the given number of coins, 10 units apart along z. The flag applies
    // to the tickets alone; coins are always laid out active. InitSetting is left to the caller,
    // so that progress can be set first.
    FieldItemManager* BuildLayout(bool ticketActive, int coins = 2) {
        FieldItemLayoutBuilder::Layout layout;
        layout.scratch = {{eng::Vector3(0, 1, 0), ticketActive}, {eng::Vector3(10, 1, 0), ticketActive}};
        for (int i = 0; i < coins; ++i) layout.coins.push_back({eng::Vector3(0, 1, 10.0f * i), true});
        eng::GameObject* root = FieldItemLayoutBuilder::Build("Stage01", layout);
        return root->GetComponent<FieldItemManager>();
    }

    // Writes the two values that decide on ticket visibility. Call it before InitSetting.
    static void SetProgress(int stage, int countdown) {
        eng::PlayerPrefs::SetInt("STAGE_NUM", stage);
        eng::PlayerPrefs::SetInt("SHOWSCRATCHCNT", countdown);
    }

    std::filesystem::path previousRoot_;
};

// (stage, countdown, tickets active in the layout) -> tickets active after set-up.
class ScratchVisibility : public FieldItemTest,
                          public ::testing::WithParamInterface<std::tuple<int, int, bool, bool>> {};

// The order matters: progress first, then the layout, then InitSetting, which applies the rule.
TEST_P(ScratchVisibility, FollowsStageAndCountdown) {
    const auto [stage, countdown, layoutActive, expected] = GetParam();
    SetProgress(stage, countdown);
    FieldItemManager* items = BuildLayout(layoutActive);
    ASSERT_NE(items, nullptr);
    items->InitSetting();
    // The sizes are checked first, since the loops below would pass on empty lists.
    ASSERT_EQ(items->_ScratchTransList.size(), 2u);
    ASSERT_EQ(items->_CoinTransList.size(), 2u);
    for (const auto& ticket : items->_ScratchTransList)
        EXPECT_EQ(ticket->gameObject()->activeSelf(), expected);
    // Coins stay visible whatever the rule does to the tickets.
    for (const auto& coin : items->_CoinTransList) EXPECT_TRUE(coin->gameObject()->activeSelf());
}

// Read (1, 2, true, false) as stage 1, countdown 2, tickets active in the layout, hidden after
// set-up. With (7, 3, true, true) the countdown also runs, but at stage 7 it no longer hides
// anything. Stage 5 is the first one past the range that forces tickets to show.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScratchVisibility,
    ::testing::Values(std::make_tuple(3, 0, false, true),  // stages 2-4 always show
                      std::make_tuple(2, 5, false, true), std::make_tuple(4, 1, false, true),
                      std::make_tuple(1, 0, false, false),  // countdown 0: layout decides
                      std::make_tuple(1, 0, true, true),
                      std::make_tuple(1, 2, true, false),   // counting down: hidden
                      std::make_tuple(7, 0, false, false),  // later stages: layout decides
                      std::make_tuple(7, 3, true, true), std::make_tuple(5, 1, true, true)));

TEST_F(FieldItemTest, ListsFollowChildOrderAndItemsKnowTheirKind) {
    FieldItemManager* items = BuildLayout(true, 3);
    items->InitSetting();
    ASSERT_EQ(items->_CoinTransList.size(), 3u);
    // Names count from 00, so the third coin, index 2, is Coin_02.
    EXPECT_EQ(items->_CoinTransList[2]->gameObject()->name(), "Coin_02");
    EXPECT_EQ(items->_CoinTransList[0]->gameObject()->GetComponent<GameItemData>()->_GetItemType(),
              GameItemData::eItemType::Coin);
    EXPECT_EQ(items->_ScratchTransList[1]->gameObject()->GetComponent<GameItemData>()->_GetItemType(),
              GameItemData::eItemType::Scratch);
}

TEST_F(FieldItemTest, ViewChangesSwitchTheIdleStateAndNoneChangesNothing) {
    FieldItemManager* items = BuildLayout(true);
    items->InitSetting();
    items->ItemAngSetting(Ang::QuaterView);
    // The animator takes up the new state at its update, so each view change needs a frame before
    // the state is read.
    Step();
    for (const auto& item : items->_CoinTransList) EXPECT_EQ(StateOf(item.Get()), "rotation");
    items->ItemAngSetting(Ang::TopView);
    Step();
    for (const auto& item : items->_ScratchTransList) EXPECT_EQ(StateOf(item.Get()), "TopViewRot");
    // None must keep the last view: the coins still show the top-view state set by the call
    // before.
    items->ItemAngSetting(Ang::None);
    Step();
    for (const auto& item : items->_CoinTransList) EXPECT_EQ(StateOf(item.Get()), "TopViewRot");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(FieldItemTest, ATrainPicksAnItemUpOnceAndOtherCollidersDoNothing) {
    FieldItemManager* items = BuildLayout(true, 1);
    items->InitSetting();
    // The reference notices the destruction; the raw data pointer below may be used only until the
    // Step that removes the coin.
    eng::Ref<eng::Transform> coin = items->_CoinTransList[0];
    GameItemData* data = coin->gameObject()->GetComponent<GameItemData>();

    eng::GameObject* rock = eng::GameObject::Create("Rock");
    auto* rockCollider = rock->AddComponent<eng::BoxCollider>();
    // The trigger is called directly, without physics. Rock and car have the same collider and
    // differ in their tag, so the tag is what decides.
    data->OnTriggerEnter(*rockCollider);
    EXPECT_FALSE(data->_DestoryFlag);

    eng::GameObject* car = eng::GameObject::Create("Car");
    car->SetTag("Train");
    auto* carCollider = car->AddComponent<eng::BoxCollider>();
    data->OnTriggerEnter(*carCollider);
    EXPECT_TRUE(data->_DestoryFlag);
    data->OnTriggerEnter(*carCollider);  // the cargo car's touch is ignored
    // The flag is set at once, but the coin lives on until the next frame, which is why a second
    // touch has to be ignored.
    EXPECT_TRUE(coin);
    Step();
    EXPECT_FALSE(coin);
}

TEST_F(FieldItemTest, AnItemWithoutStateMachineStaysButNeverReactsAgain) {
    eng::GameObject* item = eng::GameObject::Create("Coin");
    auto* data = item->AddComponent<GameItemData>();
    eng::GameObject* car = eng::GameObject::Create("Car");
    car->SetTag("Train");
    // The item has no animator. The touch still sets the flag, which blocks later touches, but
    // nothing destroys the object.
    data->OnTriggerEnter(*car->AddComponent<eng::BoxCollider>());
    Step(2);
    EXPECT_TRUE(data->_DestoryFlag);
    EXPECT_FALSE(item->IsDestroyPending());
}

TEST_F(FieldItemTest, ALayoutWithoutGroupsHasNoItemsAndSaysSo) {
    eng::GameObject* root = eng::GameObject::Create("Broken");
    auto* items = root->AddComponent<FieldItemManager>();
    // Stage 3 forces tickets to show, so the rule is applied here to an empty list.
    SetProgress(3, 0);
    // The three calls must get through without the groups; the missing parents are reported as
    // errors by name.
    items->InitSetting();
    items->ItemAngSetting(Ang::TopView);
    items->Reset();
    EXPECT_TRUE(items->_ScratchTransList.empty());
    EXPECT_TRUE(items->_CoinTransList.empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "ScratchParent"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CoinParent"));
}

// The board creates the layout, and creates it anew for another attempt.
class BoardItemsTest : public board_test::BoardTest {};

TEST_F(BoardItemsTest, TheBoardSetsItemsUpAndRebuildsThemOnReset) {
    // The file has to exist before BuildStage, which makes the board load it.
    dir.Write("Prefabs/MainGame/FieldItemData/Stage01.json",
              R"({"scratch":[{"position":[0,1,0]}],"coins":[{"position":[0,1,-10]}]})");
    eng::PlayerPrefs::SetInt("STAGE_NUM", 1);
    eng::PlayerPrefs::SetInt("SHOWSCRATCHCNT", 2);
    BuildStage(MapText(Filled(5, 6, board_test::TB)));
    ASSERT_TRUE(board->_FieldItemObj);
    auto* items = board->_FieldItemObj->GetComponent<FieldItemManager>();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->_ScratchTransList.size(), 1u);
    // Stage 1 with countdown 2 hides the ticket.
    EXPECT_FALSE(items->_ScratchTransList[0]->gameObject()->activeSelf());
    Step();
    EXPECT_EQ(StateOf(items->_CoinTransList[0].Get()), "rotation");

    // Keeps hold of the first layout object, to see that Reset destroys it instead of using it
    // again.
    eng::Ref<eng::GameObject> first = board->_FieldItemObj;
    // Written before Reset, because the new layout reads the stage during its set-up: stage 2
    // forces the ticket to show, where stage 1 had hidden it.
    eng::PlayerPrefs::SetInt("STAGE_NUM", 2);
    board->Reset();
    Step();
    EXPECT_FALSE(first);
    auto* again = board->_FieldItemObj->GetComponent<FieldItemManager>();
    ASSERT_EQ(again->_ScratchTransList.size(), 1u);
    EXPECT_TRUE(again->_ScratchTransList[0]->gameObject()->activeSelf());
    // After Reset the items stand in the top-view state, while the first build left them in
    // "rotation".
    EXPECT_EQ(StateOf(again->_CoinTransList[0].Get()), "TopViewRot");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace
