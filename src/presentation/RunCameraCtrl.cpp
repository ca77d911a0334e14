#include "src/presentation/RunCameraCtrl.h"

using View = CameraControl::eViewType;
using Move = CameraControl::eMoveType;

void RunCameraCtrl::OnPushCameraViewChange() {
    CameraControl* camera = _InsCameraCtrl.Get();
    if (!camera) {
        eng::Log::Warning("InsCameraCtrlがnull");
        return;
    }
    if (_ViewCtrlArray.empty()) {
        eng::Log::Warning("_ViewCtrlArrayの配列数が0以下");
        return;
    }
    size_t index = 0;
    while (index < _ViewCtrlArray.size() && _ViewCtrlArray[index] != camera->_CurrentViewStatus) ++index;
    if (index == _ViewCtrlArray.size()) return;

    if (index + 1 == _ViewCtrlArray.size()) {
        camera->CameraViewChange(_ViewCtrlArray.front(), Move::None, 0.0f, false);
        return;
    }
    const View next = _ViewCtrlArray[index + 1];
    if (next == View::CloseUp) {
        camera->CameraViewChange(next, Move::AnimMove, 0.5f, false);
    } else {
        // Assets are reference-counted and freed when the last holder lets go; there is no
        // collector to run after a snap.
        camera->CameraViewChange(next, Move::None, 0.0f, false);
    }
}
