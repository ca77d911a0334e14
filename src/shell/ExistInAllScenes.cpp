/*
 * Creates the persistent root from a prefab and links it to the camera code. The instance that
 * wins the claim in Awake installs a receiver, through which CameraAspectManager's first camera
 * reaches the debug canvas.
 */
#include "src/shell/ExistInAllScenes.h"

#include <string>

#include "src/shell/CameraAspectManager.h"

eng::Ref<ExistInAllScenes> ExistInAllScenes::_Instance;

ExistInAllScenes* ExistInAllScenes::Instance() {
    ExistInAllScenes* instance = _Instance.Get();
    if (!instance) eng::Log::Error("InstanceがNullです。 _Instance:null");
    return instance;
}

void ExistInAllScenes::Awake() {
    if (!eng::ClaimPersistentInstance(this, _Instance)) return;
    // The receiver sits in static storage and can outlive this object, so it holds a Ref and tests
    // it on each call.
    eng::Ref<ExistInAllScenes> self(this);
    CameraAspectManager::SetCanvasCameraReceiver([self](eng::Camera* camera) {
        if (self) self->CanvasCameraSetting(camera);
    });
}

void ExistInAllScenes::OnDestroy() {
    // A copy that lost the claim must not clear the live root's slot or receiver.
    if (_Instance != this) return;
    _Instance.Reset();
    CameraAspectManager::SetCanvasCameraReceiver({});
}

void ExistInAllScenes::CanvasCameraSetting(eng::Camera* setCamera) {
    if (_ExistInAllSceneCanvas) _ExistInAllSceneCanvas->SetCanvasCamera(setCamera);
}

void ExistInAllScenes::DebugButtonTransparent() {
    if (_DebugButtonTransparent) _DebugButtonTransparent();
}

bool ExistInAllScenes::IsDebugSystemDuringStartUp() const {
    return _IsDebugSystemDuringStartUp ? _IsDebugSystemDuringStartUp() : false;
}

void ExistInAllScenes_Create::CreateManager() {
    const std::optional<eng::Prefab> prefab = eng::Resources::LoadPrefab(std::string(PrefabPath));
    if (!prefab) return;
    if (eng::Instantiate(*prefab)) eng::Log::Info("ExistInAllScenesPrefabを生成しました。");
}
