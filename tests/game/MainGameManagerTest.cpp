#include "src/game/MainGameManager.h"

#include <tuple>

#include "engine/ui/Button.h"
#include "src/presentation/FastForwardNote.h"
#include "src/presentation/SpdUIControl.h"
#include "src/presentation/TutorialCtrl.h"
#include "tests/game/MainGameFixture.h"

namespace {

using eng::LogLevel;
using eng::TouchPhase;
using game_test::MainGameTest;
using Phase = MainGameManager::PHASE;
using Spd = MainGameManager::eSpdType;
using View = CameraControl::eViewType;

TEST_F(MainGameTest, SetUpPutsTheTrainOnTheMiddleOfItsStartTile) {
    Build();
    EXPECT_EQ(game->m_ePhase, Phase::Setup);
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_0);
    EXPECT_EQ(objects.cameraControl->_CurrentViewStatus, View::Quater);
    TrainClass* lead = Lead();
    ASSERT_NE(lead, nullptr);
    // Stage01's train starts at row 0, column 2 and runs south.
    EXPECT_EQ(lead->_vMapPoses, Vector2Int(2, 0));
    EXPECT_EQ(lead->_StartMapPos, Vector2Int(2, 0));
    EXPECT_EQ(lead->_GoalMapPos, Vector2Int(2, 4));
    EXPECT_NEAR(lead->_cTrains->position(), lead->_cRails->PathLength() * 0.5f, 1e-4f);
    EXPECT_GT(lead->_cRails->PathLength(), 5.0f);
    // Spd_0 gives scale 0 when it is applied, but during set-up it is only held as the current
    // type, so the clock still runs at 1.
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The result code is -1 while undecided and 0 for a clear. The arrival flag set in Setup is kept
// through the start, so only the phase turns -1 into 0.
TEST_F(MainGameTest, ResultIsUndecidedInSetupEvenWithEveryTrainAtItsGoal) {
    Build();
    game->_TrainManager->_proRunTrainArray()[0]->_GoalArrivalFlag = true;
    EXPECT_EQ(game->ResultMigrationCheck(), -1);
    StartStage();
    EXPECT_EQ(game->m_ePhase, Phase::Draw);
    EXPECT_EQ(game->ResultMigrationCheck(), 0);
}

// A crash gives 1 and an arrival gives 0. The crash flag is still set at the last check, so the 0
// there shows that arrival is looked at first.
TEST_F(MainGameTest, AClearCountsBeforeACrashInTheSameFrame) {
    Build();
    StartStage();
    EXPECT_EQ(game->ResultMigrationCheck(), -1);
    Lead()->_GameOverFlag = true;
    EXPECT_EQ(game->ResultMigrationCheck(), 1);
    game->_TrainManager->_proRunTrainArray()[0]->_GoalArrivalFlag = true;
    EXPECT_EQ(game->ResultMigrationCheck(), 0);
}

TEST_F(MainGameTest, SpeedTypesSetTheTimeScaleFromTheNextFrame) {
    Build();
    // Spd_3 stands between the other entries so that the scale is 5 before each switch that should
    // give 1; a switch that did nothing would otherwise pass.
    const std::pair<Spd, float> table[] = {{Spd::Spd_0, 0.0f}, {Spd::Spd_3, 5.0f}, {Spd::Spd_1, 1.0f},
                                           {Spd::Spd_3, 5.0f}, {Spd::Spd_2, 1.0f}, {Spd::Spd_3, 5.0f},
                                           {Spd::None, 1.0f},  {Spd::Spd_3, 5.0f}, {Spd::Max_SpdType, 1.0f}};
    for (const auto& [type, scale] : table) {
        game->SwitchGameSpd(type);
        EXPECT_EQ(eng::Time::TimeScale(), scale) << static_cast<int>(type);
    }
    game->SwitchGameSpd(static_cast<Spd>(7));
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    game->SwitchGameSpd(Spd::Spd_0);
    Step();
    EXPECT_EQ(eng::Time::DeltaTime(), 0.0f);
}

TEST(CurrentStagePlayTutorial, StagesOneToFourHaveTheirOwnHint) {
    eng::KeyValueStore store;
    eng::PlayerPrefs::SetStore(&store);
    const std::pair<int, int> table[] = {{1, 1}, {3, 3}, {4, 4}, {5, 0}, {7, 0}, {0, 0}, {-2, 0}};
    for (const auto& [stage, tutorial] : table) {
        eng::PlayerPrefs::SetInt("STAGE_NUM", stage);
        EXPECT_EQ(MainGameManager::CurrentStagePlayTutorial(), tutorial) << stage;
    }
    // The store is a local variable, so the static pointer to it must be cleared before it goes
    // out of scope, or later preference calls would reach a dead object.
    eng::PlayerPrefs::SetStore(nullptr);
}

// A drawn line starts the trains; the finger then chooses the speed.
class RunningStageTest : public MainGameTest {
protected:
    // The 75 settling frames, 1.25 s, come first because the drag turns board points into screen
    // points with the camera as it stands; during the glide the finger could miss the area. The
    // drag takes 22 frames: one to press, 20 to move, one to release.
    void SetUp() override {
        MainGameTest::SetUp();
        Build();
        StartStageAndSettle();
        DrawStraightLine();
    }
    // Runs frames until the test holds or the frame budget is spent.
    template <class Fn>
    bool StepUntil(Fn done, int frames) {
        // The condition is tested before each frame and once more after the last, so one met on
        // the final frame still counts. At normal speed 600 frames are 10 s.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // A point of the sky, far above the board in the top view.
    static eng::Vector2 Sky() { return eng::Vector2(360, 1270); }
};

TEST_F(RunningStageTest, ConnectingEveryDrawAreaStartsTheTrains) {
    EXPECT_EQ(game->m_ePhase, Phase::RunDraw);
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_2);
    EXPECT_TRUE(game->_TrainManager->_TrainStartFlag);
    EXPECT_TRUE(Lead()->_StartFlag);
}

TEST_F(RunningStageTest, HoldingAFingerOnTheSkyRunsFiveTimesAsFast) {
    Touch(TouchPhase::Began, Sky());
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_3);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);  // the scale follows a frame later
    Touch(TouchPhase::Stationary, Sky());
    EXPECT_EQ(eng::Time::TimeScale(), 5.0f);
    Step();  // the chosen speed stays while the finger is held
    EXPECT_EQ(eng::Time::TimeScale(), 5.0f);
    Touch(TouchPhase::Ended, Sky());
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_2);
    Step();
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(RunningStageTest, TheSpeedIndicatorFollowsTheFinger) {
    SpdUIControl* indicator = objects.ui->_SpdUIControl.Get();
    ASSERT_NE(indicator, nullptr);
    Step(30);
    EXPECT_EQ(indicator->_CurrentSpdType, Spd::Spd_2);
    Touch(TouchPhase::Began, Sky());
    for (int i = 0; i < 30; ++i) Touch(TouchPhase::Stationary, Sky());
    EXPECT_EQ(indicator->_CurrentSpdType, Spd::Spd_3);
    Touch(TouchPhase::Ended, Sky());
    Step(30);
    EXPECT_EQ(indicator->_CurrentSpdType, Spd::Spd_2);
}

TEST_F(RunningStageTest, AFingerOnADrawAreaKeepsNormalSpeed) {
    // Once the camera has glided to the run's view, the board shows again.
    ASSERT_TRUE(StepUntil(
        [&] {
            // Both conditions are needed: the area's screen point is taken from the camera, so
            // touches made while it still moves could land beside the area.
            return objects.cameraControl->_CurrentViewStatus == View::Quater &&
                   objects.cameraControl->_CurrentMoveStatus == CameraControl::eMoveStatus::Stop;
        },
        400));
    DrawArea* area = FirstDrawArea();
    Touch(TouchPhase::Began, ScreenOf(area->transform()->position()));
    Touch(TouchPhase::Stationary, ScreenOf(area->transform()->position()));
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_2);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(RunningStageTest, TheFirstPersonViewAndHeldButtonsOverrideTheFinger) {
    objects.cameraControl->_CurrentViewStatus = View::FirstPersion;
    Touch(TouchPhase::Began, Sky());
    Touch(TouchPhase::Stationary, Sky());
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_2);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    Touch(TouchPhase::Ended, Sky());

    objects.cameraControl->_CurrentViewStatus = View::Quater;
    // A held button makes the game ignore the finger. After its release the finger already on the
    // screen counts again: a Stationary touch selects Spd_3 with no new press.
    game->PushDownButtonFunc();
    Touch(TouchPhase::Began, Sky());
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "返す"));
    game->PushUpButtonFunc();
    Touch(TouchPhase::Stationary, Sky());
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_3);
}

// The x1/x5 button keeps a run at x5 with no finger down and back at x1 on a second tap;
// a held finger still speeds up, and its lift goes back to the button's speed. The first
// run ever shows the note that says so, and no later one.
TEST_F(RunningStageTest, TheSpeedButtonTogglesFastForwardAndTheFirstRunSaysSo) {
    FastForwardNote* note = objects.ui->_FastForwardNote.Get();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->IsShown());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(FastForwardNote::SeenKey), 1);
    eng::Button* button = objects.ui->_SpdUIControl->gameObject()->GetComponentInChildren<eng::Button>();
    ASSERT_NE(button, nullptr);
    Step(30);
    ASSERT_TRUE(button->Press());
    Step(2);
    EXPECT_EQ(eng::Time::TimeScale(), 5.0f);
    EXPECT_FALSE(note->IsShown()) << "the player has found it";
    Step(30);
    EXPECT_EQ(eng::Time::TimeScale(), 5.0f);
    EXPECT_EQ(objects.ui->_SpdUIControl->_CurrentSpdType, Spd::Spd_3);
    Touch(TouchPhase::Began, Sky());
    Touch(TouchPhase::Ended, Sky());
    Step();
    EXPECT_EQ(eng::Time::TimeScale(), 5.0f);
    ASSERT_TRUE(button->Press());
    Step(2);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    Touch(TouchPhase::Began, Sky());
    Touch(TouchPhase::Stationary, Sky());
    EXPECT_EQ(eng::Time::TimeScale(), 5.0f);
    Touch(TouchPhase::Ended, Sky());
    Step();
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);

    game->Reset();
    Step(60);
    DrawStraightLine();
    ASSERT_EQ(game->m_ePhase, Phase::RunDraw);
    EXPECT_FALSE(note->IsShown());
}

// The waits follow the route in order: the draw area, the tile after it, then a decided result.
// Waiting on the lead's map position ties the lock checks to entry and exit.
TEST_F(RunningStageTest, TheTrainCrossesTheDrawnLineToItsGoal) {
    DrawArea* area = FirstDrawArea();
    TrainClass* lead = Lead();
    ASSERT_TRUE(StepUntil([&] { return lead->_vMapPoses == area->PanelPos; }, 600));
    EXPECT_TRUE(area->IsLock());  // entering a connected area locks it
    ASSERT_TRUE(StepUntil([&] { return lead->_vMapPoses == Vector2Int(2, 3); }, 600));
    EXPECT_FALSE(area->IsLock());  // and leaving it unlocks it again
    ASSERT_TRUE(StepUntil([&] { return game->ResultMigrationCheck() != -1; }, 1200));
    EXPECT_EQ(game->ResultMigrationCheck(), 0);
    EXPECT_FALSE(lead->_GameOverFlag);
    // Stage01's coin lies on the route: picked up once, by the lead.
    EXPECT_EQ(game->GetItemData(GameItemData::eItemType::Coin), 1);
    EXPECT_EQ(eng::GameObject::Find("Coin_00"), nullptr);
}

// Lifting the finger puts the speed back to Spd_2, so Spd_3 and its scale are set by hand to give
// Reset something to undo. Phase, speed, scale and view are right as soon as it returns; the train
// is looked at a frame later.
TEST_F(RunningStageTest, ResetStartsAnotherAttemptFromTheStartTile) {
    Touch(TouchPhase::Began, Sky());
    Step(30);
    Touch(TouchPhase::Ended, Sky());
    game->_CurrentSpdType = Spd::Spd_3;
    game->SwitchGameSpd(Spd::Spd_3);
    game->Reset();
    EXPECT_EQ(game->m_ePhase, Phase::Draw);
    EXPECT_EQ(game->_CurrentSpdType, Spd::Spd_2);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_EQ(objects.cameraControl->_CurrentViewStatus, View::Top);
    Step();
    // Fetched after the reset, since an earlier pointer would belong to the torn-down set.
    TrainClass* lead = Lead();
    ASSERT_NE(lead, nullptr);
    EXPECT_FALSE(lead->_StartFlag);
    EXPECT_EQ(lead->_vMapPoses, Vector2Int(2, 0));
    EXPECT_NEAR(lead->_cTrains->position(), lead->_cRails->PathLength() * 0.5f, 1e-4f);
    EXPECT_FALSE(FirstDrawArea()->IsConnect());
    // The close-up sequence was stopped: the camera stays in the top view.
    Step(240);
    EXPECT_EQ(objects.cameraControl->_CurrentViewStatus, View::Top);
    EXPECT_EQ(game->m_ePhase, Phase::Draw);
}

// Reset in the frames where the set's 0.5 s start wait or its cargo car's start
// animation ends: the torn-down set's start routine must not run on (its emptied car
// list would be indexed; a build with library assertions aborts on that).
TEST_F(RunningStageTest, ResetAsTheStartWaitsEndLeavesAFreshSet) {
    // The first five counts straddle the end of the 0.5 s wait, 30 frames at 1/60 s, and the last
    // five the later wait, around frame 64. The drag's last frame is counted too, so for 30 only
    // 29 steps follow it. Each pass redraws the line to leave running trains for the next.
    for (const int frames : {28, 29, 30, 31, 32, 62, 63, 64, 65, 66}) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(game->m_ePhase, Phase::RunDraw);
        Step(frames - 1);
        game->Reset();
        Step(2);
        TrainClass* lead = Lead();
        ASSERT_NE(lead, nullptr);
        EXPECT_FALSE(lead->_StartFlag);
        EXPECT_EQ(lead->_vMapPoses, Vector2Int(2, 0));
        const auto& cargo = game->_TrainManager->_proRunTrainArray().at(0)->_CargoTrainData;
        ASSERT_EQ(cargo.size(), 1u);
        EXPECT_FALSE(cargo[0]->_StartFlag);
        DrawStraightLine();
    }
}

}  // namespace

namespace {

// Trains let go without the drawing phase: the route follower meets the board as it is.
class BrokenRouteTest : public MainGameTest {
protected:
    // Sets by hand what a connected line would bring about: the RunDraw phase, normal speed and
    // started trains. The loop ends at a crash or after 900 frames, 15 s, so callers must assert
    // the crash flag before reading its type.
    void RunWithoutDrawing() {
        Build();
        StartStage();
        Step();
        game->m_ePhase = Phase::RunDraw;
        game->_CurrentSpdType = Spd::Spd_2;
        game->_TrainManager->StartTrain();
        game->_TrainManager->_TrainStartFlag = true;
        for (int i = 0; i < 900 && !Lead()->_GameOverFlag; ++i) Step();
    }
    int CountWarnings(std::string_view text) const {
        int n = 0;
        for (const auto& e : log.Entries()) n += e.level == LogLevel::Warning && e.text == text;
        return n;
    }
};

// The undrawn area is at (2, 2), so the lead stops on the tile before it. Both broken routes log
// the derailment text once and give result 1; the game-over type and the other warning tell them
// apart.
TEST_F(BrokenRouteTest, AnUnconnectedDrawAreaCrashesTheTrainAsACollision) {
    RunWithoutDrawing();
    TrainClass* lead = Lead();
    ASSERT_TRUE(lead->_GameOverFlag);
    EXPECT_EQ(lead->_GameOverType, TrainClass::eGameoverType::Collision);
    EXPECT_EQ(lead->_vMapPoses, Vector2Int(2, 1));  // it never entered the area
    EXPECT_EQ(lead->_cTrains->speed(), 0.0f);
    Step(60);
    // Reported once, not again every frame the wreck stands there.
    EXPECT_EQ(CountWarnings("クラッシュ"), 1);
    EXPECT_EQ(CountWarnings("脱線しました。"), 1);
    EXPECT_EQ(game->ResultMigrationCheck(), 1);
}

TEST_F(BrokenRouteTest, ABlankTileDerailsTheTrain) {
    // Replaces the stage in the fixture's copy of the assets, which has to happen before
    // RunWithoutDrawing builds the board. Each row has five cells, so the third group, all zeros,
    // blanks row 2 and cuts the route between (2, 1) and (2, 3).
    dir.Write("StageJson/Stage01.json", R"({
      "MapWidth": 5, "MapHeight": 6,
      "MapData": [0,0,1,0,0, 0,0,1,0,0, 0,0,0,0,0, 0,0,1,0,0, 0,0,1,0,0, 0,0,1,0,0],
      "AttributeData": [0,0,1,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,5,0,0, 0,0,0,0,0],
      "DrawAreaAnchor": []})");
    RunWithoutDrawing();
    TrainClass* lead = Lead();
    ASSERT_TRUE(lead->_GameOverFlag);
    EXPECT_EQ(lead->_GameOverType, TrainClass::eGameoverType::Derailment);
    EXPECT_EQ(lead->_cTrains->speed(), 0.0f);
    EXPECT_EQ(CountWarnings("次のパネルがPanel_Brankでした。"), 1);
    EXPECT_EQ(CountWarnings("脱線しました。"), 1);
    EXPECT_EQ(game->ResultMigrationCheck(), 1);
}

// Stage01 with a large tile reaching past the board's edge: the board builder refuses
// it after placing tiles, the draw area among them. The draw areas find nothing to take
// and say nothing about anchor masks; the refusal itself names the fault.
TEST_F(MainGameTest, ARefusedBoardRegistersNoDrawAreas) {
    dir.Write("StageJson/Stage01.json", R"({
      "MapWidth": 5, "MapHeight": 6,
      "MapData": [0,0,1,0,0, 0,0,1,0,0, 0,0,8,0,0, 0,0,1,0,0, 0,0,1,0,0, 0,0,1,0,15],
      "AttributeData": [0,0,1,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,5,0,0, 0,0,0,0,0],
      "DrawAreaAnchor": [{"m_cAnchorL": [true], "m_cAnchorR": [false], "m_cAnchorT": [true], "m_cAnchorB": [true]}]})");
    Build();
    Step(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stage01 cannot be played: "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "at column 4, row 5 reaches past the board"));
    EXPECT_TRUE(game->m_cDrawAreaManager->m_cDrawAreas.empty());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "anchor masks"));
    EXPECT_EQ(game->m_cStageManager->m_cPanelParent->childCount(), 0);
}

}  // namespace

namespace {

using Tutorial = MainGameManager::eShowTutorialType;

class TutorialTriggerTest : public MainGameTest {
protected:
    void SetUp() override {
        MainGameTest::SetUp();
        Build();
    }
};

TEST_F(TutorialTriggerTest, IdleForThreeSecondsInTheDrawingPhaseShowsTheHintAndAGestureHidesIt) {
    // Not yet started: nothing counts.
    Step(200);
    EXPECT_EQ(game->_TutorialTimer, 0.0f);
    StartStage();
    Step(170);  // 2.83 s
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::None);
    EXPECT_GT(game->_TutorialTimer, 2.8f);
    // In all 190 frames, 3.17 s, have now run since the start. The hint is due at 3 s and the
    // timer begins again there, so it holds about 10 frames, 0.17 s.
    Step(20);
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::NoOperation);
    EXPECT_LT(game->_TutorialTimer, 0.4f);  // counting again towards the next showing
    TutorialCtrl* hint = objects.ui->_TutorialCtr.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->_ShowTutorialFlg());
    ASSERT_NE(hint->dedicatedLine.Get(), nullptr);  // stage 1 has a hint of its own
    EXPECT_EQ(hint->dedicatedLine->name(), "S1Line");

    Touch(TouchPhase::Began, eng::Vector2(360, 1270));
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::None);
    EXPECT_EQ(game->_TutorialTimer, 0.0f);
    EXPECT_EQ(game->_OldShowCurrntTutorialType, Tutorial::None);  // reset at the end of the frame
    EXPECT_FALSE(hint->_ShowTutorialFlg());
}

// The stage number changes after the scene was built and still decides the hint, so it is read
// later than the build. Stage 7 has no hint of its own, which leaves dedicatedLine empty.
TEST_F(TutorialTriggerTest, LaterStagesGetTheGeneralHint) {
    eng::PlayerPrefs::SetInt("STAGE_NUM", 7);
    StartStage();
    Step(190);
    TutorialCtrl* hint = objects.ui->_TutorialCtr.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->_ShowTutorialFlg());
    EXPECT_TRUE(hint->_startFlg);
    EXPECT_EQ(hint->dedicatedLine.Get(), nullptr);
}

TEST_F(TutorialTriggerTest, OnlyTheMainGameScreenCounts) {
    StartStage();
    flow->CurrentGameScene(GameFlowManager::eGameScene::TITLE);
    Step(240);
    EXPECT_EQ(game->_TutorialTimer, 0.0f);
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::None);
}

// NoResponseTouch stays once it is set: the hide callback does not clear it and the idle timer
// stops counting, so even 300 frames, 5 s, bring up no idle hint.
TEST_F(TutorialTriggerTest, MissedTouchesTurnTheIdleHintOffForTheScene) {
    StartStage();
    game->PushDownButtonFunc();
    game->NoResponseTouchOperationCallBack();
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::None);  // a held button wins
    game->PushUpButtonFunc();
    game->NoResponseTouchOperationCallBack();
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::NoResponseTouch);
    game->HideTutorialCallBack();
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::NoResponseTouch);
    Step(300);
    EXPECT_EQ(game->_TutorialTimer, 0.0f);
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::NoResponseTouch);
}

TEST_F(TutorialTriggerTest, TheIdleHintBlocksTheMissedTouchHint) {
    StartStage();
    Step(190);
    ASSERT_EQ(game->_ShowCurrntTutorialType, Tutorial::NoOperation);
    game->NoResponseTouchOperationCallBack();
    EXPECT_EQ(game->_ShowCurrntTutorialType, Tutorial::NoOperation);
}

}  // namespace
