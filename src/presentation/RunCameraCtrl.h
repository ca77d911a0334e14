#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "src/presentation/CameraControl.h"

// The view button: each press moves the camera to the next view of the cycle.
class RunCameraCtrl : public eng::Component {
public:
    eng::Ref<CameraControl> _InsCameraCtrl;
    std::vector<CameraControl::eViewType> _ViewCtrlArray;

    void OnPushCameraViewChange();
};
