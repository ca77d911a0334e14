/*
 * Plays one designed stage to its results, enters the lottery, scratches a nine-panel card on
 * tickets topped up by the house ad, accepts the won skin and returns to the title. The fixture
 * installs a house ad with short timings on top of the title kit, and its helpers look controls up
 * by name and step the engine until they can be pressed. Tickets, coins and owned skins sit in
 * PlayerPrefs, which the test reads to decide when to refill and to check the payout worked out
 * from the card's icons.
 */
#include <memory>

#include "engine/sdk/HouseAdSdk.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScratchContentData.h"
#include "src/economy/ScratchManager.h"
#include "src/economy/ScratchPanel.h"
#include "src/shell/TitleManager.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/UiTap.h"

namespace {

// Stage02: the designed line clears it and pays one coin.
constexpr int kStage = 2;

// The whole way through the lottery with the shipped house ads, by the finger only.
class ScratchFlowTest : public e2e_test::TitlePlayTest {
protected:
    // The rewarded card has to run out within the 300 steps that RefillByAd allows, so
    // rewardedSeconds and that limit belong together.
    void SetUp() override {
        TitlePlayTest::SetUp();
        eng::sdk::HouseAdSettings settings;
        settings.loadDelaySeconds = 0.25f;
        settings.rewardedSeconds = 2.0f;
        house = std::make_shared<eng::sdk::HouseAdSdk>(settings);
        eng::sdk::AdSdk::SetInstance(house);
        // The table is reset both before and after a test, so its shared state passes neither into
        // this test nor out of it.
        ScratchContentData::ResetForTests();
    }
    void TearDown() override {
        house.reset();
        ScratchContentData::ResetForTests();
        TitlePlayTest::TearDown();
    }

    // Gives null for a missing object, a missing button, a hidden one or one that is not
    // interactable, so it can be polled while screens are still changing.
    static eng::Button* Pressable(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr;
        return button && go->activeInHierarchy() && button->IsInteractable() ? button : nullptr;
    }
    template <class Pred>
    bool StepUntilTrue(Pred done, int limit) {
        // The condition is tested before each step and once more after the last: a limit of 30
        // means up to 30 steps and 31 tests, and none is stepped if it already holds.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    eng::Button* WaitForButton(const char* name, int limit = 600) {
        eng::Button* button = nullptr;
        // The predicate stores every lookup, so after a timeout the result is null and callers
        // must check it before tapping.
        StepUntilTrue([&] { return (button = Pressable(name)) != nullptr; }, limit);
        return button;
    }
    void Tap(eng::Component* c) {
        test::TapCentre(c, [this] { Step(); });
    }
    // Looked up afresh on each call; null also serves as the sign that the lottery has been left.
    static ScratchManager* Lottery() {
        eng::GameObject* go = eng::GameObject::Find("ScratchManager");
        return go ? go->GetComponent<ScratchManager>() : nullptr;
    }
    // Taps the next panel that can be scratched.
    void ScratchNext() {
        ScratchManager* lottery = Lottery();
        // Panels go in list order, passing over those already pushed or not interactable. The
        // lottery must be on screen, since it is used without a null check.
        for (const auto& panel : lottery->PanelList()) {
            if (!panel->IsPush() && panel->button()->IsInteractable()) {
                Tap(panel->button());
                // Callers read the panel and ticket counts straight after this returns, so the tap
                // gets a few steps to take effect.
                Step(3);
                return;
            }
        }
        ADD_FAILURE() << "no panel could be scratched";
    }
    // Presses +3 TICKETS, watches the house ad's card to its end and closes it.
    void RefillByAd() {
        eng::Button* refill = WaitForButton("ItemButton");
        ASSERT_NE(refill, nullptr);
        Tap(refill);
        ASSERT_TRUE(StepUntilTrue([&] { return house->IsCardShowing(); }, 30));
        // The countdown is read only once the card is up, and the close button is tapped after it
        // has reached zero.
        ASSERT_TRUE(StepUntilTrue([&] { return house->cardSecondsLeft() <= 0.0f; }, 300));
        Step(2);
        Tap(house->screen().closeButton());
        // Callers come here with their tickets used up, so exactly 3 means the whole reward was
        // credited.
        ASSERT_TRUE(StepUntilTrue([] { return eng::PlayerPrefs::GetInt("SCRATCH_ITEM") == 3; }, 30));
    }

    std::shared_ptr<eng::sdk::HouseAdSdk> house;
};

TEST_F(ScratchFlowTest, AFullTicketStockPlaysTheCardWithRefillsAndReturnsToTheTitle) {
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 3);
    Boot(kStage);
    PressStart();
    DrawSolution(kStage);
    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 1200));
    eng::Button* noThanks = WaitForButton("NoThanksButton", 400);
    ASSERT_NE(noThanks, nullptr);
    Tap(noThanks);
    eng::Button* scratch = WaitForButton("ScratchButton", 400);
    ASSERT_NE(scratch, nullptr) << "three tickets offer the lottery";
    const int coinsBefore = eng::PlayerPrefs::GetInt("TOTAL_COIN");
    EXPECT_EQ(coinsBefore, 1);
    Tap(scratch);

    // Lottery() is tested first because the early polls can run before the manager exists.
    ASSERT_TRUE(StepUntilTrue([] { return Lottery() && Lottery()->IsScratchReady(); }, 200));
    EXPECT_EQ(Scene(), eGameScene::SCRATCH);
    ScratchManager* lottery = Lottery();
    ASSERT_TRUE(lottery->HasContent());
    const int skin = lottery->SelectSkinIndex();
    ASSERT_GT(skin, 1) << "a fresh store owns skin 1 only";
    EXPECT_NE(lottery->BackgroundImage->sprite(), nullptr) << "the results' picture of the stage";

    // The grand prize waits for the ninth panel, so its window opens once the card is done.
    lottery->m_fLowProbability = 0;
    lottery->m_fHighProbability = 0;
    // Nine panels take 3 starting tickets and two refills of 3. The first refill follows these
    // three scratches, the second comes from the loop when the count is 0 again, and 3 + 3 + 3 - 9
    // leaves the 0 checked at the end.
    for (int i = 0; i < 3; ++i) ScratchNext();
    EXPECT_EQ(lottery->ScratchNum(), 6);
    RefillByAd();
    while (lottery->ScratchNum() > 0) {
        if (eng::PlayerPrefs::GetInt("SCRATCH_ITEM") == 0) RefillByAd();
        ScratchNext();
    }
    EXPECT_EQ(lottery->IsGenerateSkin(), true);

    // The grand prize window shows the won skin, which is owned from then on.
    SkinGetWindowBase* window = nullptr;
    // The top window may be absent or of another kind at first; window is captured by reference
    // and keeps the match for the checks below.
    ASSERT_TRUE(StepUntilTrue(
        [&] {
            Window::WindowBase* top = Window::WindowSystem::Instance()->GetListTopWindow();
            window = top ? top->GetComponent<SkinGetWindowBase>() : nullptr;
            return window && window->getIsWaiting_();
        },
        200));
    EXPECT_EQ(window->_SkinImage()->sprite(), lottery->SelectSprite());
    // Ownership is stored under the bare skin number: skin 7 would be key "7" with value 1.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(std::to_string(skin)), 1);
    eng::Button* ok = WaitForButton("OKButton");
    ASSERT_NE(ok, nullptr);
    Tap(ok);

    int paid = 0;
    const ScratchContentData* table = ScratchContentData::GetInstance("ScratchContentData");
    // The sum runs over the card's entries, not over distinct items, so an item listed three times
    // adds its AddParam three times. Item 1 and rows whose Item_Type is not 0 add nothing.
    for (int item : lottery->PanelIconIndexs()) {
        const auto* row = table->GetParamByItemNo(item);
        ASSERT_NE(row, nullptr);
        if (item != 1 && row->Item_Type == 0) paid += row->AddParam;
    }
    eng::Button* next = WaitForButton("NextButton");
    ASSERT_NE(next, nullptr);
    Step(120);  // the last coins fly home
    // The counter's target is checked here and the stored total after the return: from 1 coin, a
    // card paying 20 must give 21 in both.
    EXPECT_EQ(lottery->m_cCoinCounter->TargetParam(), coinsBefore + paid);
    Tap(next);

    // Both halves are needed: the title must be showing and the lottery's object must be gone.
    ASSERT_TRUE(StepUntilTrue(
        [] {
            eng::GameObject* title = eng::GameObject::Find("TitleScreen");
            return title && title->activeInHierarchy() && !Lottery();
        },
        60));
    EXPECT_EQ(Scene(), eGameScene::TITLE);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SCRATCH_ITEM"), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), coinsBefore + paid);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(std::to_string(skin)), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), kStage + 1);
}

}  // namespace
