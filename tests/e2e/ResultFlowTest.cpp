#include "engine/ui/Image.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/GameManager.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/UiTap.h"

namespace {

using Outcome = ResultManager::eGAMECLEAR_STATUS;

// Stage02: one coin and one ticket on the route; the designed line clears it, a straight
// line from B0 to T0 derails the train.
constexpr int kStage = 2;

class ResultFlowTest : public e2e_test::TitlePlayTest {
protected:
    static eng::Button* ButtonNamed(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        return go ? go->GetComponent<eng::Button>() : nullptr;
    }
    // Steps until the named button is on screen; null when it is not after `frames`.
    eng::Button* WaitForButton(const char* name, int frames) {
        for (int i = 0; i < frames; ++i) {
            eng::Button* button = ButtonNamed(name);
            if (button && button->gameObject()->activeInHierarchy() && button->IsInteractable())
                return button;
            Step();
        }
        return nullptr;
    }
    void Tap(eng::Button* button) {
        test::TapCentre(button, [this] { Step(); });
    }
};

TEST_F(ResultFlowTest, AClearPaysTheCoinsAndTheNextStageButtonOpensTheNextStage) {
    eng::PlayerPrefs::SetInt("STAGE_SHOWNAME", kStage);
    Boot(kStage);
    PressStart();
    DrawSolution(kStage);
    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 1200));
    ASSERT_EQ(Results()->WinLose_, Outcome::eWIN);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), kStage + 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_SHOWNAME"), kStage + 1);
    EXPECT_EQ(GameManager::Instance()->GamePlayCount, 1);
    EXPECT_TRUE(Results()->gameObject()->activeInHierarchy());
    // The ad layer is not up: the multiplier cannot be pressed and no box is offered.
    EXPECT_FALSE(ButtonNamed("ClaimButton")->IsInteractable());
    EXPECT_FALSE(Results()->IsSurprise);
    EXPECT_EQ(ButtonNamed("NextButton"), nullptr);

    eng::Button* noThanks = WaitForButton("NoThanksButton", 240);
    ASSERT_NE(noThanks, nullptr);
    Tap(noThanks);
    eng::Button* next = WaitForButton("NextButton", 400);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 1);
    EXPECT_EQ(Results()->getCounterAnimController_()->TargetParam(), 1);

    Tap(next);
    ASSERT_TRUE(StepUntilTitleReloaded(30));
    // The first result of a run never shows an interstitial.
    EXPECT_EQ(ads->CountCalls("ShowAd"), 0);
    EXPECT_EQ(Game()->m_cStageManager->PlayStageName, StageManager::StageName(kStage + 1));
    PressStart();
    EXPECT_EQ(Game()->m_cStageManager->PlayStageName, StageManager::StageName(kStage + 1));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 1);
}

// The loss panel waits; its TITLE goes back to the title of the same stage.
TEST_F(ResultFlowTest, ALossWaitsForThePlayerAndTitleGoesBackToTheSameStage) {
    eng::PlayerPrefs::SetInt("STAGE_SHOWNAME", kStage);
    Boot(kStage);
    PressStart();
    DrawArea* area = AreaAt(2, 3);
    ASSERT_NE(area, nullptr);
    Stroke(*area, "Anchor_B0", "Anchor_T0");
    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 1200));
    ASSERT_EQ(Results()->WinLose_, Outcome::eLOSE);
    EXPECT_TRUE(Results()->ResultObjectArray[1]->activeInHierarchy());
    EXPECT_FALSE(Results()->ResultObjectArray[0]->activeInHierarchy());

    // Nobody presses anything: the panel stays.
    EXPECT_FALSE(StepUntilTitleReloaded(600));
    EXPECT_EQ(Scene(), eGameScene::RESULT);
    eng::Button* title = WaitForButton("TitleButton", 10);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(WaitForButton("RetryButton", 1), nullptr);
    Tap(title);
    ASSERT_TRUE(StepUntilTitleReloaded(30));
    EXPECT_TRUE(log.Contains("プレイ回数:1"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), kStage);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_SHOWNAME"), kStage);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 0);
    EXPECT_FALSE(Results()->gameObject()->activeInHierarchy());
    PressStart();
    EXPECT_EQ(Game()->m_cStageManager->PlayStageName, StageManager::StageName(kStage));
}

}  // namespace
