#include "src/presentation/GameUIControl.h"

namespace {

void PlayOn(const eng::Ref<eng::Animator>& anim, const char* state) {
    if (anim) anim->Play(state);
}

}  // namespace

void GameUIControl::InitSetting() {
    PlayOn(_ResetButtonAnim, "ScaleZeroWait");
    PlayOn(_RunCameraViewObj, "ScaleZeroWait");
}

void GameUIControl::GameStart() {
    if (_ResetButtonAnim) _ResetButtonAnim->SetTrigger("tri_Show");
}

// The speed indicator is not part of this overlay yet; the speed itself is the main
// loop's business.
void GameUIControl::SwitchSpdUI(int /*spdType*/) {}

void GameUIControl::HideGameUI() {
    PlayOn(_ResetButtonAnim, "HideScaleDown");
    PlayOn(_RunCameraViewObj, "HideScaleDown");
}

void GameUIControl::Reset() {
    PlayOn(_ResetButtonAnim, "ShowScaleUp");
    PlayOn(_RunCameraViewObj, "ScaleZeroWait");
}

void GameUIControl::StartTrainCameraMoveEnd() { PlayOn(_RunCameraViewObj, "ShowScaleUp"); }

// Without a finger tutorial in the overlay there is nothing to show or hide.
void GameUIControl::ShowGuideTutorial(eTutorialType /*type*/) {}
void GameUIControl::HideTutorial(eTutorialType /*type*/) {}
