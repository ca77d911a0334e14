#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/path/PathCart.h"
#include "engine/ui/Text.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/game/GameSceneManager.h"
#include "src/game/StageHintManager.h"
#include "src/media/AudioManager.h"
#include "src/presentation/CrashCaption.h"
#include "src/presentation/GameUIControl.h"
#include "src/presentation/TutorialCtrl.h"
#include "src/shell/Window/PauseWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "src/shell/Window/YesNoWindowBase.h"
#include "src/stagekit/StageSolution.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainManager.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/UiTap.h"

namespace {

using e2e_test::TitlePlayTest;
using Outcome = ResultManager::eGAMECLEAR_STATUS;

class PlayerAidsTest : public TitlePlayTest {
protected:
    static CrashCaption* Caption() {
        GameSceneManager* flow = Flow();
        return flow ? flow->_CrashCaption.Get() : nullptr;
    }
    static GameSceneManager* Flow() {
        eng::GameObject* holder = Game() ? Game()->gameObject() : nullptr;
        eng::Transform* root = holder ? holder->transform()->root() : nullptr;
        return root ? root->gameObject()->GetComponentInChildren<GameSceneManager>(true) : nullptr;
    }
    void Tap(eng::Vector2 at = {360, 700}) {
        TouchScreen(eng::TouchPhase::Began, at);
        TouchScreen(eng::TouchPhase::Ended, at);
    }
    // Steps until the crash caption shows; the frames it took, or -1.
    int StepUntilCaption(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (Caption() && Caption()->IsShown()) return i;
            Step();
        }
        return -1;
    }
    static std::set<std::pair<std::string, std::string>> LinesOf(const DrawArea& area) {
        std::set<std::pair<std::string, std::string>> lines;
        for (const auto& line : area._DrawLineArray) {
            if (line._DrawStatus != DrawArea::LineData::DrawStatus::EndDraw) continue;
            lines.insert(std::minmax(line._AnchorNameStart, line._AnchorNameEnd));
        }
        return lines;
    }
    static eng::Button* ButtonNamed(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr;
        return button && go->activeInHierarchy() ? button : nullptr;
    }
    void TapButton(eng::Button* button) {
        test::TapCentre(button, [this] { Step(); });
    }
    static eng::PathCart* LeadCart(int train) {
        RunTrainData* set = Game()->_TrainManager->_RunTrainArray[train].Get();
        return set ? set->_LeadTrainData->_cTrains.Get() : nullptr;
    }
};

// Stage 15 drawn with its two lines crossed: the trains collide. The player is told who ran
// into whom while the camera is on the spot, a tap goes on to the loss panel, which waits
// for its buttons. RETRY brings the same board back into the drawing phase at once, with
// both lines kept and the trains at their starts; the trains wait until the drawing has
// changed, a tap takes one line back, and the designed lines then clear the stage.
TEST_F(PlayerAidsTest, ACollisionIsExplainedAndRetryKeepsTheLines) {
    Boot(15);
    PressStart();
    DrawArea* area = Game()->m_cDrawAreaManager->m_cDrawAreas[0].Get();
    ASSERT_NE(area, nullptr);
    Stroke(*area, "Anchor_L0", "Anchor_B0");
    Stroke(*area, "Anchor_R1", "Anchor_T1");
    const auto drawn = LinesOf(*area);
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_GE(StepUntilCaption(1500), 0);
    const std::string text = Caption()->ShownText();
    EXPECT_TRUE(text == "Train 2 ran into train 1" || text == "Train 1 ran into train 2") << text;

    // A tap at once does not cut the caption short of 1.5 s; it ends it then.
    const double shown = eng::Time::UnscaledTime();
    Tap();
    while (Scene() == eGameScene::MAIN_GAME && eng::Time::UnscaledTime() - shown < 5.0) Step();
    EXPECT_GE(eng::Time::UnscaledTime() - shown, GameSceneManager::CaptionMinSeconds - 1e-6);
    EXPECT_LT(eng::Time::UnscaledTime() - shown, GameSceneManager::CaptionMinSeconds + 0.2);
    ASSERT_EQ(Scene(), eGameScene::RESULT);
    ASSERT_EQ(Results()->WinLose_, Outcome::eLOSE);
    EXPECT_FALSE(Caption()->IsShown());

    // The loss panel stays, taps anywhere or not.
    for (int i = 0; i < 5; ++i) {
        Step(60);
        Tap();
    }
    EXPECT_EQ(Scene(), eGameScene::RESULT);
    EXPECT_TRUE(Results()->ResultObjectArray[1]->activeInHierarchy());
    ASSERT_NE(ButtonNamed("TitleButton"), nullptr) << "the title stays one tap away";
    eng::Button* retry = ButtonNamed("RetryButton");
    ASSERT_NE(retry, nullptr);
    MainGameManager* game = Game();
    TapButton(retry);

    // The same scene, straight into drawing: no title, the lines as they were.
    EXPECT_EQ(Scene(), eGameScene::MAIN_GAME);
    EXPECT_EQ(Game(), game) << "the scene was not reloaded";
    EXPECT_FALSE(TitleSceneFlowManager::Find()->IsScreenShown(eGameScene::TITLE));
    EXPECT_FALSE(Results()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Game()->m_ePhase, MainGameManager::PHASE::Draw);
    EXPECT_EQ(LinesOf(*area), drawn);
    EXPECT_TRUE(area->IsConnect());
    for (int train = 0; train < 2; ++train) {
        eng::PathCart* lead = LeadCart(train);
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->speed(), 0.0f);
    }
    // The camera is back in the drawing view within half a second.
    CameraControl* camera = Game()->_CameraControl.Get();
    Step(static_cast<int>(0.5f * 60));
    EXPECT_EQ(camera->_CurrentViewStatus, CameraControl::eViewType::Top);
    EXPECT_EQ(camera->_CurrentMoveStatus, CameraControl::eMoveStatus::Stop);
    EXPECT_LT(glm::distance(camera->_MainCamera->transform()->position(), camera->_TopViewNode->position()),
              0.01f);
    // Nothing starts by itself on the kept lines.
    Step(120);
    EXPECT_EQ(Game()->m_ePhase, MainGameManager::PHASE::Draw);
    // Left idle, the hint speaks of changing the kept lines, not of drawing from scratch.
    const TutorialCtrl* hint = Game()->_GameUIControl->_TutorialCtr.Get();
    ASSERT_NE(hint, nullptr);
    Step(60);
    ASSERT_TRUE(hint->_ShowTutorialFlg());
    EXPECT_EQ(hint->popText->text(), TutorialCtrl::RedrawWords);

    // Each kept line still goes with a tap.
    for (const auto& [from, to] : drawn) {
        const DrawArea::LineData* line = nullptr;
        for (const auto& l : area->_DrawLineArray)
            if (l._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw && l._AnchorNameStart == from)
                line = &l;
        if (!line)
            for (const auto& l : area->_DrawLineArray)
                if (l._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw && l._AnchorNameEnd == from)
                    line = &l;
        ASSERT_NE(line, nullptr) << from;
        // Its point furthest from every anchor, so the tap cannot start a new line.
        eng::Vector3 at = line->m_cLinePoint.front();
        float clearance = -1.0f;
        for (const eng::Vector3& p : line->m_cLinePoint) {
            float nearest = 1e9f;
            for (const auto& anchor : area->m_cAnchorsData)
                if (anchor) nearest = std::min(nearest, glm::distance(p, anchor->Position()));
            if (nearest > clearance) {
                clearance = nearest;
                at = p;
            }
        }
        const size_t before = LinesOf(*area).size();
        Tap(ScreenOf(at));
        EXPECT_EQ(LinesOf(*area).size(), before - 1) << from << "-" << to;
    }
    // With every line taken back it is drawing again.
    Step(200);
    ASSERT_TRUE(hint->_ShowTutorialFlg());
    EXPECT_EQ(hint->popText->text(), TutorialCtrl::DrawWords);
    DrawSolution(15);
    EXPECT_TRUE(StepUntil(eGameScene::RESULT, 1500));
    EXPECT_EQ(Results()->WinLose_, Outcome::eWIN);
}

// Without a tap the caption goes after its longest hold.
TEST_F(PlayerAidsTest, TheCaptionEndsByItselfWithoutATap) {
    Boot(2);
    PressStart();
    Stroke(*AreaAt(2, 3), "Anchor_L0", "Anchor_B0");
    ASSERT_GE(StepUntilCaption(1500), 0);
    EXPECT_EQ(Caption()->ShownText(), "Train 1 ran off the board");
    const double shown = eng::Time::UnscaledTime();
    while (Scene() == eGameScene::MAIN_GAME && eng::Time::UnscaledTime() - shown < 6.0) Step();
    EXPECT_NEAR(eng::Time::UnscaledTime() - shown, GameSceneManager::CaptionMaxSeconds, 0.1);
}

// The back key in the middle of a run stands the game still and opens the pause
// window; resuming gives back the same time scale, and the trains go on from where
// they stood. A second back key closes the window too.
TEST_F(PlayerAidsTest, PauseStopsGameTimeAndResumesItExactly) {
    Boot(1);
    PressStart();
    DrawSolution(1);
    while (Game()->m_ePhase != MainGameManager::PHASE::RunDraw) Step();
    Step(40);
    eng::PathCart* lead = LeadCart(0);
    ASSERT_NE(lead, nullptr);
    const float scale = eng::Time::TimeScale();
    // The sounds playing now: held by the pause, playing again after it.
    std::vector<eng::Ref<eng::AudioSource>> heard;
    for (const auto& source : AudioManager::Instance()->getSeAudioSources())
        if (source && source->isPlaying()) heard.push_back(source);
    ASSERT_FALSE(heard.empty()) << "the running train is heard";
    auto playing = [&heard] {
        return std::count_if(heard.begin(), heard.end(), [](const auto& s) { return s && s->isPlaying(); });
    };

    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step();
    ASSERT_TRUE(Flow()->IsPause());
    EXPECT_EQ(playing(), 0);
    Step(2);  // the time scale applies from the next frame on
    const double gameTime = eng::Time::TimeSinceStart();
    const float position = lead->position();
    Step(120);
    EXPECT_EQ(eng::Time::TimeSinceStart(), gameTime);
    EXPECT_EQ(lead->position(), position);
    EXPECT_EQ(Scene(), eGameScene::MAIN_GAME);
    Window::WindowBase* window = Window::WindowSystem::Instance()->GetListTopWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetComponent<PauseWindowBase>(), nullptr);
    EXPECT_TRUE(window->getIsWaiting_()) << "the window opens on real time";

    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step();
    EXPECT_FALSE(Flow()->IsPause());
    EXPECT_EQ(eng::Time::TimeScale(), scale);
    EXPECT_EQ(playing(), static_cast<std::ptrdiff_t>(heard.size()));
    Step(10);
    EXPECT_GT(lead->position(), position);
    EXPECT_TRUE(StepUntil(eGameScene::RESULT, 1500));
    EXPECT_EQ(Results()->WinLose_, Outcome::eWIN);
}

// Losing the focus pauses too; the pause window's restart puts the running stage back
// into drawing with its lines kept; the reset button then clears them all.
TEST_F(PlayerAidsTest, RestartKeepsTheLinesAndResetClearsThem) {
    Boot(4);
    PressStart();
    DrawSolution(4);
    while (Game()->m_ePhase != MainGameManager::PHASE::RunDraw) Step();
    Step(30);
    engine->SetApplicationPause(true);
    engine->SetApplicationPause(false);
    Step(30);
    ASSERT_TRUE(Flow()->IsPause()) << "coming back does not resume by itself";
    auto* window = Window::WindowSystem::Instance()->GetListTopWindow()->GetComponent<PauseWindowBase>();
    ASSERT_NE(window, nullptr);
    window->OnPushRestartButton();
    Step(2);
    EXPECT_FALSE(Flow()->IsPause());
    EXPECT_EQ(Game()->m_ePhase, MainGameManager::PHASE::Draw);
    EXPECT_EQ(Game()->m_cStageManager->PlayStageName, StageManager::StageName(4));
    for (const auto& ref : Game()->m_cDrawAreaManager->m_cDrawAreas) EXPECT_TRUE(ref->IsConnect());
    EXPECT_EQ(LeadCart(0)->speed(), 0.0f);
    Step(60);
    EXPECT_EQ(Game()->m_ePhase, MainGameManager::PHASE::Draw);

    eng::GameObject* holder = eng::GameObject::Find("ResetButton");
    ASSERT_NE(holder, nullptr);
    eng::Button* reset = holder->GetComponentInChildren<eng::Button>();
    ASSERT_NE(reset, nullptr);
    TapButton(reset);
    for (const auto& ref : Game()->m_cDrawAreaManager->m_cDrawAreas) {
        EXPECT_FALSE(ref->IsConnect());
        EXPECT_TRUE(LinesOf(*ref).empty());
    }
    // The same stage plays again to a clear.
    Step(60);
    DrawSolution(4);
    EXPECT_TRUE(StepUntil(eGameScene::RESULT, 1500));
    EXPECT_EQ(Results()->WinLose_, Outcome::eWIN);
}

// Fast forward lasts while the finger is down, a pause in between or not: a finger
// held (x5), a pause by the back key or by losing the focus, and the finger lifted under
// the pause window: the game resumes at normal speed. Still held, it resumes at x5.
struct HeldThroughPause {
    const char* label;
    bool focusLoss;
    bool liftUnderWindow;
    float resumedScale;
};

class FastForwardPauseTest : public PlayerAidsTest, public ::testing::WithParamInterface<HeldThroughPause> {};

TEST_P(FastForwardPauseTest, ResumesAtTheSpeedTheFingerAsksFor) {
    const HeldThroughPause& c = GetParam();
    Boot(1);
    PressStart();
    DrawSolution(1);
    while (Game()->m_ePhase != MainGameManager::PHASE::RunDraw) Step();
    Step(10);
    const eng::Vector2 away(40, 640);  // beside the board, on no draw area
    TouchScreen(eng::TouchPhase::Began, away);
    TouchScreen(eng::TouchPhase::Stationary, away);
    Step();
    ASSERT_EQ(eng::Time::TimeScale(), 5.0f);

    if (c.focusLoss) {
        engine->SetApplicationPause(true);
        engine->SetApplicationPause(false);
    } else {
        eng::Input::InjectKey(eng::KeyCode::Escape);
    }
    Step(30);
    ASSERT_TRUE(Flow()->IsPause());
    if (c.liftUnderWindow) TouchScreen(eng::TouchPhase::Ended, away);
    Step(10);
    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step();
    ASSERT_FALSE(Flow()->IsPause());
    Step(2);
    EXPECT_EQ(eng::Time::TimeScale(), c.resumedScale);
    EXPECT_EQ(Game()->_CurrentSpdType,
              c.resumedScale == 1.0f ? SpdUIControl::eSpdType::Spd_2 : SpdUIControl::eSpdType::Spd_3);
}

INSTANTIATE_TEST_SUITE_P(Pauses, FastForwardPauseTest,
                         ::testing::Values(HeldThroughPause{"BackKeyLifted", false, true, 1.0f},
                                           HeldThroughPause{"FocusLossLifted", true, true, 1.0f},
                                           HeldThroughPause{"BackKeyStillHeld", false, false, 5.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayerAidsTest, ThePauseWindowGoesBackToTheTitle) {
    Boot(3);
    PressStart();
    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step(30);
    ASSERT_TRUE(Flow()->IsPause());
    auto* window = Window::WindowSystem::Instance()->GetListTopWindow()->GetComponent<PauseWindowBase>();
    ASSERT_NE(window, nullptr);
    window->OnPushTitleButton();
    Step(5);
    EXPECT_EQ(Scene(), eGameScene::TITLE);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), 3);
    // The title's own back key still asks whether to quit.
    Step(60);
    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step(30);
    Window::WindowBase* question = Window::WindowSystem::Instance()->GetListTopWindow();
    ASSERT_NE(question, nullptr);
    EXPECT_NE(question->GetComponent<YesNoWindowBase>(), nullptr);
}

class HintTest : public PlayerAidsTest {
protected:
    static StageHintManager* Hint() {
        eng::GameObject* canvas = eng::GameObject::Find("MainGameCanvas");
        return canvas ? canvas->GetComponent<StageHintManager>() : nullptr;
    }
    static eng::Button* HintButton() {
        StageHintManager* hint = Hint();
        return hint ? hint->_HintButton.Get() : nullptr;
    }
    bool PressHint() {
        eng::Button* button = HintButton();
        if (!button || !button->gameObject()->activeInHierarchy()) return false;
        const bool pressed = button->Press();
        Step();
        return pressed;
    }
    static std::set<std::pair<std::string, std::string>> SolutionOf(int stage, size_t area) {
        std::set<std::pair<std::string, std::string>> lines;
        const auto solution = StageSolution::Load(stage);
        if (!solution || area >= solution->size()) return lines;
        for (const auto& line : (*solution)[area]) lines.insert(std::minmax(line.from, line.to));
        return lines;
    }
    void WatchRewarded(bool toTheEnd) {
        if (toTheEnd) ads->Fire(eng::sdk::AdFormat::Rewarded, eng::sdk::AdEventKind::ReceivedReward, "hint");
        ads->Fire(eng::sdk::AdFormat::Rewarded, eng::sdk::AdEventKind::Hidden, "hint");
        Step();
    }
};

// The first press costs nothing and draws nothing: it rings the two anchors of the
// solution's line. Stage 1 has only that line, so no press ever draws it (the button goes
// once it is ringed): the trains wait for the player, who draws it and clears the stage.
TEST_F(HintTest, TheFirstPressRingsALineAndTheLastLineIsNeverDrawn) {
    Boot(1);
    PressStart();
    ASSERT_NE(Hint(), nullptr);
    EXPECT_TRUE(Hint()->IsFreeHint());
    ASSERT_TRUE(PressHint());
    DrawArea* area = Game()->m_cDrawAreaManager->m_cDrawAreas[0].Get();
    ASSERT_TRUE(Hint()->RingedLine().has_value());
    EXPECT_EQ(*Hint()->RingedLine(), (StageHintManager::HintLine{0, 0}));
    const eng::GameObject* marks = eng::GameObject::Find("HintMarks");
    ASSERT_NE(marks, nullptr);
    EXPECT_NE(marks->transform()->Find("RingFrom"), nullptr);
    EXPECT_NE(marks->transform()->Find("Ghost"), nullptr);
    EXPECT_FALSE(Hint()->IsFreeHint());
    EXPECT_FALSE(Hint()->CanHint()) << "the last line is only ever ringed";
    EXPECT_FALSE(Hint()->GiveHint());
    Step(300);
    EXPECT_TRUE(LinesOf(*area).empty());
    EXPECT_EQ(Game()->m_ePhase, MainGameManager::PHASE::Draw);
    EXPECT_FALSE(Hint()->_HintButtonObj->activeSelf());

    DrawSolution(1);
    EXPECT_EQ(eng::GameObject::Find("HintMarks"), nullptr) << "the rings go with their line drawn";
    ASSERT_TRUE(StepUntil(eGameScene::RESULT, 1500));
    EXPECT_EQ(Results()->WinLose_, Outcome::eWIN);
}

// Stage 7's area takes two lines, so a second press draws the first of them. A new
// attempt in the middle of that stroke, by the reset button or the pause window's
// restart, ends the hint there: nothing of it lands on the board.
class HintNewAttemptTest : public HintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HintNewAttemptTest, EndsAHintOfSeveralLines) {
    const bool fromPause = GetParam();
    Boot(7);
    PressStart();
    ASSERT_EQ(SolutionOf(7, 0).size(), 2u);
    ASSERT_TRUE(Hint()->GiveHint());  // rings
    Step();
    ASSERT_TRUE(Hint()->GiveHint());  // draws
    Step(8);
    ASSERT_TRUE(Hint()->_HintDrawing);
    if (fromPause) {
        eng::Input::InjectKey(eng::KeyCode::Escape);
        Step(30);  // the window answers once it has opened
        ASSERT_TRUE(Flow()->IsPause());
        auto* window = Window::WindowSystem::Instance()->GetListTopWindow()->GetComponent<PauseWindowBase>();
        ASSERT_NE(window, nullptr);
        window->OnPushRestartButton();
    } else {
        Flow()->Reset();
    }
    EXPECT_FALSE(Hint()->_HintDrawing) << "the hint ends with the attempt";
    Step(120);
    for (const auto& ref : Game()->m_cDrawAreaManager->m_cDrawAreas) {
        EXPECT_FALSE(ref->IsConnect());
        for (const auto& [from, to] : LinesOf(*ref)) ADD_FAILURE() << "stray line " << from << "-" << to;
    }
    EXPECT_FALSE(Game()->m_cDrawAreaManager->_InputLockFlg);
    EXPECT_EQ(Game()->m_ePhase, MainGameManager::PHASE::Draw);
}

INSTANTIATE_TEST_SUITE_P(ResetAndRestart, HintNewAttemptTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PauseRestart" : "ResetButton"; });

// A stored stage number outside the stages plays the nearest one (the first or the
// last); the hint gives that stage's solution and spends that stage's free hint.
class HintClampedStageTest : public HintTest, public ::testing::WithParamInterface<int> {};

TEST_P(HintClampedStageTest, HintsTheStageTheBoardPlays) {
    Boot(GetParam());
    PressStart();
    const int played = Game()->m_cStageManager->PlayStageNumber;
    ASSERT_NE(played, GetParam());
    ASSERT_TRUE(Hint()->CanHint());
    ASSERT_TRUE(Hint()->GiveHint());
    EXPECT_EQ(Hint()->RingedLine(), (StageHintManager::HintLine{0, 0}));
    EXPECT_EQ(eng::PlayerPrefs::GetInt(StageHintManager::HintUsedStageKey), played);
    // The last stage has lines to spare: the next press draws the ringed one.
    if (SolutionOf(played, 0).size() + SolutionOf(played, 1).size() < 2) return;
    Step();
    ASSERT_TRUE(Hint()->GiveHint());
    DrawArea* area = Game()->m_cDrawAreaManager->m_cDrawAreas[0].Get();
    for (int i = 0; i < 240 && Hint()->_HintDrawing; ++i) Step();
    ASSERT_EQ(LinesOf(*area).size(), 1u);
    EXPECT_TRUE(SolutionOf(played, 0).count(*LinesOf(*area).begin()));
}

INSTANTIATE_TEST_SUITE_P(OutsideTheStages, HintClampedStageTest, ::testing::Values(0, 5000),
                         [](const auto& info) { return info.param == 0 ? "Zero" : "PastTheLast"; });

// Stage 4 has two draw areas of one line each. The free press rings the first area's
// line; the button then carries the video mark and needs a loaded advertisement; closing
// it early pays nothing, watching it to the end draws the ringed line. The second area's
// line is the last: a paid press rings it, none draws it, and the trains wait.
TEST_F(HintTest, TheSecondPressDrawsTheRingedLineForAnAdvertisementWatched) {
    Boot(4);
    PressStart();
    ASSERT_TRUE(ads->FireSdkInitialized());
    DrawArea* first = Game()->m_cDrawAreaManager->m_cDrawAreas[0].Get();
    DrawArea* second = Game()->m_cDrawAreaManager->m_cDrawAreas[1].Get();
    ASSERT_TRUE(PressHint());
    EXPECT_EQ(Hint()->RingedLine(), (StageHintManager::HintLine{0, 0}));
    Step(60);
    EXPECT_TRUE(LinesOf(*first).empty()) << "the first press only rings";
    EXPECT_TRUE(Hint()->_AdMarkObj->activeSelf());
    EXPECT_FALSE(HintButton()->interactable()) << "no advertisement loaded";

    ads->SetReady(eng::sdk::AdFormat::Rewarded, true);
    Step();
    ASSERT_TRUE(HintButton()->interactable());
    ASSERT_TRUE(PressHint());
    EXPECT_EQ(ads->CountCalls("ShowAd Rewarded"), 1);
    WatchRewarded(false);
    Step(60);
    EXPECT_TRUE(LinesOf(*first).empty()) << "closed early: no hint";
    EXPECT_TRUE(Hint()->RingedLine().has_value());

    ads->SetReady(eng::sdk::AdFormat::Rewarded, true);
    Step();
    ASSERT_TRUE(PressHint());
    EXPECT_EQ(ads->CountCalls("ShowAd Rewarded"), 2);
    WatchRewarded(true);
    for (int i = 0; i < 60 && Hint()->_HintDrawing; ++i) Step();
    EXPECT_EQ(LinesOf(*first), SolutionOf(4, 0));
    EXPECT_FALSE(second->IsConnect());
    EXPECT_FALSE(Hint()->RingedLine().has_value());

    // The next advertisement loads (one reward per advertisement loaded).
    ads->SetReady(eng::sdk::AdFormat::Rewarded, true);
    ads->Fire(eng::sdk::AdFormat::Rewarded, eng::sdk::AdEventKind::Loaded, "hint");
    Step();
    ASSERT_TRUE(PressHint());
    EXPECT_EQ(ads->CountCalls("ShowAd Rewarded"), 3);
    WatchRewarded(true);
    EXPECT_EQ(Hint()->RingedLine(), (StageHintManager::HintLine{1, 0}));
    EXPECT_FALSE(Hint()->CanHint());
    Step(300);
    EXPECT_TRUE(LinesOf(*second).empty());
    EXPECT_EQ(Game()->m_ePhase, MainGameManager::PHASE::Draw) << "the trains wait for the player";
}

// Offline, a paid hint opens the connection-error window instead of an advertisement;
// the stage goes on.
TEST_F(HintTest, AnOfflinePaidHintShowsTheConnectionError) {
    eng::PlayerPrefs::SetInt(StageHintManager::HintUsedStageKey, 2);  // the free one is gone
    Boot(2);
    PressStart();
    ASSERT_TRUE(ads->FireSdkInitialized());
    ads->SetReady(eng::sdk::AdFormat::Rewarded, true);
    Step();
    GlobalFunctionManager::SetReachabilityProbe(
        [] { return eng::NetworkReachability::Status::NotReachable; });
    ASSERT_TRUE(PressHint());
    Step(5);
    EXPECT_EQ(ads->CountCalls("ShowAd Rewarded"), 0);
    Window::WindowBase* window = Window::WindowSystem::Instance()->GetListTopWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->gameObject()->name().rfind("Popup_ConnectionError", 0), 0u)
        << window->gameObject()->name();
    EXPECT_EQ(Scene(), eGameScene::MAIN_GAME);
    EXPECT_FALSE(Game()->m_cDrawAreaManager->m_cDrawAreas[0]->IsConnect());
}

// Stage 16's draw area takes three lines. With two drawn, a tap on one of them takes
// just that one back (it fades, its slot is free at once); the other stays, and a tap
// on the pad away from any line takes nothing.
TEST_F(PlayerAidsTest, TappingALineTakesJustThatLineBack) {
    Boot(16);
    PressStart();
    DrawArea* area = Game()->m_cDrawAreaManager->m_cDrawAreas[0].Get();
    ASSERT_NE(area, nullptr);
    Stroke(*area, "Anchor_L0", "Anchor_T0");
    Stroke(*area, "Anchor_T1", "Anchor_B1");
    auto finished = [area] {
        std::vector<std::string> ends;
        for (const auto& line : area->_DrawLineArray)
            if (line._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw)
                ends.push_back(line._AnchorNameStart);
        return ends;
    };
    ASSERT_EQ(finished().size(), 2u);
    const DrawArea::LineData* taken = nullptr;
    for (const auto& line : area->_DrawLineArray)
        if (line._AnchorNameStart == "Anchor_L0") taken = &line;
    ASSERT_NE(taken, nullptr);
    const eng::Vector3 onLine = taken->m_cLinePoint[taken->m_cLinePoint.size() / 2];
    eng::LineRenderer* renderer = taken->m_cLineRenderer.Get();
    const float width = renderer->startWidth;

    Tap(ScreenOf(onLine));
    EXPECT_EQ(finished(), std::vector<std::string>{"Anchor_T1"});
    EXPECT_FALSE(area->IsConnect());
    Step(2);
    EXPECT_GT(renderer->positionCount(), 0) << "still fading";
    EXPECT_LT(renderer->startWidth, width);
    Step(20);
    EXPECT_EQ(renderer->positionCount(), 0);
    EXPECT_EQ(renderer->startWidth, width);

    // Away from the lines: nothing goes.
    Tap(ScreenOf(AnchorNamed(*area, "Anchor_L1")->Position() + eng::Vector3(4.0f, 0, 0)));
    EXPECT_EQ(finished(), std::vector<std::string>{"Anchor_T1"});
    // The freed slot takes a new line as usual.
    Stroke(*area, "Anchor_L0", "Anchor_T0");
    EXPECT_EQ(finished().size(), 2u);
}

}  // namespace
