#pragma once

#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "src/presentation/CameraSettingClass.h"

// Fits the listed cameras of a scene to a configured aspect, centred, taking the
// display's safe area into account, and hands the first one to the debug canvas.
class CameraAspectManager : public eng::Component {
public:
    // Target width and height ratio (asset data).
    eng::Vector2 _FixedAspect{0.0f, 0.0f};
    std::vector<CameraSettingClass> _CameraSettingList;

    // Where the first listed camera goes: the persistent debug canvas sets this slot
    // (ExistInAllScenes::CanvasCameraSetting). Empty: nobody takes it.
    static void SetCanvasCameraReceiver(std::function<void(eng::Camera*)> receiver);

    void Start() override;
    // The same as the first frame's work.
    void InitSetting();
    void ViewRectSetting();
    void ViewSettingChangedCamera(eng::Camera* camera);

    // The viewport ViewSettingChangedCamera gives a camera on the current screen.
    eng::Vector4 ViewRectFor() const;
};
