#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"

// Gives a canvas the first enabled camera that draws the canvas's layer, on its first
// frame and again whenever the active scene changes.
class CanvasSettingCamera : public eng::Component {
public:
    eng::Ref<eng::Canvas> _Canvas;

    void SettingCanvasCamera();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int sceneListenerId_ = 0;
};
