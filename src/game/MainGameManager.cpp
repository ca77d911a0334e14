/*
 * Carries one attempt at a stage from setup through drawing to the running trains. InitSetting
 * builds board, draw areas, camera and trains, GameStart opens the Draw phase, and MainGameUpdate
 * then moves on to RunDraw once the draw areas are connected and lets RouteUpdate hand the cars
 * from tile to tile. m_ePhase decides what a frame does, while _CurrentSpdType is chosen first and
 * turned into the global time scale by SwitchGameSpd. ResultMigrationCheck just reports the
 * outcome, so ending the stage is up to the caller. Update and LateUpdate run the idle timer of
 * the tutorial finger beside all this.
 */
#include "src/game/MainGameManager.h"
#include "src/shell/DailyProgress.h"

#include <string>
#include <vector>

#include "engine/path/PathCart.h"
#include "engine/path/SmoothPath.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/StageManager.h"
#include "src/common/ConstDefine.h"
#include "src/drawing/DrawArea.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/drawing/InputManager.h"
#include "src/economy/SkinSelectManager.h"
#include "src/game/StageHintManager.h"
#include "src/shell/ExistInAllScenes.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/SharedStage.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainClass.h"
#include "src/trains/TrainManager.h"

eng::Ref<MainGameManager> MainGameManager::instance_;

namespace {

using View = CameraControl::eViewType;
using Move = CameraControl::eMoveType;
using CameraNode = RunTrainData::CameraTransData::eCameraNodeType;

// Whether the finger made a gesture in this frame or the last one.
bool AnyGesture(const InputManager* input) {
    if (!input) return false;
    // The previous state counts too, so the frame in which the finger lifts is still a gesture.
    return input->m_eCurrentState != InputManager::STATE::None ||
           input->m_ePrevState != InputManager::STATE::None;
}

// Gives a car new rails and places its cart on them: at half the length on a start tile, at 0 on a
// tile just entered. A path of length 10 puts the cart at 5 or at 0. The waypoints have to be set
// first, because the length is read from them.
void PutOnTrack(TrainClass& car, const PanelData::Points& points, bool atMiddle) {
    eng::SmoothPath* rails = car._cRails.Get();
    eng::PathCart* cart = car._cTrains.Get();
    if (!rails || !cart) return;
    rails->SetWaypoints(points);
    cart->SetPosition(atMiddle ? rails->PathLength() * 0.5f : 0.0f);
}

// Stops the cart where it stands. Marking the car as crashed is a separate step, taken through
// CrashAndReport.
void Derail(TrainClass& car) {
    if (eng::PathCart* cart = car._cTrains.Get()) cart->SetSpeed(0.0f);
}

}  // namespace

void MainGameManager::Awake() {
    // A second manager removes its own object and leaves before it touches the instance or the
    // time scale.
    if (instance_ && instance_.Get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    instance_ = this;
    // The time scale is global, so a pause (0) or fast forward (5) left over from before would
    // otherwise carry into this scene.
    eng::Time::SetTimeScale(1.0f);
}

void MainGameManager::OnDestroy() {
    // The comparison keeps a duplicate destroyed in Awake from clearing the pointer to the first
    // manager.
    if (instance_ == this) instance_.Reset();
}

// The order matters: the board has to be set up before the trains, which take their number,
// materials and start tiles from it, and the trains have to exist before TrainInitPosSetting can
// place them. The phase stays Setup until GameStart, so ResultMigrationCheck answers -1 in the
// meantime.
void MainGameManager::InitSetting() {
    if (_GameUIControl) _GameUIControl->InitSetting();
    if (m_cStageManager) m_cStageManager->InitSetting();
    if (m_cDrawAreaManager) {
        eng::Ref<MainGameManager> self(this);
        m_cDrawAreaManager->InitSetting(
            [self] {
                if (self) self->NoResponseTouchOperationCallBack();
            },
            [self] {
                if (self) self->HideTutorialCallBack();
            });
    }
    if (_CameraControl) _CameraControl->InitSetting();
    TrainManagerInit();
    TrainInitPosSetting();
    m_ePhase = PHASE::Setup;
    if (_CameraControl) _CameraControl->CameraViewChange(View::Quater, Move::None, 0.0f, false);
    // This just records the type. The time scale stays as it is until SwitchGameSpd is called.
    _CurrentSpdType = eSpdType::Spd_0;
    StartRoutine(AllPanelSettingRoutine());
    if (m_cDrawAreaManager) m_cDrawAreaManager->AnchorSetting();
}

// Asks once a frame whether all panels have finished their setup, because the anchors of the draw
// areas are handed over from the board and can be taken only after that.
eng::Routine MainGameManager::AllPanelSettingRoutine() {
    while (true) {
        if (m_cStageManager && m_cStageManager->IsAllPanelInitSettingEnd()) {
            if (m_cDrawAreaManager)
                m_cDrawAreaManager->DrawAreaAnchorSetting(m_cStageManager->GetDrawAreaAnchorsArray());
            co_await eng::NextFrame{};
            co_return;
        }
        co_await eng::NextFrame{};
    }
}

void MainGameManager::GameStart() {
    InitInGameSetting();
    if (_GameUIControl) _GameUIControl->GameStart();
}

// Reads the camera nodes from the trains as they are at this moment, so it has to follow every
// rebuild of the trains. StartOver therefore calls it again after TrainManagerInit.
void MainGameManager::CameraNodeSetting() {
    if (!_CameraControl || !_TrainManager) return;
    CameraControl::TrainCameraNode node;
    node._CloseUpCamera = _TrainManager->GetTrainCameraNode(CameraNode::CloseUp);
    node._FirstCamera = _TrainManager->GetTrainCameraNode(CameraNode::FirstParson);
    node._ThirdCamera = _TrainManager->GetTrainCameraNode(CameraNode::ThirdParson);
    _CameraControl->CameraNodeDataSetting(node);
}

void MainGameManager::InitInGameSetting() {
    if (_TrainManager) _TrainManager->InitInGameSetting();
    if (m_cStageManager) m_cStageManager->InitInGameSetting();
    // From here on ResultMigrationCheck asks the trains for a result, so they have to be
    // initialised before this line.
    m_ePhase = PHASE::Draw;
    CameraNodeSetting();
    if (_CameraControl) _CameraControl->CameraViewChange(View::Top, Move::AnimMove, 1.0f, false);
    if (ExistInAllScenes* shared = ExistInAllScenes::Instance()) shared->DebugButtonTransparent();
}

// Runs one frame of the stage. ResultFlg tells that the stage has ended: the trains are still
// routed and the time scale still applied, but the finger and the fast forward button no longer
// change the speed.
void MainGameManager::MainGameUpdate(bool ResultFlg) {
    stageEnded_ = ResultFlg;
    // The draw areas come first, so the connection test below sees this frame's drawing.
    if (m_cDrawAreaManager) m_cDrawAreaManager->DrawAreaManagerUpdate();

    if (m_ePhase == PHASE::Draw) {
        // Holds the trains after a retry that kept a complete drawing. With two connected areas
        // the flag stays up; once the player takes a line back, one area is open and the flag
        // drops; the redrawn line then starts the trains through the test below.
        if (_AwaitRedrawFlg && !(m_cDrawAreaManager && m_cDrawAreaManager->AreAllConnected()))
            _AwaitRedrawFlg = false;
        if (!_AwaitRedrawFlg && m_cDrawAreaManager && m_cDrawAreaManager->IsAllConnect()) {
            m_ePhase = PHASE::RunDraw;
            if (m_cStageManager) m_cStageManager->RunPhase();
            // The time scale follows in the next frame, because the RunDraw branch is an else-if
            // and is not entered in the frame of the change.
            _CurrentSpdType = RestingSpd();
            if (_GameUIControl) _GameUIControl->RunStart();
            if (_TrainManager) {
                _TrainManager->StartTrain();
                _TrainManager->_TrainStartFlag = true;
            }
            // The goals stay in sight while the trains run: they tell where each train is bound.
            StartRoutine(RunCameraRoutine());
        }
    } else if (m_ePhase == PHASE::RunDraw) {
        if (_TrainManager) {
            auto& sets = _TrainManager->_proRunTrainArray();
            for (uint8_t i = 0; i < sets.size(); ++i) {
                // The goal test of a set runs before its cars are handed on, so it sees them on
                // the tiles they have just driven over.
                _TrainManager->GoalCheck(i);
                RunTrainData* set = sets[i].Get();
                if (!set) continue;
                for (const auto& car : set->_AllTrainClassArray) {
                    if (car) RouteUpdate(car.Get());
                }
            }
        }
        // Applies the type chosen in the frame before; SwitchSpeedUI then picks the one for the
        // next frame. Once the stage has ended the finger is not read, so the Spd_2 set by
        // ClearFunc or GameOverFunc holds.
        SwitchGameSpd(_CurrentSpdType);
        if (!ResultFlg) SwitchSpeedUI();
        if (_GameUIControl) _GameUIControl->SwitchSpdUI(_CurrentSpdType);
    }

    if (_TrainManager) {
        // Runs in every phase, so the first train comes back into sight in the first update after
        // the camera leaves the first person view.
        const bool firstPerson = _CameraControl && _CameraControl->_CurrentViewStatus == View::FirstPersion;
        _TrainManager->ShowHideFirstTrain(!firstPerson);
    }
}

// The values 0 and 1 match Clear and GameOver in GameSceneManager::ResultType. Nothing is changed
// here, so asking repeatedly is harmless.
int MainGameManager::ResultMigrationCheck() const {
    if (m_ePhase == PHASE::Setup || !_TrainManager) return -1;
    if (_TrainManager->IsAllTrainGoalCheck()) return 0;
    if (_TrainManager->GameOverCheck()) return 1;
    return -1;
}

void MainGameManager::TrainManagerInit() {
    if (!_TrainManager || !m_cStageManager) return;
    std::optional<eng::Prefab> lead =
        _SkinSelectManager ? _SkinSelectManager->SetTrainObject() : std::nullopt;
    std::optional<eng::Prefab> cargo =
        _SkinSelectManager ? _SkinSelectManager->SetRearObject() : std::nullopt;
    // Both models are needed. If one is missing, the train manager is not initialised at all
    // instead of being given half a train.
    if (!lead || !cargo) {
        eng::Log::Error("列車のモデルを取得出来ませんでした。");
        return;
    }
    // A stage without train materials hands over an empty list.
    std::vector<std::shared_ptr<eng::Material>> materials;
    if (auto mats = m_cStageManager->GetTrainMatData()) materials.assign(mats->begin(), mats->end());
    _TrainManager->InitSetting(m_cStageManager->GetCurrentStageTrainNum(), *lead, *cargo, materials);
}

// Puts every car of a set on the middle of its start tile. The stage's positions are swapped
// against the board's: a start of (2, 5) is looked up as IsOnBoard(5, 2) and stored in the car as
// (5, 2), while GetStartPanelDir takes it unswapped as 2, 5. RouteUpdate relies on the swapped
// form when it looks up a car's tile.
void MainGameManager::TrainInitPosSetting() {
    if (!_TrainManager || !m_cStageManager) return;
    auto& sets = _TrainManager->_proRunTrainArray();
    for (uint8_t i = 0; i < sets.size(); ++i) {
        RunTrainData* set = sets[i].Get();
        if (!set) continue;
        const Vector2Int start = m_cStageManager->GetTrainStartPos(i);
        const Vector2Int goal = m_cStageManager->GetTrainGoalPos(i);
        // A start outside the board gives a null tile, so GetData is not asked for a place that
        // does not exist.
        PanelData* tile = m_cStageManager->IsOnBoard(start.y, start.x)
                              ? m_cStageManager->GetData(start.y, start.x)
                              : nullptr;
        const auto points = m_cStageManager->GetStartPanelDir(start.x, start.y, i);
        if (!tile || !points || points->empty()) {
            // A broken start leaves the train where it was built; the stage cannot clear.
            eng::Log::Error("列車" + std::to_string(i + 1) + "の開始位置がありません。");
            continue;
        }
        for (const auto& ref : set->_AllTrainClassArray) {
            TrainClass* car = ref.Get();
            if (!car) continue;
            car->_vMapPoses = tile->PanelPos;
            car->_StartMapPos = Vector2Int(start.y, start.x);
            car->_GoalMapPos = Vector2Int(goal.y, goal.x);
            PutOnTrack(*car, *points, true);
        }
    }
}

// Hands a car over to the next tile once its cart has reached the end of the current rails. It
// finds the side the car leaves by, then the neighbouring tile, then the points to drive there. If
// one of these steps fails, the car crashes and _vMapPoses keeps the tile it was leaving.
void MainGameManager::RouteUpdate(TrainClass* train) {
    if (!train || !m_cStageManager) return;
    // A crashed car stands at the end of its tile for good; asking again would only
    // repeat the crash and its log every frame.
    if (train->_GameOverFlag) return;
    eng::SmoothPath* rails = train->_cRails.Get();
    eng::PathCart* cart = train->_cTrains.Get();
    if (!rails || !cart) return;
    // On rails of length 10 a cart at 9.8 drives on, while one at 10 is handed over. PutOnTrack
    // then starts it at 0 on the new rails.
    if (rails->PathLength() > cart->position()) return;

    eng::Vector3 p = cart->transform()->position();
    // The height is dropped, so it plays no part in the side and tile lookups below.
    p.y = 0.0f;
    StageManager& board = *m_cStageManager;
    PanelData* current = board.IsOnBoard(train->_vMapPoses.x, train->_vMapPoses.y)
                             ? board.GetData(train->_vMapPoses.x, train->_vMapPoses.y)
                             : nullptr;
    const AZIMUTH exitSide = current ? current->GetConnectAzimuth(p) : AZIMUTH::None;
    // The lock taken when the car entered this draw area ends as the car leaves it, even if the
    // next step is a crash.
    if (auto* area = dynamic_cast<DrawArea*>(current)) area->SetLock(false);

    PanelData* next = current ? board.GetNextData(p, current) : nullptr;
    // Tiles without rails are recognised by "Brank" in the object's name, so renaming those
    // objects changes which cars derail. The null test has to stay first, since the name is read
    // through the pointer.
    if (!next || next->gameObject()->name().find("Brank") != std::string::npos) {
        eng::Log::Warning("次のパネルが" + (next ? next->gameObject()->name() : std::string()) + "でした。");
        eng::Log::Warning("脱線しました。");
        Derail(*train);
        // A car that had a side to leave by but found no tile there has left the board. A blank
        // tile, or no exit side at all, counts as missing rails.
        const bool offBoard = !next && exitSide != AZIMUTH::None;
        CrashAndReport(*train, TrainClass::eGameoverType::Derailment,
                       offBoard ? CrashRecord::eCrashKind::OffBoard : CrashRecord::eCrashKind::NoRail);
        return;
    }

    std::optional<PanelData::Points> points;
    if (auto* area = dynamic_cast<DrawArea*>(next)) {
        // An unconnected draw area has no finished track to drive on, so the car crashes at its
        // edge and is not moved onto it.
        if (!area->IsConnect()) {
            eng::Log::Warning("クラッシュ");
            CrashAndReport(*train, TrainClass::eGameoverType::Collision,
                           CrashRecord::eCrashKind::UnfinishedDrawArea);
            // This second call goes straight to the car and past the log, so the crash keeps its
            // single record as UnfinishedDrawArea.
            train->CrashTrainFunc(TrainClass::eGameoverType::Derailment);
            eng::Log::Warning("脱線しました。");
            Derail(*train);
            return;
        }
        points = area->GetAnchors(p);
        // Locked while the car is on it; the hand-over to the tile after it releases the lock.
        area->SetLock(true);
    } else {
        // An ordinary tile is also given the side the car left by, whereas a draw area finds its
        // points from the position alone.
        points = next->GetAnchors(p, exitSide);
    }
    // The tile exists but offers no way in from this side, which is logged as NoRail just like a
    // blank tile.
    if (!points || points->empty()) {
        CrashAndReport(*train, TrainClass::eGameoverType::Derailment, CrashRecord::eCrashKind::NoRail);
        eng::Log::Warning("脱線しました。");
        Derail(*train);
        return;
    }
    // Tile and rails have to change together: the next hand-over looks up the current tile through
    // _vMapPoses and expects the cart to be on it.
    train->_vMapPoses = next->PanelPos;
    PutOnTrack(*train, *points, false);
}

// Compares the car's flag before and after the crash call, so a record is added just when this
// call turned a running car into a crashed one. A car that had already crashed adds no second
// record.
void MainGameManager::CrashAndReport(TrainClass& car, TrainClass::eGameoverType type,
                                     CrashRecord::eCrashKind kind) {
    const bool wasRunning = !car._GameOverFlag;
    car.CrashTrainFunc(type);
    if (wasRunning && car._GameOverFlag && _TrainManager)
        _TrainManager->_CrashLog.Add(CrashLog::At(kind, car));
}

void MainGameManager::SwitchGameSpd(eSpdType type) {
    switch (type) {
        case eSpdType::None:
            eng::Time::SetTimeScale(1.0f);
            break;
        case eSpdType::Spd_0:
            eng::Time::SetTimeScale(ConstDefine::SPD_0);
            break;
        case eSpdType::Spd_1:
            eng::Time::SetTimeScale(ConstDefine::SPD_1);
            break;
        case eSpdType::Spd_2:
            eng::Time::SetTimeScale(ConstDefine::SPD_2);
            break;
        case eSpdType::Spd_3:
            eng::Time::SetTimeScale(ConstDefine::SPD_3);
            break;
        case eSpdType::Max_SpdType:
            eng::Time::SetTimeScale(1.0f);
            break;
    }
}

// Picks the speed by priority. The first person view fixes Spd_2, and a held button leaves the
// speed as it is. Otherwise a finger down gives Spd_3, and a finger on a draw area brings it back
// to Spd_2, so drawing happens at scale 1. Lifting the finger elsewhere returns to the resting
// speed, which is Spd_3 with fast forward on.
void MainGameManager::SwitchSpeedUI() {
    if (_CameraControl && _CameraControl->_CurrentViewStatus == View::FirstPersion) {
        _CurrentSpdType = eSpdType::Spd_2;
        return;
    }
    if (_ButtonPushFlg) {
        eng::Log::Info("返す");
        return;
    }
    const InputManager* input = InputManager::Instance();
    if (!input) return;
    if (input->IsTouch()) _CurrentSpdType = eSpdType::Spd_3;
    // Tested after the touch, because it has to override the Spd_3 set just above.
    const bool onDrawArea = m_cDrawAreaManager && m_cDrawAreaManager->IsTouchDrawArea();
    if (onDrawArea) {
        _CurrentSpdType = eSpdType::Spd_2;
    } else if (input->IsTouchUp()) {
        _CurrentSpdType = RestingSpd();
    }
}

// Records the flag and the type; the next MainGameUpdate turns them into the time scale.
void MainGameManager::ToggleFastForward() {
    if (m_ePhase != PHASE::RunDraw || stageEnded_) return;
    _FastForwardFlg = !_FastForwardFlg;
    _CurrentSpdType = RestingSpd();
}

// Spd_3 is the one type that can be out of date after a pause. With fast forward on, RestingSpd
// gives Spd_3 again and nothing changes. The scale is set at once here, without waiting for the
// next MainGameUpdate.
void MainGameManager::ResumeSpeedAfterPause() {
    if (m_ePhase != PHASE::RunDraw || _CurrentSpdType != eSpdType::Spd_3) return;
    const InputManager* input = InputManager::Instance();
    if (input && input->IsTouch()) return;
    _CurrentSpdType = RestingSpd();
    SwitchGameSpd(_CurrentSpdType);
}

void MainGameManager::Reset() { StartOver(false); }

void MainGameManager::Retry() { StartOver(true); }

// Builds the next attempt without reloading the scene. The phase is Setup while the old trains,
// lines and board state are cleared and new trains are built and placed, and it returns to Draw
// after that. The board is reset before TrainManagerInit, which reads from it.
void MainGameManager::StartOver(bool keepLines) {
    // A hint still drawing would go on into the areas.
    if (_StageHintManager) _StageHintManager->EndHint();
    m_ePhase = PHASE::Setup;
    stageEnded_ = false;
    if (_TrainManager) _TrainManager->Reset();
    if (m_cDrawAreaManager) {
        if (keepLines) {
            m_cDrawAreaManager->KeepLinesReset();
        } else {
            m_cDrawAreaManager->Reset();
        }
    }
    // Has to come after KeepLinesReset, as it asks about the lines that are left. If an area is
    // still open, the trains need no holding back and start when it is connected.
    _AwaitRedrawFlg = keepLines && m_cDrawAreaManager && m_cDrawAreaManager->AreAllConnected();
    if (_GameUIControl) _GameUIControl->Reset();
    if (m_cStageManager) m_cStageManager->Reset();
    TrainManagerInit();
    if (m_cStageManager) m_cStageManager->ResetInit();
    if (_TrainManager) _TrainManager->ResetTrainInit();
    TrainInitPosSetting();
    m_ePhase = PHASE::Draw;
    // Drawing runs at scale 1 even with fast forward on; the flag itself stays and takes effect
    // when the trains leave. The scale is set directly because MainGameUpdate does not apply it in
    // the Draw phase.
    _CurrentSpdType = eSpdType::Spd_2;
    SwitchGameSpd(eSpdType::Spd_2);
    if (CameraControl* camera = _CameraControl.Get()) {
        camera->SetRunView(false);
        // A glide only from a camera at rest; one still moving is snapped into place.
        if (keepLines && camera->_CurrentMoveStatus == CameraControl::eMoveStatus::Stop) {
            camera->CameraViewChange(View::Top, Move::AnimMove, RetryCameraSeconds, true);
        } else {
            camera->Reset();
        }
    }
    CameraNodeSetting();
    // Ends what the last attempt left running. A RunCameraRoutine still waiting would otherwise
    // glide to the run's view in the middle of the drawing. A routine started on this component
    // earlier in this method would be lost as well.
    StopAllRoutines();
    if (m_cStageManager) {
        m_cStageManager->ShowHideGoalUISetting(true);
        m_cStageManager->GoalAnimPlay(StageManager::eGoalAnimType::In_Object);
    }
    if (m_cDrawAreaManager) m_cDrawAreaManager->AnchorSetting();
}

void MainGameManager::ChangeTrainModel() {
    if (!_TrainManager || !_SkinSelectManager) return;
    const auto lead = _SkinSelectManager->SetTrainObject();
    const auto cargo = _SkinSelectManager->SetRearObject();
    // Swapped as a pair: if one model is missing, both stay as they are.
    if (lead && cargo) _TrainManager->ChangeModel(*lead, *cargo);
}

// The type becomes the time scale in the next MainGameUpdate. The camera jumps to the quarter view
// here, while GameOverFunc glides to it in 0.5 seconds.
void MainGameManager::ClearFunc() {
    _CurrentSpdType = eSpdType::Spd_2;
    if (_CameraControl) _CameraControl->CameraViewChange(View::Quater, Move::None, 0.0f, true);
}

void MainGameManager::GameOverFunc() {
    _CurrentSpdType = eSpdType::Spd_2;
    if (_CameraControl) _CameraControl->CameraViewChange(View::Quater, Move::AnimMove, 0.5f, true);
}

int MainGameManager::GetItemData(GameItemData::eItemType type) const {
    return _TrainManager ? _TrainManager->GetItemData(type) : 0;
}

void MainGameManager::HideGameUI() {
    if (_GameUIControl) _GameUIControl->HideGameUI();
}

void MainGameManager::ShowTutorial(int type) {
    // Every area connected while drawing: a retry kept a drawing that lost.
    if (_GameUIControl && m_cDrawAreaManager)
        _GameUIControl->SetHintForKeptLines(m_cDrawAreaManager->AreAllConnected());
    if (_GameUIControl) _GameUIControl->ShowGuideTutorial(static_cast<GameUIControl::eTutorialType>(type));
}

void MainGameManager::HideTutorial(int type) {
    if (_GameUIControl) _GameUIControl->HideTutorial(static_cast<GameUIControl::eTutorialType>(type));
}

// A stored stage of 3 gives tutorial 3, and a stored 5 gives 0. The shared and daily stages are
// tested first because the stored number does not describe them.
int MainGameManager::CurrentStagePlayTutorial() {
    // A shared stage stands in place of stage 1, whose own tutorial would point elsewhere.
    if (SharedStage::Playing()) return 0;
    // The first stages teach; the daily is no first stage, whatever the stored one is.
    if (DailyProgress::Playing()) return 0;
    const int stage = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_NUM);
    return stage >= 1 && stage <= 4 ? stage : 0;
}

void MainGameManager::Update() { NoGameOperationShowTutorial(); }

// The old type lasts until the end of its frame. It tells NoResponseTouchOperationCallBack that
// the idle finger was hidden in this very frame.
void MainGameManager::LateUpdate() { _OldShowCurrntTutorialType = eShowTutorialType::None; }

// Counts idle time in the Draw phase and shows the finger after ShowTutorialTime. A gesture holds
// the count without clearing it, so 2 seconds and a later 1.1 seconds of idling add up to more
// than 3 and bring the finger up.
void MainGameManager::NoGameOperationShowTutorial() {
    // The stage's idea card is the hint while it is up.
    if (_GameUIControl && _GameUIControl->IsIdeaCardShown()) {
        _TutorialTimer = 0.0f;
        return;
    }
    if (_ShowCurrntTutorialType == eShowTutorialType::NoResponseTouch) {
        _TutorialTimer = 0.0f;
        return;
    }
    const GameFlowManager* flow = GameFlowManager::Instance();
    if (!flow || flow->CurrentGameScene() != GameFlowManager::eGameScene::MAIN_GAME ||
        m_ePhase != PHASE::Draw)
        return;
    const InputManager* input = InputManager::Instance();
    if (!AnyGesture(input)) {
        _TutorialTimer += eng::Time::DeltaTime();
        if (_TutorialTimer > ShowTutorialTime) {
            _ShowCurrntTutorialType = eShowTutorialType::NoOperation;
            ShowTutorial(CurrentStagePlayTutorial());
            _TutorialTimer = 0.0f;
        }
    }
    if (_ShowCurrntTutorialType == eShowTutorialType::NoOperation && AnyGesture(input)) {
        HideTutorial(CurrentStagePlayTutorial());
        _TutorialTimer = 0.0f;
        _ShowCurrntTutorialType = eShowTutorialType::None;
        // Without this mark, the touch that just hid the idle finger could bring up the other one
        // in the same frame.
        _OldShowCurrntTutorialType = eShowTutorialType::NoOperation;
    }
}

// Shows the finger after a touch that did nothing, unless a button is held, the idea card is up,
// or the idle finger is showing or was hidden earlier in this frame.
void MainGameManager::NoResponseTouchOperationCallBack() {
    if (_ButtonPushFlg || (_GameUIControl && _GameUIControl->IsIdeaCardShown())) return;
    const bool free = _ShowCurrntTutorialType == eShowTutorialType::None ||
                      _ShowCurrntTutorialType == eShowTutorialType::NoResponseTouch;
    if (!free || _OldShowCurrntTutorialType != eShowTutorialType::None) return;
    _ShowCurrntTutorialType = eShowTutorialType::NoResponseTouch;
    ShowTutorial(CurrentStagePlayTutorial());
}

void MainGameManager::HideTutorialCallBack() { HideTutorial(CurrentStagePlayTutorial()); }

// Waits for a camera still on its way, then starts the glide to the run's view. _CameraControl is
// read afresh after each wait, because the local pointer was taken frames earlier.
eng::Routine MainGameManager::RunCameraRoutine() {
    CameraControl* camera = _CameraControl.Get();
    if (!camera) co_return;
    camera->SetRunView(true);
    // The glide to the drawing view may not have ended yet (a line drawn at once).
    while (_CameraControl && _CameraControl->_CurrentMoveStatus != CameraControl::eMoveStatus::Stop &&
           _CameraControl->_CurrentMoveStatus != CameraControl::eMoveStatus::None)
        co_await eng::NextFrame{};
    if (_CameraControl) _CameraControl->GlideTo(View::Quater, RunCameraSeconds);
    // Uses the same duration as the glide, so the UI hears of its end at about the moment the
    // camera arrives.
    StartRoutine(StartTrainCameraMoveEnd(RunCameraSeconds));
}

eng::Routine MainGameManager::StartTrainCameraMoveEnd(float waitTime) {
    co_await eng::WaitSeconds{waitTime};
    if (_GameUIControl) _GameUIControl->StartTrainCameraMoveEnd();
}
