/*
 * Plays stages generated before boot through the title, with real touches, and checks what a win
 * writes to the stored preferences. Each test first calls Prepare, which stores the player's stage
 * number and makes the stages, and only then Boot. The designed lines are drawn from the stage's
 * solution and the trains run to the results. One test goes one past the shipped table and expects
 * the stage number to advance; the other plays the daily from its button and expects the streak to
 * grow while the stage number stands still.
 */
#include "engine/storage/KeyValueStore.h"
#include "src/board/GeneratedStages.h"
#include "src/board/StageDataConfig.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/game/StageHintManager.h"
#include "src/shell/DailyProgress.h"
#include "src/stagekit/DailyPuzzle.h"
#include "src/stagekit/StageSolution.h"
#include "tests/e2e/TitlePlayKit.h"

namespace {

using Outcome = ResultManager::eGAMECLEAR_STATUS;

// Stages made before the game boots, played through the title as a player would.
class MadeStageFlowTest : public e2e_test::TitlePlayTest {
protected:
    // The made stages and the daily flags are static, so they outlive the fixture and would leak
    // into the next test in this process. This runs after a failed assertion too.
    void TearDown() override {
        GeneratedStages::Clear();
        DailyProgress::SetPlaying(false);
        DailyProgress::SetReady(false);
        TitlePlayTest::TearDown();
    }
    // Gives 0 when the table is missing, which makes `first` 1 below and trips the ASSERT_GT there
    // instead of testing a wrong stage.
    static int Shipped() {
        const StageDataConfig* table = StageDataConfig::GetInstance("StageDataConfig");
        return table ? static_cast<int>(table->Rows().size()) : 0;
    }
    // Call before Boot. The stored number is not an argument of PrepareForPlay, so it goes into
    // the preferences first; std::nullopt means there is no date to make a daily for.
    void Prepare(int stored, std::optional<DailyPuzzle::Date> today) {
        eng::PlayerPrefs::SetInt("STAGE_NUM", stored);
        std::vector<std::string> problems;
        DailyPuzzle::PrepareForPlay(eng::AssetPaths::AssetRoot(), today, problems);
        // The streamed message is evaluated only on failure, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    // Draws the solution the stage was made with, as the hint has it.
    void DrawMadeSolution(int number) {
        const std::optional<StageSolution::Drawing> drawing = StageSolution::Load(number);
        ASSERT_TRUE(drawing);
        const auto& areas = Game()->m_cDrawAreaManager->m_cDrawAreas;
        // Areas and solution lists are paired by index, so a differing count has to stop the loop.
        // An ASSERT here leaves only this helper, and the calling test runs on.
        ASSERT_EQ(areas.size(), drawing->size());
        for (size_t i = 0; i < areas.size(); ++i)
            for (const StageSimulator::Line& line : (*drawing)[i]) Stroke(*areas[i], line.from, line.to);
    }
    // Looks before it steps, so a button that is already usable costs no frame. The object is
    // looked up again each frame because it may not exist yet, and it must be both visible and
    // interactable to count.
    bool StepUntilShown(const char* name, int frames) {
        for (int i = 0; i < frames; ++i) {
            eng::GameObject* go = eng::GameObject::Find(name);
            eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr;
            if (button && go->activeInHierarchy() && button->IsInteractable()) return true;
            Step();
        }
        return false;
    }
    // Touches the button's centre on the screen rather than calling its handler, so the touch has
    // to find the button as a player's would.
    void Tap(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        const eng::Vector2 at =
            eng::RectTransformUtility::GetScreenCenter(*go->GetComponent<eng::RectTransform>());
        TouchScreen(eng::TouchPhase::Began, at);
        TouchScreen(eng::TouchPhase::Ended, at);
    }
};

TEST_F(MadeStageFlowTest, AfterTheLastShippedStageTheMadeOnesPlayAndTheNumberKeepsCounting) {
    const int first = Shipped() + 1;
    ASSERT_GT(first, 1);
    Prepare(first, std::nullopt);
    ASSERT_TRUE(GeneratedStages::Has(StageManager::StageName(first)));
    // The win below moves the stored number on to first + 1, so that stage has to exist as well.
    ASSERT_TRUE(GeneratedStages::Has(StageManager::StageName(first + 1)));
    Boot(first);
    PressStart();
    EXPECT_EQ(Game()->m_cStageManager->PlayStageNumber, first);
    DrawMadeSolution(first);
    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 3000));
    EXPECT_EQ(Results()->WinLose_, Outcome::eWIN);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), first + 1);
    EXPECT_FALSE(Results()->AllStagesClearedObj->activeSelf());
    EXPECT_FALSE(Results()->DailyClearedObj->activeSelf());
}

TEST_F(MadeStageFlowTest, TheDailyPlaysFromItsButtonAndAClearCountsTheStreakNotTheStages) {
    Prepare(5, DailyPuzzle::Date{2027, 1, 4});
    ASSERT_TRUE(DailyProgress::Ready());
    // Cleared yesterday: today's clear makes two days in a row.
    eng::PlayerPrefs::SetInt("DAILY_LAST_CLEAR", static_cast<int>(DailyProgress::Today()) - 1);
    eng::PlayerPrefs::SetInt("DAILY_STREAK", 1);
    // A best streak above the current one keeps the two numbers in the caption apart, and the
    // coming streak of 2 stays below it.
    eng::PlayerPrefs::SetInt("DAILY_BEST_STREAK", 4);
    Boot(5);
    Step(60);
    eng::GameObject* caption = eng::GameObject::Find("DailyStreak");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<eng::Text>()->text(), "STREAK 1   BEST 4");
    Tap("DailyButton");
    ASSERT_TRUE(StepUntil(eGameScene::MAIN_GAME, 120));
    Step(75);
    EXPECT_EQ(Game()->m_cStageManager->PlayStageNumber, DailyProgress::StageNumber);
    EXPECT_EQ(Game()->CurrentStagePlayTutorial(), 0);
    // Its hint gives from the solution it was made with, free the first time as on any stage.
    eng::GameObject* canvas = eng::GameObject::Find("MainGameCanvas");
    StageHintManager* hint = canvas ? canvas->GetComponent<StageHintManager>() : nullptr;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(static_cast<int>(Game()->m_ePhase), static_cast<int>(MainGameManager::PHASE::Draw));
    EXPECT_TRUE(hint->CanHint());
    EXPECT_TRUE(hint->IsFreeHint());
    DrawMadeSolution(DailyProgress::StageNumber);
    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 3000));
    EXPECT_EQ(Results()->WinLose_, Outcome::eWIN);
    EXPECT_TRUE(Results()->DailyClearedObj->activeSelf());
    EXPECT_EQ(Results()->_DailyClearedText->text(), "DAILY #4 CLEARED!  STREAK 2");
    // The daily has its own stage number, so the clear leaves the player's 5 alone, while the
    // streak goes from 1 to 2 and the last clear from yesterday to today.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), 5);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("DAILY_STREAK"), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("DAILY_LAST_CLEAR"), static_cast<int>(DailyProgress::Today()));
    EXPECT_FALSE(eng::PlayerPrefs::Store().HasUnsavedChanges());
    // Back at the title the player's own stage is on the board again.
    ASSERT_TRUE(StepUntilShown("NoThanksButton", 240));
    Tap("NoThanksButton");
    ASSERT_TRUE(StepUntilShown("NextButton", 400));
    Tap("NextButton");
    ASSERT_TRUE(StepUntilTitleReloaded(60));
    EXPECT_FALSE(DailyProgress::Playing());
    EXPECT_EQ(Game()->m_cStageManager->PlayStageNumber, 5);
}

}  // namespace
