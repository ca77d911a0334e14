#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "src/shell/ExistInAllSceneCanvas.h"

class DebugSystemControl;

// The persistent root object: created before the first scene, alive until the end. It
// carries the always-present canvas and the debug tools. Persistent singleton.
class ExistInAllScenes : public eng::Component {
public:
    static eng::Ref<ExistInAllScenes> _Instance;
    // The live root; when there is none an error is logged and null returned.
    static ExistInAllScenes* Instance();
    static ExistInAllScenes* GetInstance() { return Instance(); }

    eng::Ref<ExistInAllSceneCanvas> _ExistInAllSceneCanvas;
    // The debug tools' control (none unless they are enabled); empty hooks do nothing
    // (false).
    eng::Ref<DebugSystemControl> _DebugSystemControl;
    std::function<void()> _DebugButtonTransparent;
    std::function<bool()> _IsDebugSystemDuringStartUp;

    void Awake() override;
    void OnDestroy() override;

    void CanvasCameraSetting(eng::Camera* setCamera);
    void DebugButtonTransparent();
    bool IsDebugSystemDuringStartUp() const;
};

// The start-up hook that brings the persistent root to life.
class ExistInAllScenes_Create {
public:
    static constexpr std::string_view PrefabPath = "Prefabs/System/ExistInAllScenesPrefab";
    static void CreateManager();
};
