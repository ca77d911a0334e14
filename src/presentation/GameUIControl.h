#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

// The main game's overlay as the main loop sees it: buttons brought in at game start,
// hidden at a clear, put back for a restart, and tutorial requests passed on. Each piece
// is optional; a scene without the overlay still plays.
class GameUIControl : public eng::Component {
public:
    enum class eTutorialType { None = -1, Standard = 0, Stage01 = 1, Stage02 = 2, Stage03 = 3, Stage04 = 4 };

    // State machines of the reset button and the view button (states "ScaleZeroWait",
    // "ShowScaleUp", "HideScaleDown"; trigger "tri_Show").
    eng::Ref<eng::Animator> _ResetButtonAnim;
    eng::Ref<eng::Animator> _RunCameraViewObj;

    void InitSetting();
    void GameStart();
    void SwitchSpdUI(int spdType);
    void HideGameUI();
    void Reset();
    void StartTrainCameraMoveEnd();
    void ShowGuideTutorial(eTutorialType type);
    void HideTutorial(eTutorialType type);
};
