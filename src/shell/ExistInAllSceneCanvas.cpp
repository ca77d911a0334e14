/*
 * Hands a camera to the debug canvas, or does nothing without one.
 */
#include "src/shell/ExistInAllSceneCanvas.h"

void ExistInAllSceneCanvas::SetCanvasCamera(eng::Camera* setCamera) {
    if (!DebugCanvas) return;
    DebugCanvas->SetWorldCamera(setCamera);
    DebugCanvas->SetPlaneDistance(1.0f);
}
