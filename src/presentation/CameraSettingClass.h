#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

// One camera entry of the screen adaptation: a free camera is left as the scene set it.
struct CameraSettingClass {
    bool _FreeModeFlag = false;
    eng::Ref<eng::Camera> _Camera;

    bool FreeModeFlag() const { return _FreeModeFlag; }
    eng::Camera* Camera() const { return _Camera.Get(); }
    void SetCamera(eng::Camera* camera) { _Camera = camera; }
};
