/*
 * Tests the scratch card lottery at two levels. The first fixture builds a manager by hand and
 * checks how a draw maps to a row; the others boot the whole scene, press its buttons and read the
 * outcome from the saved preferences, the log and the scene objects. Ads never run for real: a
 * scripted layer records the show calls, and the tests fire the reward, close and failure events
 * themselves. Order matters throughout, since preferences and skins must be written before the
 * boot, and overrides of the prize table or odds must reach the manager before its first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/ScriptedAdSdk.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/content/GameContent.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScratchContentData.h"
#include "src/economy/ScratchItem.h"
#include "src/economy/ScratchManager.h"
#include "src/economy/ScratchPanel.h"
#include "src/services/AdManager.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiTap.h"

namespace {

using eng::sdk::AdEventKind;
using eng::sdk::AdFormat;
using json = nlohmann::json;

constexpr int kSkins = 15;

// Row order matters as well as the numbers: the grand prize is Item_No 1 in the first row, and the
// next row collects the draws that no other row takes. Type 0 pays coins, type 1 pays EXP.
json Row(int no, int type, int add, int max, double rate) {
    return {{"Item_No", no}, {"Item_Type", type}, {"AddParam", add}, {"Max", max}, {"Rate", rate}};
}

ScratchContentData MakeTable(const std::vector<json>& rows) {
    std::string error;
    // The explicit json::array keeps the single sheet inside a list; plain nested braces are open
    // to being read as an object instead.
    auto table = ScratchContentData::FromJson(
        {{"sheets", json::array({{{"name", "ScratchContentData"}, {"list", rows}}})}}, error);
    // A non-fatal failure, because the ASSERT macros return without a value and cannot be used in
    // a function that returns a table.
    if (!table) ADD_FAILURE() << error;
    return std::move(table.value());
}

// The draw over the rows B [0, 0.3), A [0.3, 0.7), C [0.7, 1.0); A may show twice.
class RateTableTest : public economy_test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        manager = eng::GameObject::Create("Lottery")->AddComponent<ScratchManager>();
        // The content has to be in place before CreateRateTable, which builds the intervals from
        // it. The table is passed by address, and as a fixture member it stays alive until after
        // TearDown.
        manager->SetContent(&table);
        manager->CreateRateTable();
    }
    // Four rows but three intervals: the grand prize has Rate 0 and takes no part in the draw. The
    // other rates add up in row order, 0.3, then 0.3 + 0.4 = 0.7, then 0.7 + 0.3 = 1.0.
    ScratchContentData table =
        MakeTable({Row(1, 0, 500, 1, 0), Row(2, 0, 10, 8, 0.3), Row(3, 0, 20, 2, 0.4), Row(4, 1, 5, 8, 0.3)});
    ScratchManager* manager = nullptr;
};

TEST_F(RateTableTest, EachRowTakesItsIntervalAndTheFirstRowTheRest) {
    const auto& rates = manager->RateTables();
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_FLOAT_EQ(rates[1].m_fRateMin, 0.3f);
    EXPECT_FLOAT_EQ(rates[1].m_fRateMax, 0.7f);
    struct Case {
        float x;
        int index;
    };
    // The lower bound belongs to the interval, so 0.3 gives index 1 and not 0. The points step
    // around 0.7, where float rounding could tip the draw either way. 1.0 lies past the last
    // half-open interval and falls back to index 0.
    for (const Case& c : {Case{0.0f, 0}, Case{0.29f, 0}, Case{0.3f, 1}, Case{0.69f, 1}, Case{0.71f, 2},
                          Case{0.99f, 2}, Case{1.0f, 0}}) {
        EXPECT_EQ(manager->GetRatingIndex(c.x), c.index) << "x = " << c.x;
    }
}

// ---- the scene, booted on its own with a scripted ad layer -------------------------

class ScratchSceneTest : public economy_test::EconomyTest {
protected:
    // The ad layer, the probe, the start flag and the cached prize table are shared by the whole
    // process, so each is put into a known state here before a test boots the scene.
    void SetUp() override {
        EconomyTest::SetUp();
        ScratchContentData::ResetForTests();
        eng::sdk::AdSdk::SetInstance(ads);
        GameContentsAnimManager::ApplicationStartFlg = false;
        Online(true);
    }
    void TearDown() override {
        // The base goes first, while the scripted ad layer and the probe are still installed. The
        // shared state is cleared after that, so the next test does not inherit it.
        EconomyTest::TearDown();
        eng::sdk::AdSdk::SetInstance(nullptr);
        GlobalFunctionManager::SetReachabilityProbe({});
        GameContentsAnimManager::ApplicationStartFlg = false;
        ScratchContentData::ResetForTests();
    }
    static void Online(bool online) {
        // The flag is captured by value because the probe is kept and called long after this
        // function has returned.
        GlobalFunctionManager::SetReachabilityProbe([online] {
            return online ? eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork
                          : eng::NetworkReachability::Status::NotReachable;
        });
    }
    // Every skin owned but the ones listed.
    static void OwnSkinsExcept(const std::vector<int>& unowned) {
        eng::PlayerPrefs::SetInt("SKINDATA", 1);
        for (int id = 1; id <= kSkins; ++id) {
            const bool open = std::find(unowned.begin(), unowned.end(), id) == unowned.end();
            // Skin 1 is stored as 2 and the other owned skins as 1; 0 means not owned. With {7}
            // the result is "1" = 2, "7" = 0 and 1 for the rest. Call it before Boot, since the
            // scene picks the skin to offer while it opens.
            eng::PlayerPrefs::SetInt(std::to_string(id), open ? (id == 1 ? 2 : 1) : 0);
        }
    }
    // Starts on the lottery with `tickets`; `before` runs on the manager before its first
    // frame. Returns once the opening has made the card playable.
    template <class Before>
    void Boot(int tickets, Before before) {
        // Both values are written before the scene exists, so it opens with them. The fixed 100
        // coins are the base of the coin totals expected further down.
        eng::PlayerPrefs::SetInt("SCRATCH_ITEM", tickets);
        eng::PlayerPrefs::SetInt("TOTAL_COIN", 100);
        RegisterGameContent(*engine);
        engine->Boot("ScratchScene");
        GameFlowManager::Instance()->CurrentGameScene(GameFlowManager::eGameScene::SCRATCH);
        // The scene objects exist by now but no frame has run, so the hook can still replace the
        // table or the odds.
        before(*Manager());
        Step();
        ads->FireSdkInitialized();
        ads->SetReady(AdFormat::Rewarded, true);
        // Allows at most 120 frames, two seconds at 60 per second, so a stuck opening fails
        // instead of hanging. Ready means that the opening is over, not that panels can be
        // pressed: a card with no ticket gets here too.
        for (int i = 0; i < 120 && !Manager()->IsScratchReady(); ++i) Step();
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        // The same holds for the other helpers that assert.
        ASSERT_TRUE(Manager()->IsScratchReady());
        Step(2);
    }
    void Boot(int tickets = 3) {
        Boot(tickets, [](ScratchManager&) {});
    }

    static ScratchManager* Manager() {
        // Looked up afresh on each call, so no pointer outlives a scene change. A null result is
        // also how tests recognise that the lottery has been left.
        eng::GameObject* go = eng::GameObject::Find("ScratchManager");
        return go ? go->GetComponent<ScratchManager>() : nullptr;
    }
    static eng::Button* ButtonNamed(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        return go ? go->GetComponent<eng::Button>() : nullptr;
    }
    static bool Shown(const char* name) {
        eng::Button* button = ButtonNamed(name);
        // A greyed button counts as not shown. Tests that must tell greyed from hidden ask the
        // button itself.
        return button && button->gameObject()->activeInHierarchy() && button->IsInteractable();
    }
    static ScratchPanel* Panel(int i) { return Manager()->PanelList()[static_cast<size_t>(i)].Get(); }
    void Tap(eng::Component* c) {
        // The callback lets the tap advance frames, so the press takes the same input path as a
        // player's and is not a direct call of the handler.
        test::TapCentre(c, [this] { Step(); });
    }
    void Scratch(int i) {
        // Checked first so that a shut panel fails here with its index. Tests that press a shut
        // panel on purpose call Tap instead.
        ASSERT_TRUE(Panel(i)->button()->IsInteractable()) << "panel " << i;
        Tap(Panel(i)->button());
        ASSERT_TRUE(Panel(i)->IsPush()) << "panel " << i;
    }
    // Steps until the named button can be pressed; the frames it took, or -1.
    int FramesUntilShown(const char* name, int limit = 400) {
        // The check comes before the step, so a button that is already up gives 0. The helper
        // stops on the frame the button appears, and a second call therefore measures the time
        // from there.
        for (int i = 0; i <= limit; ++i) {
            if (Shown(name)) return i;
            Step();
        }
        return -1;
    }
    // Presses the refill button and watches the ad to its end.
    void WatchAd() {
        ASSERT_GE(FramesUntilShown("ItemButton"), 0);
        Tap(ButtonNamed("ItemButton"));
        // The count runs over the whole test, so each ad raises the expected number by one. A test
        // that opens an ad without this helper must raise adsShown itself.
        ASSERT_EQ(ads->CountCalls("ShowAd Rewarded"), ++adsShown);
        Step(5);
        // The reward arrives while the ad is still up and the close follows. A close without a
        // reward before it pays nothing, as the failure tests show.
        ads->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, "e", 0, {"Ticket", 3});
        ads->Fire(AdFormat::Rewarded, AdEventKind::Hidden, "e");
        Step(3);
    }
    // Scratches every panel in order, refilling by ad when the tickets run out.
    void ScratchAll() {
        for (int i = 0; i < ScratchManager::_SCRATCH_PANEL_NUM; ++i) {
            // Starting with three tickets and three per ad, the refills fall before i = 3 and i =
            // 6, which makes two ads for the nine panels.
            if (eng::PlayerPrefs::GetInt("SCRATCH_ITEM") == 0) WatchAd();
            Scratch(i);
            Step(2);
        }
    }
    static int CountItem(int itemNo) {
        // Despite its name the list holds an Item_No for each panel, with -1 while the panel is
        // still covered.
        const auto& icons = Manager()->PanelIconIndexs();
        return static_cast<int>(std::count(icons.begin(), icons.end(), itemNo));
    }

    std::shared_ptr<eng::sdk::ScriptedAdSdk> ads = std::make_shared<eng::sdk::ScriptedAdSdk>();
    int adsShown = 0;
};

TEST_F(ScratchSceneTest, TheCardStartsCoveredWithTheGrandPrizeShownAndPanelsReady) {
    Boot();
    ScratchManager* lottery = Manager();
    ASSERT_TRUE(lottery->HasContent());
    EXPECT_EQ(lottery->PanelList().size(), 9u);
    EXPECT_EQ(lottery->ScratchNum(), 9);
    ASSERT_NE(lottery->SelectSprite(), nullptr);
    EXPECT_GE(lottery->SelectSkinIndex(), 2);  // skin 1 is owned from the first start
    // The offered skin varies from run to run, so the expected log text is built from the index
    // that was chosen.
    EXPECT_TRUE(log.Contains("選択番号：" + std::to_string(lottery->SelectSkinIndex())));
    eng::GameObject* shownPrize = lottery->m_oRewardIconParent->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(
        shownPrize->transform()->FindDeep("SkinImage")->gameObject()->GetComponent<eng::Image>()->sprite(),
        lottery->SelectSprite());
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(Panel(i)->button()->IsInteractable()) << i;
        EXPECT_EQ(lottery->PanelIconIndexs()[static_cast<size_t>(i)], -1);
    }
    EXPECT_FALSE(Shown("ItemButton"));
    EXPECT_FALSE(Shown("NoThanksButton"));
    EXPECT_FALSE(Shown("NextButton"));
    EXPECT_EQ(lottery->TotalCoin(), 100);
}

TEST_F(ScratchSceneTest, TheCardSaysWhatToDoUntilTheFirstScratch) {
    Boot();
    eng::GameObject* howTo = Manager()->m_oHowToObj.Get();
    ASSERT_NE(howTo, nullptr);
    EXPECT_TRUE(howTo->activeInHierarchy());
    EXPECT_EQ(Manager()->m_cHowToText->text(), ScratchManager::kHowToScratch);
    Scratch(4);
    EXPECT_FALSE(howTo->activeSelf());
    Scratch(0);
    EXPECT_FALSE(howTo->activeSelf());
}

TEST_F(ScratchSceneTest, TheThirdScratchLeavesSixPanelsAndOffersTheAdThenNoThanks) {
    Boot();
    Scratch(0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 2);
    // Panel 1 stays unscratched in this test, so its button shows whether the card as a whole is
    // open or shut.
    EXPECT_TRUE(Panel(1)->button()->IsInteractable()) << "a ticket left: the card stays playable";
    Scratch(4);
    Scratch(8);
    EXPECT_EQ(Manager()->ScratchNum(), 6);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 0);
    EXPECT_FALSE(Panel(1)->button()->IsInteractable());
    EXPECT_TRUE(Manager()->m_cScratchItem->gameObject()->activeSelf()) << "the empty holder stays in view";

    // The press came in the last frame stepped: the ad button half a second later, No
    // Thanks one and a half seconds after that.
    const int adFrames = FramesUntilShown("ItemButton");
    // Half a second at 60 frames per second is 30 frames, with one frame of slack. The next count
    // starts where this one stopped, so 1.5 seconds gives 90 and not 120.
    EXPECT_NEAR(adFrames, 30, 1);
    EXPECT_FALSE(Shown("NoThanksButton"));
    EXPECT_NEAR(FramesUntilShown("NoThanksButton"), 90, 1);
    Step(60);
    EXPECT_FALSE(Panel(1)->button()->IsInteractable()) << "no ticket: the panels stay shut";
}

// At certainty the second panel takes it; neither the certain chance nor the last
// panel brings it again, so the odds window's "9th: 100% if not won before" holds.
TEST_F(ScratchSceneTest, TheGrandPrizeComesOncePerCardEvenAtCertainty) {
    // With no skin left to win the grand prize pays coins, so the saved total can show how many
    // times it was paid.
    OwnSkinsExcept({});
    Boot(3, [](ScratchManager& m) {
        m.m_fLowProbability = 100;
        m.m_fHighProbability = 100;
    });
    Scratch(3);
    // First means first to be scratched, not first on the card: panel 3 is opened first here, and
    // panel 5, opened second, takes the prize.
    EXPECT_NE(Manager()->PanelIconIndexs()[3], 1) << "never under the first panel";
    EXPECT_FALSE(Manager()->IsGenerateSkin());
    Scratch(5);
    EXPECT_EQ(Manager()->PanelIconIndexs()[5], 1);
    for (int i = 0; i < ScratchManager::_SCRATCH_PANEL_NUM; ++i) {
        if (Panel(i)->IsPush()) continue;
        if (eng::PlayerPrefs::GetInt("SCRATCH_ITEM") == 0) WatchAd();
        Scratch(i);
        Step(2);
    }
    EXPECT_EQ(CountItem(1), 1) << "the grand prize comes once per card";
    Step(150);
    int paid = 0;
    const ScratchContentData* table = ScratchContentData::GetInstance("ScratchContentData");
    for (const int item : Manager()->PanelIconIndexs()) {
        const auto* row = table->GetParamByItemNo(item);
        // EXP prizes are left out because they do not change the coin total.
        if (row && row->Item_Type == 0) paid += row->AddParam;
    }
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 100 + paid);
    // The equality above takes its sum from the panels, so a second grand prize would raise both
    // sides alike. The bound catches that case, since 500 + 500 is no longer below 1000.
    EXPECT_LT(paid, 1000) << "500 paid twice";
}

// With no chance at all the grand prize still waits under the last panel; the row of
// Max 2 that every draw lands on fills two panels and the rest go to the first row.
TEST_F(ScratchSceneTest, TheNinthPanelHoldsTheGrandPrizeAndAFullRowGivesWay) {
    const ScratchContentData table =
        MakeTable({Row(1, 0, 500, 1, 0), Row(2, 1, 10, 8, 0), Row(3, 0, 20, 2, 1.0), Row(4, 0, 30, 8, 0)});
    Boot(3, [&table](ScratchManager& m) {
        m.SetContent(&table);
        m.m_fLowProbability = 0;
        m.m_fHighProbability = 0;
    });
    ScratchAll();
    const auto& icons = Manager()->PanelIconIndexs();
    EXPECT_EQ(icons[0], 3);
    EXPECT_EQ(icons[1], 3);
    EXPECT_EQ(CountItem(3), 2);
    // Panels add up as 2 of item 3, 6 of item 2 and 1 grand prize, nine in all. Item 2 steps in
    // although its Rate is 0, because it is the first row after the grand prize.
    EXPECT_EQ(CountItem(2), 6);
    EXPECT_EQ(icons[8], 1);
    EXPECT_EQ(ads->CountCalls("ShowAd Rewarded"), 2);
    EXPECT_GE(FramesUntilShown("NextButton"), 0);
    // The ticket holder goes away once the card is finished, unlike a pause with no tickets, when
    // it stays in view.
    EXPECT_FALSE(Manager()->m_cScratchItem->gameObject()->activeSelf());
}

TEST_F(ScratchSceneTest, WithEverySkinOwnedTheGrandPrizePaysRowZerosCoins) {
    OwnSkinsExcept({});
    // Raising the low chance alone is enough, because it is the one that applies to the second
    // scratch.
    Boot(3, [](ScratchManager& m) { m.m_fLowProbability = 100; });
    EXPECT_EQ(Manager()->SelectSprite(), nullptr);
    EXPECT_TRUE(log.Contains("未取得のスキンはありません"));
    const eng::Text* shown = Manager()->m_oRewardIconParent->GetComponentInChildren<eng::Text>(true);
    ASSERT_NE(shown, nullptr);
    const ScratchContentData* table = ScratchContentData::GetInstance("ScratchContentData");
    const int grand = table->Rows()[0].AddParam;
    std::string grandText = "+";
    grandText += std::to_string(grand);
    EXPECT_EQ(shown->text(), grandText);

    Scratch(0);
    Scratch(1);
    ASSERT_EQ(Manager()->PanelIconIndexs()[1], 1);
    const auto* first = table->GetParamByItemNo(Manager()->PanelIconIndexs()[0]);
    // The first prize is drawn at random from the shipped table, so its share is worked out here
    // and not fixed. A first prize of 2 coins and a grand prize of 500 would give 100 + 2 + 500 =
    // 602.
    const int firstCoins = first->Item_Type == 0 ? first->AddParam : 0;
    Step(150);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 100 + firstCoins + grand);
    EXPECT_EQ(Manager()->m_cCoinCounter->TargetParam(), 100 + firstCoins + grand);
    EXPECT_FALSE(store->HasUnsavedChanges()) << "each payment is flushed";
    EXPECT_FALSE(Manager()->m_oRewardGetIcon->activeSelf()) << "no skin was won";
}

TEST_F(ScratchSceneTest, AWonSkinIsOwnedAndFlushedAtOnceAndNotDrawnAgain) {
    // One missing skin leaves the draw no choice, so the index can be compared with 7 exactly.
    OwnSkinsExcept({7});
    Boot(3, [](ScratchManager& m) { m.m_fLowProbability = 100; });
    ASSERT_EQ(Manager()->SelectSkinIndex(), 7);
    Scratch(2);
    Step(60);
    Scratch(6);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("7"), 1) << "owned the moment the panel shows it";
    EXPECT_FALSE(store->HasUnsavedChanges()) << "a won skin must not wait for the lottery to be left";
    EXPECT_FALSE(Manager()->m_oRewardGetIcon->activeSelf()) << "the celebration comes after the panel";
    // Half a second is 30 frames, and the extra one covers rounding of the delay.
    Step(31);
    EXPECT_TRUE(Manager()->m_oRewardGetIcon->activeSelf());
    Window::WindowBase* window = Window::WindowSystem::Instance()->GetCurrentTopWindow();
    ASSERT_NE(window, nullptr);
    auto* skinWindow = window->GetComponent<SkinGetWindowBase>();
    ASSERT_NE(skinWindow, nullptr);
    EXPECT_EQ(skinWindow->_SkinImage()->sprite(), Manager()->SelectSprite());

    // The next card has no skin left to offer.
    engine->LoadScene("ScratchScene");
    Step(3);
    EXPECT_EQ(Manager()->SelectSprite(), nullptr);
    EXPECT_EQ(Manager()->SelectSkinIndex(), 0);
}

// The grand prize under the ninth panel, and NEXT pressed the moment it shows: the skin
// is owned or the coins are paid all the same.
class LastPanelPrizeTest : public ScratchSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LastPanelPrizeTest, IsKeptWhenNextIsPressedAtOnce) {
    const bool skin = GetParam();
    OwnSkinsExcept(skin ? std::vector<int>{7} : std::vector<int>{});
    // Item 2 has Rate 1 and room for eight, so it fills the first eight panels with EXP. The grand
    // prize is then the one thing that can change the coins.
    const ScratchContentData table = MakeTable({Row(1, 0, 500, 1, 0), Row(2, 1, 10, 8, 1.0)});
    Boot(3, [&table](ScratchManager& m) {
        m.SetContent(&table);
        m.m_fLowProbability = 0;
        m.m_fHighProbability = 0;
    });
    for (int i = 0; i < 8; ++i) {
        if (eng::PlayerPrefs::GetInt("SCRATCH_ITEM") == 0) WatchAd();
        Scratch(i);
        Step(2);
    }
    // No Step follows this scratch, so NEXT comes before the delayed celebration or the coin
    // flight can finish.
    Scratch(8);
    ASSERT_EQ(Manager()->PanelIconIndexs()[8], 1);
    ASSERT_TRUE(Manager()->m_oNextButton->activeSelf());
    EXPECT_FALSE(store->HasUnsavedChanges()) << "on the disk before NEXT";
    // The handler is called directly because a tap would let frames pass first.
    Manager()->OnPushNextButton();
    Step(3);
    EXPECT_EQ(Manager(), nullptr) << "left for the title";
    if (skin) {
        EXPECT_EQ(eng::PlayerPrefs::GetInt("7"), 1);
    }
    // A won skin leaves the 100 coins as they were; otherwise 100 + 500 = 600.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), skin ? 100 : 600);
}

INSTANTIATE_TEST_SUITE_P(SkinOrCoins, LastPanelPrizeTest, ::testing::Bool());

// Through the debug jump or --scene the card can be reached with no ticket: it stays
// shut, a press reveals nothing, and the refill is offered as when tickets run out.
TEST_F(ScratchSceneTest, ACardWithoutATicketCannotBeScratched) {
    Boot(0);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(Panel(i)->button()->IsInteractable()) << i;
    EXPECT_TRUE(Manager()->m_cScratchItem->gameObject()->activeInHierarchy()) << "the empty holder shows";
    EXPECT_TRUE(Manager()->m_oHowToObj->activeInHierarchy());
    EXPECT_EQ(Manager()->m_cHowToText->text(), ScratchManager::kHowToRefill);
    // Tap and not Scratch, which would fail at once on a shut panel.
    Tap(Panel(4)->button());
    Step(60);
    EXPECT_FALSE(Panel(4)->IsPush());
    EXPECT_EQ(Manager()->PanelIconIndexs()[4], -1);
    EXPECT_EQ(Manager()->ScratchNum(), 9);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 100);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 0);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(Panel(i)->button()->IsInteractable()) << "after the press " << i;

    EXPECT_GE(FramesUntilShown("NoThanksButton"), 0) << "the way out";
    WatchAd();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 3);
    EXPECT_EQ(Manager()->m_cHowToText->text(), ScratchManager::kHowToScratch);
    Scratch(4);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 2);
    EXPECT_FALSE(Manager()->m_oHowToObj->activeSelf());
}

// What reaches the disk, commit by commit: each scratch writes the ticket it spent
// together with its prize, at once; a refill writes its tickets at once.
TEST_F(ScratchSceneTest, EachScratchFlushesItsTicketWithItsPrizeInOneWrite) {
    struct Commit {
        int tickets;
        int coins;
    };
    // Shared with the listener, which the store may still call after a failed assertion.
    auto commitsHeld = std::make_shared<std::vector<Commit>>();
    std::vector<Commit>& commits = *commitsHeld;
    const ScratchContentData table =
        MakeTable({Row(1, 0, 500, 1, 0), Row(2, 1, 10, 8, 0.5), Row(3, 0, 20, 8, 0.5)});
    Boot(3, [&](ScratchManager& m) {
        m.SetContent(&table);
        m.m_fLowProbability = 0;
        m.m_fHighProbability = 0;
        // Installed from the hook, before the first frame. It reads the preferences at the moment
        // of each save, so a ticket and a prize written in separate saves would appear as two
        // entries.
        store->SetSavedListener([commitsHeld] {
            commitsHeld->push_back(
                {eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), eng::PlayerPrefs::GetInt("TOTAL_COIN")});
        });
    });
    // Drops whatever was saved during the opening, so the sizes below count from the first
    // scratch.
    commits.clear();
    int coins = 100;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Scratch(i);
        const int item = Manager()->PanelIconIndexs()[static_cast<size_t>(i)];
        // Item 2 pays EXP and leaves the coins alone. Prizes 3, 2, 3 would give commits of 120,
        // 120 and 140 coins with 2, 1 and 0 tickets.
        if (item == 3) coins += 20;
        ASSERT_EQ(commits.size(), static_cast<size_t>(i + 1)) << "one write per scratch";
        EXPECT_EQ(commits.back().tickets, 2 - i);
        EXPECT_EQ(commits.back().coins, coins) << "item " << item;
        Step(120);
        EXPECT_EQ(commits.size(), static_cast<size_t>(i + 1)) << "the coin flight writes nothing more";
    }
    WatchAd();
    ASSERT_EQ(commits.size(), 4u);
    EXPECT_EQ(commits.back().tickets, 3) << "the refill is on the disk at once";
    EXPECT_FALSE(store->HasUnsavedChanges());
    // Takes the listener off before teardown, so later saves are not recorded.
    store->SetSavedListener({});
}

TEST_F(ScratchSceneTest, LeavingWithTicketsLeftStoresNoneAndGoesToTheTitle) {
    Boot();
    Scratch(0);
    ASSERT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 2);
    Manager()->OnPushMigrationTitleScene();
    // Checked before any frame runs: the leftover tickets must be cleared and saved within the
    // call itself, not during the scene change.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 0);
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(GameFlowManager::Instance()->CurrentGameScene(), GameFlowManager::eGameScene::TITLE);
    Step(2);
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_NE(eng::GameObject::Find("TitleScreen"), nullptr);
}

// Three scratches, the refill offered; the rewarded ad then goes wrong in one way.
class ScratchAdFailureTest : public ScratchSceneTest {
protected:
    void SetUp() override {
        ScratchSceneTest::SetUp();
        Boot();
        Scratch(0);
        Scratch(1);
        Scratch(2);
        // Stops as soon as the ad button appears, when No Thanks is still about 90 frames away. A
        // fatal failure in SetUp makes gtest skip the test body.
        ASSERT_GE(FramesUntilShown("ItemButton"), 0);
    }
    // The way out is open again and the card is still shut.
    void ExpectButtonsBack() {
        // Two frames are far fewer than the usual wait for No Thanks, so seeing it here means that
        // the failure itself brought it up.
        Step(2);
        EXPECT_TRUE(Shown("NoThanksButton"));
        EXPECT_FALSE(Panel(3)->button()->IsInteractable());
        EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 0);
    }
};

TEST_F(ScratchAdFailureTest, AnAdGoneBeforeThePressGreysTheButtonAndKeepsNoThanks) {
    ads->SetReady(AdFormat::Rewarded, false);
    Tap(ButtonNamed("ItemButton"));
    EXPECT_EQ(ads->CountCalls("ShowAd"), 0);
    ExpectButtonsBack();
    // Asked of the button directly, because Shown would also be false for a hidden one.
    EXPECT_FALSE(ButtonNamed("ItemButton")->IsInteractable());
    EXPECT_EQ(Manager()->ButtonBaseImage->sprite(), Manager()->ItemNonButtonSprite);
    // Half a second without an ad must not light the button again; only a loaded one may.
    Step(30);
    EXPECT_FALSE(ButtonNamed("ItemButton")->IsInteractable()) << "still no advertisement";

    // One loads later: the button lights up again and shows it.
    ads->SetReady(AdFormat::Rewarded, true);
    Step(2);
    ASSERT_TRUE(ButtonNamed("ItemButton")->IsInteractable());
    EXPECT_NE(Manager()->ButtonBaseImage->sprite(), Manager()->ItemNonButtonSprite);
    EXPECT_NE(Manager()->ItemButtonImage->sprite(), Manager()->ItemNonTextSprite);
    Tap(ButtonNamed("ItemButton"));
    EXPECT_EQ(ads->CountCalls("ShowAd"), 1);
}

TEST_F(ScratchAdFailureTest, AnAdThatFailsToDisplayGivesTheButtonsBack) {
    Tap(ButtonNamed("ItemButton"));
    EXPECT_FALSE(ButtonNamed("ItemButton")->IsInteractable()) << "locked while the ad is up";
    ads->Fire(AdFormat::Rewarded, AdEventKind::FailedToDisplay, "e", -4);
    ExpectButtonsBack();
    EXPECT_TRUE(Shown("ItemButton")) << "the player may try again";
}

TEST_F(ScratchAdFailureTest, AnAdClosedUnpaidGivesTheButtonsBackAndASecondOneRefillsOnce) {
    Tap(ButtonNamed("ItemButton"));
    // This ad was opened by hand, so it is counted here. WatchAd then expects 2 in total.
    adsShown = 1;
    Step(5);
    ads->Fire(AdFormat::Rewarded, AdEventKind::Hidden, "e");
    ExpectButtonsBack();
    ASSERT_TRUE(Shown("ItemButton"));
    WatchAd();
    // 3 and not 6: the ad that closed without a reward must add nothing later on.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 3);
    EXPECT_TRUE(Panel(3)->button()->IsInteractable());
    // Passes whether the button is gone altogether or merely inactive.
    EXPECT_FALSE(eng::GameObject::Find("NoThanksButton") &&
                 eng::GameObject::Find("NoThanksButton")->activeInHierarchy());
    EXPECT_TRUE(Manager()->m_cScratchItem->gameObject()->activeSelf());
}

TEST_F(ScratchAdFailureTest, OfflineTheRefillOpensTheConnectionErrorWhoseOKGoesToTheTitle) {
    Online(false);
    Tap(ButtonNamed("ItemButton"));
    // Gives the error window time to open; the second wait covers its closing and the change of
    // scene.
    Step(40);
    EXPECT_EQ(ads->CountCalls("ShowAd"), 0);
    eng::Button* ok = ButtonNamed("OKButton");
    ASSERT_NE(ok, nullptr);
    Tap(ok);
    Step(40);
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_NE(eng::GameObject::Find("TitleScreen"), nullptr);
}

TEST_F(ScratchSceneTest, TheOddsWindowListsEveryPrizeWithItsChance) {
    Boot();
    ASSERT_FALSE(Manager()->m_oOddsWindow->activeSelf());
    Tap(ButtonNamed("OddsButton"));
    ASSERT_TRUE(Manager()->m_oOddsWindow->activeSelf());
    const std::string text = Manager()->m_cOddsText->text();
    for (const auto& row : ScratchContentData::GetInstance("ScratchContentData")->Rows()) {
        // The grand prize is skipped because its chance depends on the order of scratching and has
        // no single rate to list.
        if (row.Item_No == 1) continue;
        std::string prize = "+";
        prize += std::to_string(row.AddParam);
        prize += row.Item_Type == 0 ? " coins" : " EXP";
        EXPECT_NE(text.find(prize), std::string::npos) << text;
    }
    // The first row also takes the draws that fall past the rates' sum (5 %).
    EXPECT_NE(text.find("+2 coins: 35.0%"), std::string::npos) << text;
    EXPECT_NE(text.find("2nd to 6th: 50.0%"), std::string::npos) << text;
    Tap(ButtonNamed("OddsCloseButton"));
    EXPECT_FALSE(Manager()->m_oOddsWindow->activeSelf());
}

TEST_F(ScratchSceneTest, WithABrokenPrizeTableTheCardStaysShutAndOnlyTheWayOutShows) {
    test::TempDir assets;
    // The one row is number 2, so the table has no Item_No 1, which is what the expected error
    // names.
    assets.Write("Tables/ScratchContentData.json",
                 R"({"sheets":[{"name":"ScratchContentData","list":[{"Item_No":2,"Item_Type":0,)"
                 R"("AddParam":5,"Max":9,"Rate":1}]}]})");
    // The scene is built; its first frame reads the tables from the broken folder.
    Boot(3, [&](ScratchManager&) { UseAssets(assets.Path()); });
    EXPECT_FALSE(Manager()->HasContent());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "needs the grand prize"));
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(Panel(i)->button()->IsInteractable()) << i;
    // NEXT is up without a single scratch, as the player would otherwise be stuck on a shut card.
    // Pressing it clears the three tickets, as leaving does elsewhere.
    ASSERT_TRUE(Shown("NextButton"));
    Tap(ButtonNamed("NextButton"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 0);
}

}  // namespace
