#pragma once

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

// The always-present canvas of the persistent root; its DebugCanvas carries the debug
// tools' overlay.
class ExistInAllSceneCanvas : public eng::Component {
public:
    eng::Ref<eng::Canvas> DebugCanvas;

    // Makes `setCamera` the debug canvas's camera, one unit in front of it.
    void SetCanvasCamera(eng::Camera* setCamera);
};
