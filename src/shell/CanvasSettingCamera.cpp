/*
 * Searches the enabled cameras for one whose culling mask includes the canvas's layer and assigns
 * it to the canvas. The search runs at Start and from a listener that Awake registers and
 * OnDestroy removes, since the listener captures this object.
 */
#include "src/shell/CanvasSettingCamera.h"

#include "engine/render/Camera.h"

void CanvasSettingCamera::Awake() {
    sceneListenerId_ = eng::Engine::Current().AddActiveSceneChangedListener(
        [this](eng::Scene, eng::Scene) { SettingCanvasCamera(); });
}

void CanvasSettingCamera::Start() { SettingCanvasCamera(); }

void CanvasSettingCamera::OnDestroy() {
    if (sceneListenerId_ != 0) {
        if (eng::Engine* engine = eng::Engine::TryCurrent())
            engine->RemoveActiveSceneChangedListener(sceneListenerId_);
        sceneListenerId_ = 0;
    }
}

void CanvasSettingCamera::SettingCanvasCamera() {
    eng::Canvas* canvas = _Canvas.Get();
    if (!canvas) return;
    const int layer = canvas->gameObject()->layer();
    // The first match wins; with no match the canvas keeps the camera it had.
    for (eng::Camera* camera : eng::Camera::allCameras()) {
        if (camera->cullingMask == eng::LayerMask::kEverything ||
            eng::LayerMask::Contains(camera->cullingMask, layer)) {
            canvas->SetWorldCamera(camera);
            eng::Log::Info("カメラ" + camera->gameObject()->name() + "を設定");
            return;
        }
    }
}
