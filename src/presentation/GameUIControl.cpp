/*
 * Passes each phase of a stage on to the overlay pieces that are present, and keeps no state of
 * its own. InitSetting puts the pieces in their hidden starting state and GameStart brings them
 * in; RunStart and StartTrainCameraMoveEnd add what belongs to a run. HideGameUI clears the
 * buttons away and Reset brings them back for another try. Tutorial calls first ask TutorialCtrl
 * whether one is on show.
 */
#include "src/presentation/GameUIControl.h"

#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/presentation/FastForwardNote.h"
#include "src/presentation/ResetButtonAnimCtrl.h"
#include "src/presentation/RunCameraChange.h"
#include "src/presentation/StageIdeaCard.h"
#include "src/presentation/StagePackBanner.h"
#include "src/presentation/TutorialCtrl.h"
#include "src/shell/DispNumberImage.h"

namespace {

using ButtonAnim = ResetButtonAnimCtrl::eAnimType;
using ViewAnim = RunCameraChange::eAnimType;

}  // namespace

void GameUIControl::InitSetting() {
    if (_DispNumImage) _DispNumImage->gameObject()->SetActive(false);
    if (_ResetButtonAnim) _ResetButtonAnim->PlayAnim(ButtonAnim::ScaleZeroWait);
    if (_RunCameraViewObj) _RunCameraViewObj->PlayAnim(ViewAnim::ScaleZeroWait);
    if (_SpdUIControl) _SpdUIControl->InitSetting();
}

void GameUIControl::GameStart() {
    if (_ResetButtonAnim) _ResetButtonAnim->SetAnimTrigger(ResetButtonAnimCtrl::eAnimTrrigerType::tri_Show);
    if (_SpdUIControl) _SpdUIControl->GameStart();
    // InitSetting switched this object off, so it is switched on again before it is given the
    // stage number from the preferences.
    if (_DispNumImage) {
        _DispNumImage->gameObject()->SetActive(true);
        _DispNumImage->DispCountDown(eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_SHOWNAME));
    }
    if (_IdeaCard) _IdeaCard->StageStarted();
    if (_PackBanner) _PackBanner->StageStarted();
}

void GameUIControl::SwitchSpdUI(SpdUIControl::eSpdType type) {
    if (_SpdUIControl) _SpdUIControl->UpdateSpdUI(type);
}

// The stage number, the idea card and a tutorial on show are not touched here.
void GameUIControl::HideGameUI() {
    if (_ResetButtonAnim) _ResetButtonAnim->PlayAnim(ButtonAnim::HideScaleDown);
    if (_RunCameraViewObj) _RunCameraViewObj->PlayAnim(ViewAnim::HideScaleDown);
    if (_SpdUIControl) _SpdUIControl->PlayAnim(SpdUIControl::eSpdAnimType::HideScaleDown);
    if (_PackBanner) _PackBanner->Hide();
    if (_FastForwardNote) _FastForwardNote->Hide();
}

void GameUIControl::Reset() {
    if (_ResetButtonAnim) _ResetButtonAnim->PlayAnim(ButtonAnim::ShowScaleUp);
    // Unlike the reset button, the view button goes back to its zero-scale wait;
    // StartTrainCameraMoveEnd scales it up in the next run.
    if (_RunCameraViewObj) _RunCameraViewObj->PlayAnim(ViewAnim::ScaleZeroWait);
    if (_SpdUIControl) _SpdUIControl->Reset();
    if (_PackBanner) _PackBanner->StageStarted();
    if (_FastForwardNote) _FastForwardNote->Hide();
}

void GameUIControl::RunStart() {
    if (_FastForwardNote) _FastForwardNote->ShowOnce();
}

void GameUIControl::StartTrainCameraMoveEnd() {
    if (_RunCameraViewObj) _RunCameraViewObj->PlayAnim(ViewAnim::ShowScaleUp);
}

void GameUIControl::SetHintForKeptLines(bool kept) {
    TutorialCtrl* tutorial = _TutorialCtr.Get();
    // Ignored while a tutorial is up, so the setting cannot change under a hint on show.
    if (tutorial && !tutorial->_ShowTutorialFlg()) tutorial->SetLinesKept(kept);
}

// Does nothing while a tutorial is on show, so one has to be hidden before another starts. The
// controller is initialised here on first need.
void GameUIControl::ShowGuideTutorial(eTutorialType type) {
    TutorialCtrl* tutorial = _TutorialCtr.Get();
    if (!tutorial || tutorial->_ShowTutorialFlg()) return;
    if (!tutorial->_InitEndFlg()) tutorial->InitSetting();
    switch (type) {
        case eTutorialType::Standard:
            tutorial->AccGeneralStartTutorial();
            break;
        case eTutorialType::Stage01:
        case eTutorialType::Stage02:
        case eTutorialType::Stage03:
        case eTutorialType::Stage04:
            // The cast carries the number over unchanged, so Stage01 to Stage04 (1 to 4) must keep
            // the same values as their counterparts in TutorialCtrl::StageList.
            tutorial->DedicatedStartTutorial(static_cast<TutorialCtrl::StageList>(type));
            break;
        default:
            break;
    }
}

// The counterpart of ShowGuideTutorial: it acts only while a tutorial is on show. The type picks
// the general or the dedicated ending, and the four stages share one, so the stage number itself
// makes no difference.
void GameUIControl::HideTutorial(eTutorialType type) {
    TutorialCtrl* tutorial = _TutorialCtr.Get();
    if (!tutorial || !tutorial->_ShowTutorialFlg()) return;
    if (!tutorial->_InitEndFlg()) tutorial->InitSetting();
    switch (type) {
        case eTutorialType::Stage01:
        case eTutorialType::Stage02:
        case eTutorialType::Stage03:
        case eTutorialType::Stage04:
            tutorial->DedicatedEndTutorial();
            break;
        case eTutorialType::Standard:
            tutorial->GeneralEndTutorial();
            break;
        default:
            break;
    }
}

bool GameUIControl::IsShowHideTutorial() const { return _TutorialCtr && _TutorialCtr->_ShowTutorialFlg(); }

bool GameUIControl::IsIdeaCardShown() const { return _IdeaCard && _IdeaCard->IsShown(); }
