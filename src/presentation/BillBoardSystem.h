#pragma once

#include "engine/core/Core.h"

namespace eng {
class Camera;
}

// Keeps its object turned towards the camera.
class BillBoardSystem : public eng::Component {
public:
    eng::Ref<eng::Camera> _MainCamera;

    void Start() override;
    void LateUpdate() override;
    void SetMainCameraInstance(eng::Camera* camera);
};
