/*
 * Runs ResultManager on a headless engine and checks its weighted draws, coin payout, two
 * rewarded-ad offers, interstitial and exits, along with the parsing of the tables behind the
 * draws. A test first stores its values and sets which ads are ready, then starts the screen,
 * steps frames until the entry effects are over, calls a button handler directly and fires the
 * ad's events by hand. Effects are read back from PlayerPrefs, the counter's target, the scripted
 * SDK's call list and the count of title loads. The order matters: ad readiness and a forced box
 * have to be set before the screen starts, because the offers are settled then.
 */
#include <gtest/gtest.h>

#include <utility>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdSettings.h"
#include "engine/sdk/ScriptedAdSdk.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/board/StageDataConfig.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/GameManager.h"
#include "src/economy/ResultManager.h"
#include "src/economy/ResultTables.h"
#include "src/economy/ScratchContentData.h"
#include "src/services/AdManager.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Outcome = ResultManager::eGAMECLEAR_STATUS;
using eng::sdk::AdEventKind;
using eng::sdk::AdFormat;

// The upper end of a weight still belongs to its key. With weights 70, 20 and 10, r = 70 draws 2,
// 70.5 is 0.5 past the first weight and draws 3, and 90.5 is 0.5 past the first two and draws 5.
TEST(DetermineFromDictTest, TheDrawWalksTheWeightsInTheirOrder) {
    const std::vector<std::pair<int, float>> weights = {{2, 70}, {3, 20}, {5, 10}};
    struct Case {
        float r;
        int key;
    };
    for (const Case& c :
         {Case{0, 2}, Case{70, 2}, Case{70.5f, 3}, Case{75, 3}, Case{90.5f, 5}, Case{100, 5}}) {
        EXPECT_EQ(ResultManager::DetermineFromDict(weights, c.r), c.key) << "r = " << c.r;
    }
    // With r = 0 the first key wins even without weight; so do all-zero weights.
    EXPECT_EQ(ResultManager::DetermineFromDict<int>({{7, 0}, {8, 5}}, 0), 7);
    EXPECT_EQ(ResultManager::DetermineFromDict<int>({{7, 0}, {8, 0}}, 0), 7);
}

TEST(DetermineFromDictTest, AWalkThatLeavesSomethingOverLogsAndFallsBackToTheFirstKey) {
    eng::LogCapture log;
    // The weights add up to 90, so 90.001 lies just past both rows. The fallback is the first key,
    // 2, not the last one walked.
    EXPECT_EQ(ResultManager::DetermineFromDict<int>({{2, 70}, {3, 20}}, 90.001f), 2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "抽選ができませんでした"));
}

// The overload without r picks its own number, so its test runs with the engine up, unlike the
// plain tests around it.
class DetermineDrawTest : public test::EngineTest {};

// Key 4 sits between two keys without weight, so a draw slipping to either end of the walk would
// show. The row in front is the touchier one, since an r of exactly 0 would pick it.
TEST_F(DetermineDrawTest, TheRandomDrawOnlyEverReturnsKeysWithWeight) {
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ResultManager::DetermineFromDict<int>({{1, 0}, {4, 3}, {9, 0}}), 4);
}

TEST(CoinFlightTest, TheFlightStartsLeftOfTheCoinNumberByItsDigits) {
    const eng::Vector3 image(200, -40, 7);
    struct Case {
        int coins;
        float left;
    };
    // The offset is 110 for one digit and grows by 35 for each further one: 37 gives 145, 100
    // gives 180 and 12345 gives 110 + 4 * 35 = 250. Zero counts as one digit.
    for (const Case& c : {Case{0, 110}, Case{9, 110}, Case{37, 145}, Case{100, 180}, Case{12345, 250}}) {
        const eng::Vector3 at = ResultManager::CoinFlightStart(image, c.coins);
        EXPECT_FLOAT_EQ(at.x, 200 - c.left) << c.coins;
        EXPECT_FLOAT_EQ(at.y, -40);
        // The depth of the image, 7, is dropped, while its height is kept.
        EXPECT_FLOAT_EQ(at.z, 0);
    }
}

// A result screen on its own: a bare ResultManager with the displays the checks read,
// a coin counter, a scripted ad layer that is up, a game manager and the network on.
class ResultTest : public economy_test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The base class forgets only the skin and price tables, so the ones the results read are
        // dropped here, before anything can load them from an earlier test's assets.
        ResetTables();
        GlobalFunctionManager::SetReachabilityProbe(
            [] { return eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork; });
        // The scene builds nothing and only counts, so a return to the title shows up as a number.
        engine->RegisterScene("TitleScene", [this] { ++titleLoads; });

        eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
        eng::GameObject* adObject = eng::GameObject::Create("AdManager");
        ads = adObject->AddComponent<AdManager>();
        ads->SetSdk(sdk);
        eng::sdk::AdSettings settings;
        settings.sdkKey = std::string(43, 'k') + "-" + std::string(42, 'q');
        // The tests fire ad events with these same strings, "e..." for the rewarded ad and "d..."
        // for the interstitial, so an id changed here has to change there too.
        settings.bannerUnitId = "b000000000000001";
        settings.mrecUnitId = "c000000000000002";
        settings.interstitialUnitId = "d000000000000003";
        settings.rewardedUnitId = "e000000000000004";
        ads->SetSettings(settings);
        // The SDK and its settings are in place before this first frame, and only after it does
        // the SDK report that it is initialized.
        Step();
        sdk->FireSdkInitialized();

        eng::GameObject* screen = eng::GameObject::Create("ResultScreen");
        result = screen->AddComponent<ResultManager>();
        counter =
            eng::GameObject::Create("Counter", screen->transform())->AddComponent<CounterAnimController>();
        result->_CounterAnimController = counter;
        result->GetCoinButton =
            eng::GameObject::Create("Claim", screen->transform())->AddComponent<eng::Button>();
        result->_DispGetCoinNumberImage = Display("Multiple", screen->transform());
        result->SurpriseObj = eng::GameObject::Create("Surprise", screen->transform());
        // Hidden from the start, so that a box found active later was put up by the result screen
        // itself.
        result->SurpriseObj->SetActive(false);
        result->AllStagesClearedObj = eng::GameObject::Create("AllCleared", screen->transform());
        result->AllStagesClearedObj->SetActive(false);
    }
    void TearDown() override {
        // The probe and the tables are static and would carry over into the next test. An empty
        // probe takes the forced network state away again.
        GlobalFunctionManager::SetReachabilityProbe({});
        ResetTables();
        EconomyTest::TearDown();
    }
    // A clear of two coins declined at the multiplier: whether the results then show
    // NEXT and SCRATCH.
    std::pair<bool, bool> ClearAndDecline() {
        eng::GameObject* next = eng::GameObject::Create("Next");
        eng::GameObject* scratch = eng::GameObject::Create("Scratch");
        // Both start hidden, so the returned pair tells only what the screen switched on. The
        // first value is NEXT, the second SCRATCH.
        next->SetActive(false);
        scratch->SetActive(false);
        result->NextButtonArray = {eng::Ref<eng::GameObject>(next)};
        result->_ScratchButton = scratch;
        Start(Outcome::eWIN, 2);
        Step(200);
        // Declining comes after a wait for the clear's entry effects, and the second wait lets the
        // payout finish, since NEXT and SCRATCH are read only after it.
        result->OnButtonGameClearNoThanks();
        Step(200);
        return {next->activeSelf(), scratch->activeSelf()};
    }
    // UseAssets does not cover these tables. A test that switches the asset root has to call this
    // as well, or rows already loaded from the old root stay in use.
    static void ResetTables() {
        GetCoinData::ResetForTests();
        SurpriseData::ResetForTests();
        StageDataConfig::ResetForTests();
    }

    // Three digit images over ten distinct sprites, so the shown number can be read back.
    DispNumberImage* Display(const std::string& name, eng::Transform* parent) {
        auto* display = eng::GameObject::Create(name, parent)->AddComponent<DispNumberImage>();
        // Each digit needs a sprite object of its own: the number is read back by comparing sprite
        // pointers, and a shared sprite would match several digits and add them all up.
        for (int d = 0; d < 10; ++d) display->SpriteArray.push_back(std::make_shared<eng::Sprite>());
        for (int p = 0; p < 3; ++p)
            display->DispNumObjList.emplace_back(
                eng::GameObject::Create("Digit", display->transform())->AddComponent<eng::Image>());
        display->Digit = 3;
        return display;
    }
    static int Shown(const DispNumberImage* display) { return economy_test::ShownNumber(display); }

    void Start(Outcome outcome, int coins) {
        // The counter takes the stored total before the results start, because the start already
        // pays the collected coins into the store. With 100 stored and 7 collected the store then
        // holds 107 while the counter still aims at 100, which leaves the 7 for the flight.
        counter->Setup(eng::PlayerPrefs::GetInt("TOTAL_COIN", 0), true, CounterAnimController::ECOLOR::WHITE);
        result->ResultSetting(outcome, coins);
        result->ResultStart();
    }
    // A finger goes down and up again somewhere on the screen.
    void Tap() {
        // Press and release get a frame each, so the engine sees both phases.
        eng::Input::InjectTouch(eng::TouchPhase::Began, {360, 640});
        Step();
        eng::Input::InjectTouch(eng::TouchPhase::Ended, {360, 640});
        Step();
    }
    // The rewarded ad of the last button is watched to the end (or closed early).
    void WatchRewarded(bool toTheEnd) {
        // The reward has to arrive before the ad is hidden; Hidden on its own is how an ad closed
        // early looks. Nothing is stepped here, so callers step afterwards to let the payout run.
        if (toTheEnd) sdk->Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, "e000000000000004");
        sdk->Fire(AdFormat::Rewarded, AdEventKind::Hidden, "e000000000000004");
    }

    // One SDK serves every screen of a test and its call list keeps growing, so tests with several
    // rounds compare differences or clear the list.
    std::shared_ptr<eng::sdk::ScriptedAdSdk> sdk = std::make_shared<eng::sdk::ScriptedAdSdk>();
    AdManager* ads = nullptr;
    // The helpers act on this screen and on `counter`. A test that builds another screen has to
    // repoint both before calling Start, and must not use the pointer once a title load or Destroy
    // has ended the screen.
    ResultManager* result = nullptr;
    CounterAnimController* counter = nullptr;
    int titleLoads = 0;
};

// The shown number rises by one but stops at 999, and a stored 1500 is pulled back to 999. The
// stage number has no such stop: stages + 9 becomes stages + 10.
TEST_F(ResultTest, AClearAdvancesTheStageCountersWithTheirLimits) {
    struct Case {
        int shownBefore, stageBefore, shownAfter, stageAfter;
    };
    // The row count comes from the shipped table, so the cases around the last stage follow along
    // when stages are added.
    const int stages = static_cast<int>(StageDataConfig::GetInstance("StageDataConfig")->Rows().size());
    ASSERT_GT(stages, 2);
    // Past the last shipped stage the number keeps counting: those stages are made.
    for (const Case& c : {Case{4, 4, 5, 5}, Case{998, 2, 999, 3}, Case{999, stages, 999, stages + 1},
                          Case{130, stages + 9, 131, stages + 10}, Case{1500, stages - 1, 999, stages}}) {
        eng::PlayerPrefs::SetInt("STAGE_SHOWNAME", c.shownBefore);
        eng::PlayerPrefs::SetInt("STAGE_NUM", c.stageBefore);
        // All cases start the same screen again. The object for all stages cleared goes on in the
        // third case, so the fourth passes only if a start also switches it off.
        Start(Outcome::eWIN, 3);
        EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_SHOWNAME"), c.shownAfter) << c.shownBefore;
        EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), c.stageAfter) << c.stageBefore;
        // Only the last stage's clear is the moment all stages are cleared.
        EXPECT_EQ(result->AllStagesClearedObj->activeSelf(), c.stageBefore == stages) << c.stageBefore;
    }
    // A loss leaves both alone.
    Start(Outcome::eLOSE, 0);
    // 999 and `stages` are what the last case of the loop left in the store.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_SHOWNAME"), 999);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), stages);
}

TEST_F(ResultTest, TheMultiplierPaysCollectedCoinsTimesTheDrawnMultiple) {
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 100);
    // Readiness comes before Start, which decides there whether the multiplier button can be
    // pressed.
    sdk->SetReady(AdFormat::Rewarded, true);
    Start(Outcome::eWIN, 7);
    ASSERT_TRUE(result->GetCoinButton->interactable());
    // The multiple is drawn at random, so the test reads it and only checks that it is one the
    // table offers.
    const int multiple = result->MultipleNum;
    EXPECT_EQ(Shown(result->_DispGetCoinNumberImage.Get()), multiple);
    std::vector<int> offered;
    for (const auto& row : GetCoinData::GetInstance("GetCoinData")->Rows())
        offered.push_back(row.MultipleCoin);
    EXPECT_NE(std::find(offered.begin(), offered.end(), multiple), offered.end());

    Step(200);
    result->OnButtonReward();
    EXPECT_EQ(sdk->CountCalls("ShowAd Rewarded"), 1);
    WatchRewarded(true);
    Step(200);
    EXPECT_EQ(result->GetCoin, 7 * multiple);
    // The seven coins are already in the store when the results arrive, so the reward adds just
    // the rest. With a multiple of 3 the total goes from 100 to 107 on arrival and to 121 after
    // the ad, not to 128.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 100 + 7 * multiple);
    // Without a flight the counter still gets the coins: its target is the stored total.
    EXPECT_EQ(counter->TargetParam(), 100 + 7 * multiple);
}

// With nothing collected a multiple would still pay nothing, so the display offers the sum 10
// itself instead of the drawn multiple, and watching the ad pays that sum once.
TEST_F(ResultTest, ZeroCoinsOfferTenAndTheRewardPaysExactlyTen) {
    sdk->SetReady(AdFormat::Rewarded, true);
    Start(Outcome::eWIN, 0);
    EXPECT_EQ(Shown(result->_DispGetCoinNumberImage.Get()), 10);
    Step(200);
    result->OnButtonReward();
    WatchRewarded(true);
    Step(200);
    EXPECT_EQ(result->GetCoin, 10);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 10);
}

TEST_F(ResultTest, ARewardedAdClosedEarlyOrDeclinedPaysTheCoinsAsCollected) {
    sdk->SetReady(AdFormat::Rewarded, true);
    Start(Outcome::eWIN, 12);
    Step(200);
    result->OnButtonReward();
    WatchRewarded(false);
    Step(200);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 12);

    // A second screen of the run: no thanks pays through the counter alone.
    eng::GameObject* screen = eng::GameObject::Create("Second");
    result = screen->AddComponent<ResultManager>();
    counter = screen->AddComponent<CounterAnimController>();
    // This screen has only its counter assigned, so the payout also runs here without displays,
    // buttons or a box.
    result->_CounterAnimController = counter;
    Start(Outcome::eWIN, 5);
    Step(200);
    result->OnButtonGameClearNoThanks();
    Step(200);
    // 12 from the first screen plus 5 from this one. The counter began at 12 and ends on the same
    // 17, so the store and the display agree.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 17);
    EXPECT_EQ(counter->TargetParam(), 17);
}

TEST_F(ResultTest, WithoutALoadedRewardedAdThereIsNoMultiplierAndNoBox) {
    // At 100 the box is certain to be drawn, so its absence below can only come from the missing
    // ad.
    result->SurpriseProbability = 100;
    sdk->SetReady(AdFormat::Rewarded, false);
    Start(Outcome::eWIN, 4);
    EXPECT_FALSE(result->GetCoinButton->interactable());
    EXPECT_FALSE(result->IsSurprise);
    EXPECT_FALSE(result->SurpriseObj->activeSelf());

    // The counterpart with the ad loaded: the same probability and coins now bring the box up. It
    // needs a new screen because readiness is looked at when the results start.
    eng::GameObject* screen = eng::GameObject::Create("Loaded");
    ResultManager* loaded = screen->AddComponent<ResultManager>();
    loaded->SurpriseProbability = 100;
    loaded->SurpriseObj = eng::GameObject::Create("Box", screen->transform());
    loaded->SurpriseObj->SetActive(false);
    sdk->SetReady(AdFormat::Rewarded, true);
    loaded->ResultSetting(Outcome::eWIN, 4);
    loaded->ResultStart();
    EXPECT_TRUE(loaded->IsSurprise);
    EXPECT_TRUE(loaded->SurpriseObj->activeSelf());
}

TEST_F(ResultTest, EverySecondResultIsFollowedByAnInterstitialWhenOneIsReady) {
    sdk->SetReady(AdFormat::Interstitial, true);
    Start(Outcome::eLOSE, 0);
    Step(3);
    result->OnButtonGameOverNoThanks();
    Step(2);
    // The first result leads straight to the title, without an ad although one is ready.
    EXPECT_EQ(sdk->CountCalls("ShowAd Interstitial"), 0);
    EXPECT_EQ(titleLoads, 1);

    // The title scene is loaded anew; the game manager keeps the count.
    eng::GameObject* screen = eng::GameObject::Create("Second");
    result = screen->AddComponent<ResultManager>();
    // Start is passed over here because it would set up the counter of the first screen; a loss
    // without coins needs none.
    result->ResultSetting(Outcome::eLOSE, 0);
    result->ResultStart();
    Step(3);
    result->OnButtonGameOverNoThanks();
    Step(2);
    EXPECT_EQ(GameManager::Instance()->GamePlayCount, 2);
    EXPECT_EQ(sdk->CountCalls("ShowAd Interstitial"), 1);
    EXPECT_TRUE(log.Contains("自動広告視聴"));
    // Still the load from the first screen. The second one is held back until the interstitial
    // reports Hidden.
    EXPECT_EQ(titleLoads, 1);
    sdk->Fire(AdFormat::Interstitial, AdEventKind::Hidden, "d000000000000003");
    Step();
    EXPECT_EQ(titleLoads, 2);
}

TEST_F(ResultTest, AnOfflineSecondResultSkipsTheInterstitial) {
    sdk->SetReady(AdFormat::Interstitial, true);
    // A count of 1 makes this the second result, the one due an interstitial. The ad is ready too,
    // so only the missing network can hold it back.
    GameManager::Instance()->GamePlayCount = 1;
    GlobalFunctionManager::SetReachabilityProbe(
        [] { return eng::NetworkReachability::Status::NotReachable; });
    Start(Outcome::eLOSE, 0);
    Step(3);
    result->OnButtonGameOverNoThanks();
    Step(2);
    EXPECT_EQ(sdk->CountCalls("ShowAd Interstitial"), 0);
    EXPECT_EQ(titleLoads, 1);
}

// The loss panel waits for the player however long, taps anywhere or not; RETRY and
// TITLE pressed together still leave it once. RETRY plays the stage again, after the
// interstitial when one is due (the second result), and never reloads the title.
TEST_F(ResultTest, TheLossPanelWaitsForRetryOrTitle) {
    int retries = 0;
    sdk->SetReady(AdFormat::Interstitial, true);
    struct Case {
        const char* press;
        int playCountBefore;
        int retries;
        int titleLoads;
        int interstitials;
    };
    // With "both", RETRY is pressed first and wins, so the title is not loaded. The last case
    // begins at a count of 1, which makes an interstitial due before the retry.
    for (const Case c : {Case{"retry", 0, 1, 0, 0}, Case{"title", 0, 0, 1, 0}, Case{"both", 0, 1, 0, 0},
                         Case{"retry", 1, 1, 0, 1}}) {
        SCOPED_TRACE(std::string(c.press) + " after " + std::to_string(c.playCountBefore));
        retries = 0;
        titleLoads = 0;
        // The SDK's calls add up over the cases, so each case compares against the count from
        // before its own screen.
        const int shown = sdk->CountCalls("ShowAd Interstitial");
        GameManager::Instance()->GamePlayCount = c.playCountBefore;
        // A title load replaces the scene, so each case builds its own.
        auto* screens =
            eng::GameObject::Create("TitleSceneFlowManager")->AddComponent<TitleSceneFlowManager>();
        // The retry hook is replaced by a counter, so no stage has to be built.
        screens->_RetryStageFunc = [&retries] { ++retries; };
        eng::Ref<eng::GameObject> screen(eng::GameObject::Create(c.press));
        result = screen->AddComponent<ResultManager>();
        result->_TitleSceneFlowManager = screens;
        // TITLE sits at index 1 and index 0 is empty, so the screen has to cope with an empty slot
        // in the array.
        result->NoThanksButtonArray = {nullptr, eng::GameObject::Create("Title")};
        result->ResultSetting(Outcome::eLOSE, 0);
        result->ResultStart();
        Step(3);
        EXPECT_TRUE(result->NoThanksButtonArray[1]->activeSelf()) << "TITLE shows";
        // Ten taps with 62 frames each make 620 frames in which neither a touch nor a timer may
        // leave the panel.
        for (int i = 0; i < 10; ++i) {
            Tap();
            Step(60);
        }
        EXPECT_EQ(retries + titleLoads, 0) << "left the panel without a button";
        if (std::string(c.press) != "title") result->OnButtonRetry();
        if (std::string(c.press) != "retry") result->OnButtonGameOverNoThanks();
        Step(2);
        EXPECT_EQ(sdk->CountCalls("ShowAd Interstitial") - shown, c.interstitials);
        if (c.interstitials > 0) {
            EXPECT_EQ(retries, 0) << "the interstitial comes first";
            sdk->Fire(AdFormat::Interstitial, AdEventKind::Hidden, "d000000000000003");
            Step();
        }
        EXPECT_EQ(retries, c.retries);
        EXPECT_EQ(titleLoads, c.titleLoads);
        // A case that ended in a title load has already lost its scene objects, and the Ref then
        // tests false. Only what is still there is destroyed, so the next case does not find this
        // one's screen or flow manager.
        if (screen) eng::Destroy(screen.Get());
        if (eng::GameObject* holder = eng::GameObject::Find("TitleSceneFlowManager")) eng::Destroy(holder);
        Step();
    }
}

TEST_F(ResultTest, TheScratchButtonAsksForTheScratchScene) {
    int scratchLoads = 0;
    engine->RegisterScene("ScratchScene", [&scratchLoads] { ++scratchLoads; });
    eng::GameObject::Create("GameFlowManager")->AddComponent<GameFlowManager>();
    result->_TitleSceneFlowManager =
        eng::GameObject::Create("TitleSceneFlowManager")->AddComponent<TitleSceneFlowManager>();
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 3);
    Start(Outcome::eWIN, 2);
    Step(200);
    result->OnButtonGameClearNoThanks();
    Step(200);
    // Whatever its name suggests, this handler is the one that leads to ScratchScene.
    result->OnButtonGarage();
    EXPECT_EQ(scratchLoads, 0);  // the stage is photographed first, one frame ahead
    Step(3);
    EXPECT_EQ(scratchLoads, 1);
    EXPECT_EQ(GameFlowManager::Instance()->CurrentGameScene(), GameFlowManager::eGameScene::SCRATCH);
    EXPECT_EQ(titleLoads, 0);
}

// Three tickets offer the lottery instead of the next stage, but only where the game has
// the lottery's scene; without it the player goes on to the next stage.
TEST_F(ResultTest, AFullTicketStockOffersTheLotteryOnlyWhenItsSceneExists) {
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 3);
    EXPECT_EQ(ClearAndDecline(), std::pair(true, false));

    // Registering the scene is the one change in the conditions: the ticket stock is still 3, and
    // the answer flips from NEXT to SCRATCH.
    engine->RegisterScene("ScratchScene", [] {});
    eng::GameObject* screen = eng::GameObject::Create("Second");
    result = screen->AddComponent<ResultManager>();
    counter = screen->AddComponent<CounterAnimController>();
    result->_CounterAnimController = counter;
    EXPECT_EQ(ClearAndDecline(), std::pair(false, true));
}

// The coins the trains collected are the player's as soon as the results arrive: stored
// in the flush that advances the stage, so neither a connection error at an ad (whose OK
// reloads the title) nor a kill on the screen takes them away.
TEST_F(ResultTest, TheCollectedCoinsArePaidWhenTheResultsArrive) {
    test::TempDir dir;
    const auto file = dir / "store.db";
    // A store on a real file, so that a second store can open it and see only what has been
    // flushed. PlayerPrefs gets a plain pointer, so this object has to live until the fixture's
    // store is put back at the end.
    auto persistent = std::make_unique<eng::KeyValueStore>(file);
    eng::PlayerPrefs::SetStore(persistent.get());
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 100);
    eng::PlayerPrefs::SetInt("STAGE_NUM", 2);
    eng::PlayerPrefs::Save();
    sdk->SetReady(AdFormat::Rewarded, true);
    result->SurpriseProbability = 100;
    Start(Outcome::eWIN, 7);
    {
        eng::KeyValueStore afterAKill(file);  // what a restart would read
        // 100 + 7 with no button pressed and no Save from the test after Start. The stage number
        // must have moved in the same file, or a restart could pay the same stage twice.
        EXPECT_EQ(afterAKill.GetInt("TOTAL_COIN"), 107);
        EXPECT_EQ(afterAKill.GetInt("STAGE_NUM"), 3);
    }
    EXPECT_EQ(counter->TargetParam(), 100) << "the counter still counts them up in the flight";

    // Offline at either ad: the connection error leads back to the title (which ends
    // this screen), nothing more is paid and nothing is taken back.
    GlobalFunctionManager::SetReachabilityProbe(
        [] { return eng::NetworkReachability::Status::NotReachable; });
    for (const bool box : {false, true}) {
        // Each round starts again from 100, so 107 at its end means the seven coins were paid on
        // arrival and never again.
        eng::PlayerPrefs::SetInt("TOTAL_COIN", 100);
        eng::GameObject* screen = eng::GameObject::Create("Offline");
        result = screen->AddComponent<ResultManager>();
        counter = screen->AddComponent<CounterAnimController>();
        result->_CounterAnimController = counter;
        result->SurpriseProbability = 100;
        Start(Outcome::eWIN, 7);
        Step(200);
        const int loads = titleLoads;
        if (box) {
            result->OnButtonSurpriseBoxOpen();
        } else {
            result->OnButtonReward();
        }
        // The connection error ends this screen, so the pointer is dropped before the frames in
        // which the title loads.
        result = nullptr;
        Step(2);
        EXPECT_EQ(titleLoads, loads + 1);
        EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 107);
    }
    // Has to happen before `persistent` is destroyed at the end of the test, since PlayerPrefs
    // would otherwise keep pointing at it.
    eng::PlayerPrefs::SetStore(store.get());
}

// The box pays first, the field's coins fly last: no flight stores a counter that is
// still behind the total.
TEST_F(ResultTest, ABoxPrizeBeforeTheMultiplierAddsToTheCollectedCoins) {
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 100);
    // The shipped table may draw the ticket, which would leave the coin total as it was. With the
    // stock full every prize is paid in coins, so `box` is above zero whatever is drawn.
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 3);  // a ticket prize pays coins instead
    sdk->SetReady(AdFormat::Rewarded, true);
    result->SurpriseProbability = 100;
    Start(Outcome::eWIN, 7);
    Step(200);
    result->OnButtonSurpriseBoxOpen();
    WatchRewarded(true);
    Step(300);
    const int box = eng::PlayerPrefs::GetInt("TOTAL_COIN") - 107;
    EXPECT_GT(box, 0);
    // The counter has the prize but not yet the seven field coins. For a prize of 40 the store
    // holds 147 and the counter aims at 140; declining then brings the counter to 147 and leaves
    // the store as it is.
    EXPECT_EQ(counter->TargetParam(), 100 + box);
    result->OnButtonGameClearNoThanks();
    Step(300);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 107 + box);
    EXPECT_EQ(counter->TargetParam(), 107 + box);
}

// Once its interstitial has ended the screen lets go of the ad slots: the manager
// reloads after every dismissal, and a later load failure must not reload the title in
// the middle of the next stage.
TEST_F(ResultTest, TheInterstitialsSlotsAreEmptiedOnceItHasEnded) {
    // Both ways an interstitial can end have to lead to the title once and empty the slots.
    for (const AdEventKind end : {AdEventKind::Hidden, AdEventKind::FailedToDisplay}) {
        SCOPED_TRACE(static_cast<int>(end));
        sdk->SetReady(AdFormat::Interstitial, true);
        GameManager::Instance()->GamePlayCount = 1;
        eng::GameObject* screen = eng::GameObject::Create("Screen");
        result = screen->AddComponent<ResultManager>();
        result->ResultSetting(Outcome::eLOSE, 0);
        result->ResultStart();
        Step(3);
        result->OnButtonGameOverNoThanks();  // off the loss panel
        Step(2);
        ASSERT_EQ(sdk->CountCalls("ShowAd Interstitial"), 1);
        // Clears the list so that the next round can again expect exactly one ShowAd.
        sdk->ClearCalls();
        const int loads = titleLoads;
        sdk->Fire(AdFormat::Interstitial, end, "d000000000000003", 1);
        Step();
        EXPECT_EQ(titleLoads, loads + 1);
        EXPECT_FALSE(ads->cbHandleOnInterstitialDismissed);
        EXPECT_FALSE(ads->cbHandleOnInterstitialFailed);
        EXPECT_FALSE(ads->cbHandleOnInterstitialFailedToDisplay);
        // Stands for the reload after the dismissal failing. With the slots empty nobody reacts,
        // so the title count stays where it was.
        sdk->Fire(AdFormat::Interstitial, AdEventKind::LoadFailed, "d000000000000003", 204);
        Step();
        EXPECT_EQ(titleLoads, loads + 1);
    }
    // A screen that goes while its interstitial is still up empties the slots as well.
    GameManager::Instance()->GamePlayCount = 1;
    eng::GameObject* screen = eng::GameObject::Create("Leaving");
    result = screen->AddComponent<ResultManager>();
    result->ResultSetting(Outcome::eLOSE, 0);
    result->ResultStart();
    Step(3);
    result->OnButtonGameOverNoThanks();
    Step(2);
    // The slot must be filled at this point, or finding it empty after the Destroy would prove
    // nothing.
    ASSERT_TRUE(ads->cbHandleOnInterstitialDismissed);
    eng::Destroy(screen);
    Step();
    EXPECT_FALSE(ads->cbHandleOnInterstitialDismissed);
    EXPECT_FALSE(ads->cbHandleOnInterstitialFailed);
}

// A rewarded ad that fails to load or to show counts as not watched: the multiplier pays
// the coins as collected and leads on, the box closes empty, and the buttons unlock.
TEST_F(ResultTest, ARewardedAdThatFailsLeadsOnAsNotRewardedAndUnlocks) {
    eng::Button* other = nullptr;
    auto screenWithLock = [&] {
        eng::GameObject* screen = eng::GameObject::Create("Locked");
        result = screen->AddComponent<ResultManager>();
        counter = screen->AddComponent<CounterAnimController>();
        result->_CounterAnimController = counter;
        result->_ButtonManager = screen->AddComponent<ButtonManager>();
        result->SurpriseObj = eng::GameObject::Create("Box", screen->transform());
        result->SurpriseObj->SetActive(false);
        // A button the result screen holds no reference to. It shows whether the ButtonManager's
        // lock reaches the other buttons below the screen and lets go of them again.
        other = eng::GameObject::Create("Other", screen->transform())->AddComponent<eng::Button>();
        eng::GameObject* next = eng::GameObject::Create("Next", screen->transform());
        next->SetActive(false);
        result->NextButtonArray = {eng::Ref<eng::GameObject>(next)};
        result->SurpriseProbability = 100;
    };
    // An ad can fail when shown or when loaded, and each failure is tried on both the multiplier
    // and the box, four rounds in all.
    for (const AdEventKind failure : {AdEventKind::FailedToDisplay, AdEventKind::LoadFailed}) {
        for (const bool box : {false, true}) {
            SCOPED_TRACE(std::string(box ? "box " : "multiplier ") +
                         std::to_string(static_cast<int>(failure)));
            eng::PlayerPrefs::SetInt("TOTAL_COIN", 0);
            screenWithLock();
            sdk->SetReady(AdFormat::Rewarded, true);
            Start(Outcome::eWIN, 6);
            Step(200);
            if (box) {
                result->OnButtonSurpriseBoxOpen();
                EXPECT_FALSE(other->interactable()) << "locked while the ad is asked for";
            } else {
                result->OnButtonReward();
            }
            sdk->Fire(AdFormat::Rewarded, failure, "e000000000000004", 1);
            Step(300);
            EXPECT_TRUE(other->interactable());
            EXPECT_FALSE(result->_ButtonManager->getButtonLockFlag_());
            if (box) {
                // SurpriseOpen means the box is done with, not that it paid: it is set here
                // although no reward came.
                EXPECT_TRUE(result->SurpriseOpen);
                EXPECT_FALSE(result->SurpriseObj->activeSelf());
            } else {
                EXPECT_TRUE(result->NextButtonArray[0]->activeSelf());
                EXPECT_EQ(result->GetCoin, 6);
            }
            // The same 6 in every round, paid on arrival; the failed ad neither adds to it nor
            // takes it away.
            EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 6);
            // Each round builds its own screen, so the old one goes first. `result` is stale from
            // here until screenWithLock sets it again.
            eng::Destroy(result->gameObject());
            Step();
        }
    }
}

// A prize table that cannot fill a card keeps the lottery off, scene or not.
TEST_F(ResultTest, ABrokenPrizeTableKeepsTheLotteryOff) {
    test::TempDir assets;
    std::filesystem::create_directories(assets / "Tables");
    // The new root hides all shipped tables, and a clear still needs the stage rows, so that one
    // table is copied over.
    std::filesystem::copy_file(economy_test::ShippedAssets() / "Tables" / "StageDataConfig.json",
                               assets / "Tables" / "StageDataConfig.json");
    // Item 1 has a rate of 0 and can never be drawn, so its Max of 1 does not count. Item 2 alone
    // allows 3 panels, the number the logged error names.
    assets.Write("Tables/ScratchContentData.json",
                 R"({"sheets":[{"list":[{"Item_No":1,"Item_Type":0,"AddParam":9,"Max":1,"Rate":0},)"
                 R"({"Item_No":2,"Item_Type":0,"AddParam":5,"Max":3,"Rate":1}]}]})");
    UseAssets(assets.Path());
    ResetTables();
    // Neither UseAssets nor ResetTables forgets the scratch prizes, so they are dropped here to
    // have the broken table read, and again at the end to keep it from later tests.
    ScratchContentData::ResetForTests();
    engine->RegisterScene("ScratchScene", [] {});
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 3);
    const auto [nextShown, scratchShown] = ClearAndDecline();
    EXPECT_TRUE(nextShown);
    EXPECT_FALSE(scratchShown);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "allow 3 panels"));
    ScratchContentData::ResetForTests();
}

// A surprise box whose animations lack "SurpriseOut": declining the multiplier puts
// the box away and must still unlock the buttons and lead on to NEXT.
TEST_F(ResultTest, AMissingBoxAnimationDoesNotHoldTheButtonLock) {
    std::string error;
    // Only two looping states, so nothing that waits for "SurpriseOut" to play can ever see it
    // end.
    auto controller = eng::AnimatorController::ParseText(
        R"({"layers":[{"name":"Base Layer","defaultState":"Wait","states":[{"name":"Wait","length":1,"loop":true},)"
        R"({"name":"SurpriseTapWait","length":1.2,"loop":true}],"transitions":[]}]})",
        "NoSurpriseOut", error);
    ASSERT_TRUE(controller) << error;
    result->_SurpriseAnimator = result->SurpriseObj->AddComponent<eng::Animator>();
    result->_SurpriseAnimator->SetRuntimeAnimatorController(controller);
    result->_ButtonManager = result->gameObject()->AddComponent<ButtonManager>();
    sdk->SetReady(AdFormat::Rewarded, true);
    result->SurpriseProbability = 100;
    eng::GameObject* next = eng::GameObject::Create("Next");
    next->SetActive(false);
    result->NextButtonArray = {eng::Ref<eng::GameObject>(next)};
    Start(Outcome::eWIN, 2);
    // Without a box on the screen, declining would have nothing to put away and the missing
    // animation would not be reached.
    ASSERT_TRUE(result->IsSurprise);
    Step(200);
    result->OnButtonGameClearNoThanks();
    Step(200);
    EXPECT_FALSE(result->_ButtonManager->getButtonLockFlag_());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "SurpriseOut"));
}

// The paid coins show as they are, past 999 (a hundred coins times ten can be paid).
TEST_F(ResultTest, ThePaidCoinsShowTheRealNumberAboveNineHundredAndNinetyNine) {
    auto* display = eng::GameObject::Create("Paid")->AddComponent<DispNumberImage>();
    for (int d = 0; d < 10; ++d) display->SpriteArray.push_back(std::make_shared<eng::Sprite>());
    for (int p = 0; p < 5; ++p)
        display->DispNumObjList.emplace_back(
            eng::GameObject::Create("Digit", display->transform())->AddComponent<eng::Image>());
    display->Digit = 5;
    result->_DispCoinNumberImage = display;
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 100);
    sdk->SetReady(AdFormat::Rewarded, true);
    Start(Outcome::eWIN, 100);
    EXPECT_EQ(Shown(display), 100);
    // Overrides the drawn multiple after the start, which works because the payout reads it only
    // when the reward comes: 100 * 10 = 1000, a fourth digit.
    result->MultipleNum = 10;
    Step(200);
    result->OnButtonReward();
    WatchRewarded(true);
    Step(200);
    EXPECT_EQ(result->GetCoin, 1000);
    EXPECT_EQ(Shown(display), 1000);
    // 100 stored, 100 paid on arrival and 900 more for the multiplier.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 1100);
}

// A box table whose every draw is row 0, the ticket.
class SurpriseTest : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        std::filesystem::create_directories(assets / "Tables");
        std::filesystem::copy_file(economy_test::ShippedAssets() / "Tables" / "StageDataConfig.json",
                                   assets / "Tables" / "StageDataConfig.json");
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the root is switched. Row 0 has all the weight and the other two none.
        std::ofstream(assets / "Tables" / "SurpriseData.json")
            << R"({"sheets":[{"name":"SurpriseData","list":[{"CoinNum":40,"Probability":1},)"
               R"({"CoinNum":50,"Probability":0},{"CoinNum":60,"Probability":0}]}]})";
        // Runs after the base SetUp, which selected the shipped assets. Both calls are needed: one
        // moves the root, the other forgets the prize rows.
        UseAssets(assets.Path());
        ResetTables();
    }
    void OpenBox() {
        sdk->SetReady(AdFormat::Rewarded, true);
        result->SurpriseProbability = 100;
        Start(Outcome::eWIN, 1);
        // A failed assertion only leaves this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(result->IsSurprise);
        Step(200);
        result->OnButtonSurpriseBoxOpen();
        WatchRewarded(true);
        Step(300);
    }
    // Destroyed after TearDown, when the asset root no longer points into this directory.
    test::TempDir assets;
};

TEST_F(SurpriseTest, TheTicketPrizeAddsATicket) {
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 2);
    OpenBox();
    // Two tickets leave room for one more, so the prize is the ticket and the row's 40 coins are
    // not paid.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 1) << "the field's coin, paid on arrival";
    EXPECT_TRUE(result->SurpriseOpen);
}

TEST_F(SurpriseTest, WithAFullTicketStockTheTicketPrizePaysItsCoinsInstead) {
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 3);
    OpenBox();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 3);
    // One coin from the field plus the 40 of the ticket's row, paid because a fourth ticket does
    // not fit.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 41);
    EXPECT_EQ(counter->TargetParam(), 40) << "the field's coin flies last";
}

TEST_F(SurpriseTest, ABoxAdClosedEarlyOpensNothing) {
    sdk->SetReady(AdFormat::Rewarded, true);
    result->SurpriseProbability = 100;
    Start(Outcome::eWIN, 1);
    Step(200);
    result->OnButtonSurpriseBoxOpen();
    WatchRewarded(false);
    Step(300);
    EXPECT_TRUE(result->SurpriseOpen);
    EXPECT_FALSE(result->SurpriseObj->activeSelf());
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 1);
}

TEST(ResultTablesTest, ShortOrRepeatingTablesAreRefused) {
    // Wraps bare rows in the sheet layout the parsers expect, so each check spells out only its
    // rows.
    auto table = [](const std::string& rows) {
        return nlohmann::json::parse(R"({"sheets":[{"name":"T","list":[)" + rows + "]}]}");
    };
    std::string error;
    EXPECT_FALSE(GetCoinData::FromJson(table(R"({"MultipleCoin":2,"Probability":1})"), error));
    EXPECT_NE(error.find("needs 5"), std::string::npos) << error;
    // Five rows, enough to pass the length check, with the multiple 2 in the first and third, so
    // the refusal can only come from the repeat.
    const std::string repeat = R"({"MultipleCoin":2,"Probability":1},{"MultipleCoin":3,"Probability":1},)"
                               R"({"MultipleCoin":2,"Probability":1},{"MultipleCoin":4,"Probability":1},)"
                               R"({"MultipleCoin":5,"Probability":1})";
    EXPECT_FALSE(GetCoinData::FromJson(table(repeat), error));
    EXPECT_NE(error.find("repeats"), std::string::npos) << error;
    EXPECT_FALSE(SurpriseData::FromJson(table(R"({"CoinNum":2,"Probability":1})"), error));
    // Text in place of a number has to come back as a refusal; an exception would fail the test.
    EXPECT_FALSE(SurpriseData::FromJson(table(R"({"CoinNum":"x","Probability":1})"), error));
}

}  // namespace

namespace {

// The ticket branch of the box waits for its animation; "no thanks" appears on its timer
// meanwhile and must stay locked with the rest, or pressing it strands the box.
TEST_F(SurpriseTest, NoThanksShownWhileTheBoxIsOpeningStaysLocked) {
    eng::Transform* screen = result->transform();
    result->_ButtonManager = result->gameObject()->AddComponent<ButtonManager>();
    eng::Button* noThanks = eng::GameObject::Create("NoThanks", screen)->AddComponent<eng::Button>();
    noThanks->gameObject()->SetActive(false);
    result->NoThanksButtonArray = {eng::Ref<eng::GameObject>(noThanks->gameObject())};
    sdk->SetReady(AdFormat::Rewarded, true);
    result->SurpriseProbability = 100;
    // The store holds no tickets, so row 0 is paid as a ticket and the box takes the branch that
    // waits for its animation.
    Start(Outcome::eWIN, 1);
    Step(20);  // the clear effect has unlocked; "no thanks" is due 1 s later
    ASSERT_FALSE(noThanks->gameObject()->activeSelf());
    result->OnButtonSurpriseBoxOpen();
    WatchRewarded(true);
    // Capped at 120 frames, so a button that never appears fails the next assertion instead of
    // looping forever.
    int frames = 0;
    while (!noThanks->gameObject()->activeSelf() && frames++ < 120) Step();
    ASSERT_TRUE(noThanks->gameObject()->activeSelf());
    // The lock check below only means something while the box is still opening; once that is over
    // the buttons are free again.
    ASSERT_FALSE(result->SurpriseOpen) << "the box is still opening";
    EXPECT_FALSE(noThanks->interactable());
    Step(120);
    EXPECT_TRUE(result->SurpriseOpen);
    // The lock was only held back, not lost: when the opening ends, the button that appeared
    // meanwhile becomes usable as well.
    EXPECT_TRUE(noThanks->interactable());
}

}  // namespace
