/*
 * Drives the skin shop through its button handlers, taps and scripted ad events, and compares what
 * the screen shows with what is stored. The fixture builds the window system, ad layer and shop
 * screen over the shipped tables; a test then writes the player's state with Own, calls Open,
 * acts, and steps frames until the touch block lifts. PlayerPrefs is the state shared by test and
 * shop, so Own has to come before Open. Under a skin's number the store holds 0 for unowned, 1 for
 * owned and 2 for the one in use. The strip arithmetic is checked first, without an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdSettings.h"
#include "engine/sdk/ScriptedAdSdk.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/content/SkinSelectScreenBuilder.h"
#include "src/content/WindowTemplates.h"
#include "src/economy/BoardLookData.h"
#include "src/economy/BoardLookShelf.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScrollPageMarkers.h"
#include "src/economy/ScrollRectControl.h"
#include "src/economy/SkinPanel.h"
#include "src/economy/SkinSelectManager.h"
#include "src/services/AdManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/support/UiTap.h"

namespace {

using STATUS = SkinPanel::STATUS;
using eng::sdk::AdEventKind;
using eng::sdk::AdFormat;
// SetUp gives this id to the manager and WatchRewarded fires events with it, so the two must stay
// equal for an event to name the configured ad unit.
constexpr const char* kRewarded = "e000000000000004";

// Skins stand two to a column and a column is 198 wide, so the target is -198 times (id - 1) / 2
// in whole numbers. Skin 7 is in column 3, which gives -594; skin 15 is in column 7, which gives
// -1386. The result is then held within the strip's width.
TEST(SkinStripTest, TheStripBringsTheSkinsColumnToTheLeftEdge) {
    struct Case {
        int id;
        float width;
        float x;
    };
    // The first column rests at -1, not 0. The narrow widths show the clamp: skin 7 would go to
    // -594, but a width of 500 stops it at -500.
    const Case cases[] = {
        {1, 1584, -1},   {2, 1584, -1},  {3, 1584, -198},   {4, 1584, -198},
        {7, 1584, -594}, {7, 500, -500}, {15, 1584, -1386}, {15, 1000, -1000},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SkinSelectManager::StripTargetX(c.id, c.width), c.x) << c.id << " in " << c.width;
    // Inside a scroll view the strip never goes further than the view lets it.
    EXPECT_FLOAT_EQ(SkinSelectManager::StripTargetX(15, 1584, -990.0f), -990);
    // A limit beyond the column's own place changes nothing: -198 is short of -990, so it stands,
    // while skin 15 above is cut from -1386 to -990.
    EXPECT_FLOAT_EQ(SkinSelectManager::StripTargetX(3, 1584, -990.0f), -198);
}

// The shop screen as the title scene builds it, on the shipped tables, with a scripted
// ad layer that is up and the window system for the reward window.
class SkinShopTest : public economy_test::EconomyTest {
protected:
    // The order matters: the base fixture supplies the engine, the templates must be registered
    // before anything is built from them, and the ad layer is up before the shop is made. The shop
    // itself stays unopened, so that a test can still set the stored state.
    void SetUp() override {
        EconomyTest::SetUp();
        // The network is reported as reachable by default; the offline test replaces this probe
        // once its shop is open.
        GlobalFunctionManager::SetReachabilityProbe(
            [] { return eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork; });
        // Stands in for the real title scene and counts its loads, which is how a test sees that
        // the shop was left for the title.
        engine->RegisterScene("TitleScene", [this] { ++titleLoads; });
        WindowTemplates::Register(engine->prefabs());
        SkinSelectScreenBuilder::RegisterTemplates(engine->prefabs());
        windows = WindowTemplates::BuildWindowSystem();

        ads = eng::GameObject::Create("AdManager")->AddComponent<AdManager>();
        ads->SetSdk(sdk);
        eng::sdk::AdSettings settings;
        settings.sdkKey = std::string(43, 'k') + "-" + std::string(42, 'q');
        settings.bannerUnitId = "b000000000000001";
        settings.mrecUnitId = "c000000000000002";
        settings.interstitialUnitId = "d000000000000003";
        settings.rewardedUnitId = kRewarded;
        ads->SetSettings(settings);
        // A new component's Start runs in its first step, so the SDK and the settings are handed
        // over before this one. The SDK reports itself initialized only afterwards.
        Step();
        sdk->FireSdkInitialized();

        shop = eng::GameObject::Create("MainGameManager")->AddComponent<SkinSelectManager>();
        screen = SkinSelectScreenBuilder::Build(nullptr, shop);
        screen.screen->SetActive(true);
    }
    void TearDown() override {
        // The probe is set through a static function and would outlive the fixture, so it is
        // cleared here; otherwise the offline probe would carry over into the next test.
        GlobalFunctionManager::SetReachabilityProbe({});
        EconomyTest::TearDown();
    }

    // Store as a player who owns `owned` (1 = only the first skin) with `selected` in use.
    static void Own(int owned, int selected, int coins) {
        eng::PlayerPrefs::SetInt("SKINDATA", 1);
        for (int i = 1; i <= 15; ++i) eng::PlayerPrefs::SetInt(std::to_string(i), i <= owned ? 1 : 0);
        eng::PlayerPrefs::SetInt(std::to_string(selected), 2);
        eng::PlayerPrefs::SetInt("SELECT_SKIN_NUM", selected);
        eng::PlayerPrefs::SetInt("TOTAL_COIN", coins);
    }
    // Opening is animated and the touch block stays up meanwhile, so this steps until it lifts,
    // for 240 frames at most. The fatal assertion ends this helper, not the calling test, which
    // goes on with the failure recorded.
    void Open() {
        shop->SelectSkinInit();
        for (int i = 0; i < 240 && Blocked(); ++i) Step();
        ASSERT_FALSE(Blocked()) << "the shop never finished opening";
    }
    // The steps let the closing animation finish. Afterwards the panels are gone, so the next Open
    // builds them again from the store.
    void Leave() {
        shop->OnPushChangeTitleScene();
        Step(60);
    }
    bool Blocked() const { return shop->AllTouchBlockObj->activeSelf(); }
    bool CoinOn() const { return shop->GetCoinButton->interactable(); }
    bool SkinOn() const { return shop->GetSkinButton->interactable(); }
    static int Shown(const DispNumberImage* display) { return economy_test::ShownNumber(display); }
    // Each price has two number displays, one for the lit button and one for the dark one. The
    // button's state picks the one to read, since the other may hold an old number.
    int ShownSkinPrice() const {
        return Shown(SkinOn() ? shop->_ActiveGetSkinNumber.Get() : shop->_NonActiveGetSkinNumber.Get());
    }
    int ShownCoinPrice() const {
        return Shown(CoinOn() ? shop->_ActiveGetCoinNumber.Get() : shop->_NonActiveGetCoinNumber.Get());
    }
    // The price depends on how many skins are still unowned, not on which one is won: a player
    // with 3 of 15 pays the row for 12. A count without a row, such as 0, gives -1, which no
    // display should match.
    int Price(int unowned) const {
        for (const auto& row : PriceData::GetInstance("PriceData")->Rows())
            if (row.RemainingNum == unowned) return row.Price;
        return -1;
    }
    // The tap goes through the input system at the middle of the tile instead of calling the
    // handler, so a block lying over the tile can stop it.
    void Tap(SkinPanel* panel) {
        test::TapCentre(panel->BackgroundImage.Get(), [this] { Step(); });
    }
    // The reward event comes before the hidden one, as when an ad is watched to its end. Closing
    // early sends only Hidden, so no reward is reported.
    void WatchRewarded(bool toTheEnd) {
        if (toTheEnd) sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, kRewarded);
        sdk->Fire(AdFormat::Rewarded, AdEventKind::Hidden, kRewarded);
    }
    // Buys until the strip has stopped and the reward window is up, then closes it.
    void BuyOne() {
        shop->OnPushGetSkin();
        for (int i = 0; i < 300 && Blocked(); ++i) Step();
        ASSERT_FALSE(Blocked());
        Window::WindowBase* top = windows->GetListTopWindow();
        for (int i = 0; i < 120 && top && !top->getIsWaiting_(); ++i) Step();
        if (auto* ok = top ? top->GetComponent<OKWindowBase>() : nullptr) ok->OnPushOKButton();
        Step(40);
    }

    // GoogleTest builds a new fixture object for each test, so the scripted SDK and its recorded
    // calls start empty every time.
    std::shared_ptr<eng::sdk::ScriptedAdSdk> sdk = std::make_shared<eng::sdk::ScriptedAdSdk>();
    AdManager* ads = nullptr;
    Window::WindowSystem* windows = nullptr;
    SkinSelectManager* shop = nullptr;
    SkinSelectScreenBuilder::Objects screen;
    int titleLoads = 0;
};

TEST_F(SkinShopTest, OpeningShowsEachSkinsStatusAndThePriceOfTheNext) {
    Own(3, 2, 1000);
    sdk->SetReady(AdFormat::Rewarded, true);
    Open();
    ASSERT_EQ(shop->_SkinPanelArray.size(), 15u);
    EXPECT_EQ(shop->Panel(1)->PanelStatus, STATUS::Open);
    EXPECT_EQ(shop->Panel(2)->PanelStatus, STATUS::Select);
    EXPECT_EQ(shop->Panel(4)->PanelStatus, STATUS::Close);
    // 15 skins less the 3 owned leave 12 to win, and that count picks the price row used below.
    EXPECT_EQ(shop->GetSkinIndexList.size(), 12u);
    EXPECT_EQ(shop->SkinSelectNum, 2);
    EXPECT_EQ(shop->SelectSkinImage->sprite(), shop->Panel(2)->_SkinImage()->sprite());
    // Owned skins in colour, the others as black silhouettes.
    EXPECT_EQ(shop->Panel(1)->_SkinImage()->color(), eng::Vector4(1, 1, 1, 1));
    EXPECT_EQ(shop->Panel(4)->_SkinImage()->color(), eng::Vector4(0, 0, 0, 1));
    EXPECT_TRUE(CoinOn());
    EXPECT_TRUE(SkinOn());
    EXPECT_EQ(ShownSkinPrice(), Price(12));
    EXPECT_EQ(ShownCoinPrice(), Price(12));
    // The amount an ad pays is the price of the next skin, so one watched ad is enough for one
    // purchase.
    EXPECT_EQ(shop->GetCoin, Price(12));
}

// The two buttons depend on different things: the skin button on the stored coins, the coin button
// on a loaded rewarded ad.
TEST_F(SkinShopTest, ButtonsFollowTheCoinsAndTheLoadedAd) {
    Own(1, 1, 0);
    sdk->SetReady(AdFormat::Rewarded, false);
    Open();
    EXPECT_FALSE(CoinOn());
    EXPECT_FALSE(SkinOn());
    EXPECT_EQ(ShownSkinPrice(), Price(14));
    Leave();
    // Exactly the price is enough, so this is the lowest total that lights the skin button. It is
    // written between visits and takes effect on reopening.
    eng::PlayerPrefs::SetInt("TOTAL_COIN", Price(14));
    sdk->SetReady(AdFormat::Rewarded, true);
    Open();
    EXPECT_TRUE(CoinOn());
    EXPECT_TRUE(SkinOn());
}

TEST_F(SkinShopTest, AnAdThatLoadsWhileTheShopIsOpenLightsTheCoinButton) {
    Own(1, 1, 0);
    sdk->SetReady(AdFormat::Rewarded, false);
    Open();
    ASSERT_FALSE(CoinOn());
    // Readiness is set before the event is fired, so the shop finds an ad ready if it asks while
    // handling Loaded.
    sdk->SetReady(AdFormat::Rewarded, true);
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Loaded, kRewarded);
    EXPECT_TRUE(CoinOn());
    // Also when it loads while the screen is still coming in.
    Leave();
    sdk->SetReady(AdFormat::Rewarded, false);
    shop->SelectSkinInit();
    // Two steps are too few for the opening to finish. The ad therefore loads under the touch
    // block, and the button must still be lit once the block has lifted.
    Step(2);
    ASSERT_TRUE(Blocked());
    sdk->SetReady(AdFormat::Rewarded, true);
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Loaded, kRewarded);
    for (int i = 0; i < 240 && Blocked(); ++i) Step();
    EXPECT_TRUE(CoinOn());
    // Not with every skin owned: there is nothing left to pay for.
    Leave();
    Own(15, 1, 0);
    Open();
    // The ad is still ready from the step before, so the lack of unowned skins is the one thing
    // keeping the button off.
    sdk->Fire(AdFormat::Rewarded, AdEventKind::Loaded, kRewarded);
    EXPECT_FALSE(CoinOn());
}

TEST_F(SkinShopTest, WithEverySkinOwnedBothButtonsAreOffAndShowZero) {
    Own(15, 15, 5000);
    sdk->SetReady(AdFormat::Rewarded, true);
    Open();
    EXPECT_TRUE(shop->GetSkinIndexList.empty());
    EXPECT_FALSE(CoinOn());
    EXPECT_FALSE(SkinOn());
    EXPECT_EQ(Shown(shop->_NonActiveGetSkinNumber.Get()), 0);
    EXPECT_EQ(Shown(shop->_NonActiveGetCoinNumber.Get()), 0);
    // The last skin selected stays so on reopening.
    EXPECT_EQ(shop->Panel(15)->PanelStatus, STATUS::Select);
    Leave();
    // Leaving empties the panel array. Together with the 15 after reopening, this shows that
    // panels are rebuilt and do not pile up to 30.
    EXPECT_EQ(shop->_SkinPanelArray.size(), 0u);
    Open();
    EXPECT_EQ(shop->Panel(15)->PanelStatus, STATUS::Select);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SELECT_SKIN_NUM"), 15);
    EXPECT_EQ(shop->_SkinPanelArray.size(), 15u);
}

TEST_F(SkinShopTest, AFirstVisitWithoutTheMarkerOwnsAndSelectsSkinOne) {
    // A selection without the SKINDATA marker is stale; the first visit must overwrite the 9 with
    // 1 instead of selecting a skin that is not owned.
    eng::PlayerPrefs::SetInt("SELECT_SKIN_NUM", 9);
    Open();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "スキン選択のセーブデータがありません"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SKINDATA"), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("1"), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("15"), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SELECT_SKIN_NUM"), 1);
    EXPECT_EQ(shop->GetSkinIndexList.size(), 14u);
    EXPECT_EQ(shop->GetSkinIndexList.front(), 2);
}

// Selecting moves the stored 2 to the new skin and puts the old one back to 1, so one skin at a
// time is in use. The reopening at the end shows that the choice came from the store.
TEST_F(SkinShopTest, OnlyAnOwnedUnselectedTileTakesATap) {
    Own(3, 1, 0);
    Open();
    // The selected and the unowned tile lie under their blocks.
    Tap(shop->Panel(1));
    Tap(shop->Panel(5));
    EXPECT_EQ(shop->SkinSelectNum, 1);
    EXPECT_EQ(shop->Panel(5)->PanelStatus, STATUS::Close);
    Tap(shop->Panel(3));
    EXPECT_EQ(shop->SkinSelectNum, 3);
    EXPECT_EQ(shop->Panel(3)->PanelStatus, STATUS::Select);
    EXPECT_EQ(shop->Panel(1)->PanelStatus, STATUS::Open);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SELECT_SKIN_NUM"), 3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("3"), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("1"), 1);
    EXPECT_EQ(shop->SelectSkinImage->sprite(), shop->Panel(3)->_SkinImage()->sprite());
    Leave();
    Open();
    EXPECT_EQ(shop->SkinSelectNum, 3);
    EXPECT_EQ(shop->Panel(3)->PanelStatus, STATUS::Select);
}

TEST_F(SkinShopTest, BuyingPaysTheUnownedCountsPriceAndShowsAndSelectsTheWonSkin) {
    Own(1, 1, 100);
    Open();
    const int price = Price(14);
    shop->OnPushGetSkin();
    EXPECT_TRUE(Blocked());
    // The coins are taken at the press, before the strip has moved, and the counter is already
    // heading for the same total. Nothing that happens during the animation can change the price
    // paid.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 100 - price);
    EXPECT_EQ(shop->_CounterAnimController->TargetParam(), 100 - price);
    for (int i = 0; i < 300 && Blocked(); ++i) Step();
    ASSERT_FALSE(Blocked());
    ASSERT_EQ(shop->GetSkinIndexList.size(), 13u);
    int won = 0;
    // The test does not know which skin will be won, so it looks for the one now stored as 2. Skin
    // 1 is left out because it was in use before the purchase.
    for (int i = 2; i <= 15; ++i) {
        if (eng::PlayerPrefs::GetInt(std::to_string(i)) == 2) won = i;
    }
    ASSERT_NE(won, 0) << "the skin just bought is the one in use";
    EXPECT_EQ(shop->Panel(won)->PanelStatus, STATUS::Select);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("1"), 1);
    EXPECT_EQ(shop->Panel(1)->PanelStatus, STATUS::Open);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SELECT_SKIN_NUM"), won);
    EXPECT_EQ(shop->SkinSelectNum, won);
    EXPECT_EQ(shop->SelectSkinImage->sprite(), shop->Panel(won)->_SkinImage()->sprite());
    // By the time the block lifts, the payment, the new skin and the selection have been flushed
    // to the store.
    EXPECT_FALSE(store->HasUnsavedChanges());
    // The strip stopped with the won skin's column in view.
    const float x = shop->SkinPanelParent->transform()->localPosition().x;
    // The view limits the strip to -990. A win of skin 15 would ask for -1386 and stops at -990,
    // where its column is already visible.
    EXPECT_FLOAT_EQ(x, SkinSelectManager::StripTargetX(won, 1584, -990));
    Window::WindowBase* top = windows->GetCurrentTopWindow();
    ASSERT_NE(top, nullptr);
    auto* reward = top->GetComponent<SkinGetWindowBase>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->_SkinImage()->sprite(), shop->Panel(won)->_SkinImage()->sprite());
    EXPECT_EQ(ShownSkinPrice(), Price(13));
}

TEST_F(SkinShopTest, BuyingTheLastSkinTurnsBothButtonsOff) {
    // With 14 skins owned only skin 15 is left, so the result of the purchase is certain and its
    // price is the row for one remaining skin.
    Own(14, 1, 1000);
    sdk->SetReady(AdFormat::Rewarded, true);
    Open();
    EXPECT_TRUE(SkinOn());
    BuyOne();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("15"), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 1000 - Price(1));
    EXPECT_FALSE(CoinOn());
    EXPECT_FALSE(SkinOn());
    EXPECT_EQ(Shown(shop->_NonActiveGetSkinNumber.Get()), 0);
}

// The skin button is off without the coins, but a press that gets through anyway must
// not take the total below 0.
TEST_F(SkinShopTest, BuyingWithoutTheCoinsIsRefused) {
    Own(1, 1, 0);
    Open();
    // One coin short is the nearest miss. It is written after opening, and the handler is called
    // directly because the dark button would not pass a press on.
    eng::PlayerPrefs::SetInt("TOTAL_COIN", Price(14) - 1);
    shop->OnPushGetSkin();
    Step(120);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), Price(14) - 1);
    EXPECT_EQ(shop->GetSkinIndexList.size(), 14u);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "コインが足りません"));
}

TEST_F(SkinShopTest, AWatchedAdPaysTheShownPriceOnceAndTheSkinButtonComesOn) {
    Own(1, 1, 0);
    sdk->SetReady(AdFormat::Rewarded, true);
    Open();
    // The price is read before the ad is shown, because the payment must match what the player saw
    // on the button.
    const int shown = ShownCoinPrice();
    ASSERT_EQ(shown, Price(14));
    ASSERT_FALSE(SkinOn());
    shop->OnPushGetCoin();
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(sdk->CountCalls("ShowAd Rewarded"), 1);
    WatchRewarded(true);
    Step(120);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), shown);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(SkinOn());
    // A later ad closed early pays nothing: one watched ad pays once.
    shop->OnPushGetCoin();
    WatchRewarded(false);
    Step(120);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), shown);
    EXPECT_FALSE(Blocked());
}

// No particle manager here, so no coin effect to fly: the counter must not fall
// behind the store for want of one.
TEST_F(SkinShopTest, WithNoCoinEffectFreeTheCounterStillTakesTheAdsCoins) {
    Own(1, 1, 30);
    sdk->SetReady(AdFormat::Rewarded, true);
    Open();
    // The counter's target is compared, not its current value, since the number runs towards the
    // target over several frames.
    ASSERT_EQ(shop->_CounterAnimController->TargetParam(), 30);
    shop->OnPushGetCoin();
    WatchRewarded(true);
    Step(120);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 30 + Price(14));
    EXPECT_EQ(shop->_CounterAnimController->TargetParam(), 30 + Price(14));
    EXPECT_FALSE(Blocked());
}

TEST_F(SkinShopTest, AnAdThatFailsFreesTheScreenAndPaysNothing) {
    // An ad can fail when it is shown or when it is loaded. Either way the block raised by the
    // press has to come down, or the player would be stuck in the shop. Own resets the store and
    // Leave closes the shop, so each round starts afresh.
    for (const AdEventKind failure : {AdEventKind::FailedToDisplay, AdEventKind::LoadFailed}) {
        SCOPED_TRACE(static_cast<int>(failure));
        Own(1, 1, 0);
        sdk->SetReady(AdFormat::Rewarded, true);
        Open();
        shop->OnPushGetCoin();
        ASSERT_TRUE(Blocked());
        sdk->Fire(AdFormat::Rewarded, failure, kRewarded, -1);
        Step(5);
        EXPECT_FALSE(Blocked());
        EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 0);
        Leave();
    }
}

TEST_F(SkinShopTest, OfflineTheCoinButtonOpensTheConnectionErrorWhichLeadsToTheTitle) {
    Own(1, 1, 0);
    sdk->SetReady(AdFormat::Rewarded, true);
    Open();
    // The network goes away after the shop has opened with an ad ready, so the connection check at
    // the press is what prevents the ad from being shown.
    GlobalFunctionManager::SetReachabilityProbe(
        [] { return eng::NetworkReachability::Status::NotReachable; });
    shop->OnPushGetCoin();
    EXPECT_EQ(sdk->CountCalls("ShowAd Rewarded"), 0);
    Window::WindowBase* top = windows->GetCurrentTopWindow();
    ASSERT_NE(top, nullptr);
    // The window has to finish coming in and wait for input before its OK button is pressed.
    for (int i = 0; i < 120 && !top->getIsWaiting_(); ++i) Step();
    top->GetComponent<OKWindowBase>()->OnPushOKButton();
    Step(60);
    EXPECT_EQ(titleLoads, 1);
}

// A finger dragging the strip left by most of a column and letting go: it comes to rest
// one column on, and a tile under the finger takes no tap from the drag.
TEST_F(SkinShopTest, DraggingTheStripRestsItOnTheNextColumn) {
    // With all skins owned and skin 1 in use, tile 3 would accept a tap. The selection still being
    // 1 at the end therefore shows that the drag was not taken for one.
    Own(15, 1, 0);
    Open();
    const eng::Vector2 from =
        eng::RectTransformUtility::GetScreenCenter(*shop->Panel(3)->BackgroundImage->rectTransform());
    eng::Input::InjectTouch(eng::TouchPhase::Began, from);
    Step();
    // Ten moves of 15 make 150, against a column of 198. The finger stops short of the next column
    // and the strip must cover the rest on its own.
    for (int i = 1; i <= 10; ++i) {
        eng::Input::InjectTouch(eng::TouchPhase::Moved,
                                from - eng::Vector2(15.0f * static_cast<float>(i), 0));
        Step();
    }
    eng::Input::InjectTouch(eng::TouchPhase::Ended, from - eng::Vector2(150, 0));
    Step(120);
    EXPECT_EQ(screen.scroll->CurrenPage(), 1);
    EXPECT_NEAR(shop->SkinPanelParent->transform()->localPosition().x, -198.0f, 0.5f);
    EXPECT_EQ(shop->SkinSelectNum, 1);
}

TEST_F(SkinShopTest, TheStripPagesColumnByColumn) {
    Own(1, 1, 0);
    Open();
    ScrollRectControl* scroll = screen.scroll;
    ASSERT_EQ(scroll->SlideContentList().size(), 6u);
    // Six pages have five gaps between them, so a page is 1 / 5 = 0.2 of the normalized range, or
    // 198 of the strip's 990 of travel.
    EXPECT_FLOAT_EQ(scroll->MoveDistance(), 0.2f);
    // Letting go past the switch range moves one page on, short of it back.
    struct Case {
        int page;
        float releasedAt;
        int landed;
    };
    // Page 1 lies at 0.2. Released at 0.16 the strip is 0.04 away and returns; at 0.12 it is 0.08
    // away and goes on to page 0. Page 0 released at 0.28 moves a single page, and page 5 has
    // nothing after it, so it stays.
    for (const Case& c :
         {Case{0, 0.28f, 1}, Case{1, 0.16f, 1}, Case{1, 0.12f, 0}, Case{4, 0.97f, 5}, Case{5, 1.0f, 5}}) {
        // The page is set first because the release is judged against the page the drag started
        // from, not just by where the strip is.
        scroll->CurrenPage(c.page);
        scroll->SetHorizontalNormalizedPosition(c.releasedAt);
        eng::PointerEventData data;
        scroll->OnEndDrag(data);
        Step(120);
        EXPECT_FALSE(scroll->CurrentSlideFlag());
        EXPECT_EQ(scroll->CurrenPage(), c.landed) << c.releasedAt;
        EXPECT_NEAR(shop->SkinPanelParent->transform()->localPosition().x, -198.0f * c.landed, 0.5f)
            << c.releasedAt;
        EXPECT_EQ(scroll->_ContentListObj->GetComponent<ScrollPageMarkers>()->LitPage(), c.landed);
    }
    // A page asked for outside the strip is the nearest end.
    scroll->SetPageTargetPos(9);
    EXPECT_EQ(scroll->CurrenPage(), 5);
    scroll->SetPageTargetPos(-3);
    EXPECT_EQ(scroll->CurrenPage(), 0);
}

// The second shelf sells the look the player picks: its price and the look go in one
// flush, the counter follows, and a skin the coins no longer reach turns its button off.
// A look too dear stays unbought; "MIXED" gives each stage its own colour back.
TEST_F(SkinShopTest, TheBoardShelfSellsAChosenLookInOneFlush) {
    const BoardLookData* looks = BoardLookData::GetInstance(BoardLookData::TableName);
    ASSERT_TRUE(looks);
    ASSERT_GE(looks->Rows().size(), 2u);
    const int price = looks->Rows()[1].Price;
    const int dearest = looks->Rows().back().Price;
    // Paying for the look leaves one coin less than the next skin costs. The skin button is thus
    // lit before the purchase and must go dark after it.
    Own(1, 1, price + Price(14) - 1);
    Open();
    ASSERT_TRUE(SkinOn());
    BoardLookShelf* shelf = screen.boards;
    ASSERT_NE(shelf, nullptr);
    test::TapCentre(screen.boardsButton, [this] { Step(); });
    ASSERT_TRUE(shelf->Panel->activeSelf());
    // The shelf has one row more than the table, because row 0 is the "MIXED" choice. Row 2
    // therefore sells the second look, which is Rows()[1] and is stored as LOOK_2.
    ASSERT_EQ(shelf->Rows.size(), looks->Rows().size() + 1);

    test::TapCentre(shelf->Rows[2].button.Get(), [this] { Step(); });
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), Price(14) - 1);
    // Looks use the same values as skins: 2 for in use and 1 for owned, which is what LOOK_2 falls
    // back to when "MIXED" is chosen below.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("LOOK_2"), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SELECT_LOOK_NUM"), 2);
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(shop->_CounterAnimController->TargetParam(), Price(14) - 1);
    EXPECT_FALSE(SkinOn()) << "the coins left do not reach the next skin";
    EXPECT_EQ(BoardLookData::SelectedColour(), looks->Rows()[1].Stage_Color);
    EXPECT_EQ(shelf->Rows[2].state->text(), "IN USE");

    // Checks the premise of the next step: if the shipped prices changed so that the coins left
    // reached the last look, the refusal would prove nothing.
    ASSERT_GT(dearest, Price(14) - 1);
    EXPECT_EQ(BoardLookShelf::UseOrBuy(static_cast<int>(looks->Rows().size())),
              BoardLookShelf::Outcome::TooDear);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), Price(14) - 1);
    EXPECT_FALSE(shelf->Rows.back().button->interactable());

    test::TapCentre(shelf->Rows[0].button.Get(), [this] { Step(); });
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SELECT_LOOK_NUM"), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("LOOK_2"), 1) << "still owned";
    // Selection 0 stands for no look, so there is no colour to override those of the stages.
    EXPECT_EQ(BoardLookData::SelectedColour(), std::nullopt);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), Price(14) - 1) << "using an owned look is free";
}

}  // namespace
