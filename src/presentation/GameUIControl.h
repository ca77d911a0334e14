#pragma once

#include "engine/core/Core.h"
#include "src/presentation/SpdUIControl.h"

class DispNumberImage;
class FastForwardNote;
class ResetButtonAnimCtrl;
class RunCameraChange;
class StageIdeaCard;
class StagePackBanner;
class TutorialCtrl;

// The main game's overlay as the main loop sees it: buttons brought in at game start,
// the speed indicator swapped, everything hidden at a clear and put back for a restart,
// and tutorial requests passed on. Each piece is optional.
class GameUIControl : public eng::Component {
public:
    enum class eTutorialType { None = -1, Standard = 0, Stage01 = 1, Stage02 = 2, Stage03 = 3, Stage04 = 4 };

    eng::Ref<ResetButtonAnimCtrl> _ResetButtonAnim;
    eng::Ref<SpdUIControl> _SpdUIControl;
    eng::Ref<TutorialCtrl> _TutorialCtr;
    eng::Ref<DispNumberImage> _DispNumImage;
    eng::Ref<RunCameraChange> _RunCameraViewObj;
    eng::Ref<StageIdeaCard> _IdeaCard;
    eng::Ref<StagePackBanner> _PackBanner;
    eng::Ref<FastForwardNote> _FastForwardNote;

    void InitSetting();
    void GameStart();
    void SwitchSpdUI(SpdUIControl::eSpdType type);
    void HideGameUI();
    void Reset();
    void StartTrainCameraMoveEnd();
    // The trains have set off.
    void RunStart();
    void ShowGuideTutorial(eTutorialType type);
    // Whether the general hint, when it next comes up, speaks of a kept drawing to change.
    void SetHintForKeptLines(bool kept);
    void HideTutorial(eTutorialType type);
    bool IsShowHideTutorial() const;
    // The stage's idea card is up (or coming up): it is the drawing hint meanwhile.
    bool IsIdeaCardShown() const;
    void StartCameraMoveEnd() {}
};
