#pragma once

#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

// Photographs the stage from a camera pose into a texture, which the scratch scene
// later shows as its background. Persistent singleton.
class ScreenCapture : public eng::Component {
public:
    static eng::Ref<ScreenCapture> _Instance;
    static ScreenCapture* Instance() { return _Instance.Get(); }

    // Set in the asset; usually disabled so it draws only when asked.
    eng::Ref<eng::Camera> CaptureCamera;
    // The last stored capture, or none.
    std::shared_ptr<eng::Texture> CaptureTexture;

    // Renders the capture camera from (local position, world Euler angles in degrees)
    // into a new opaque texture of screen size; none (logged) on failure. Without a GPU
    // the texture is the right size but black.
    std::shared_ptr<eng::Texture> CameraCapture(const eng::Vector3& position, const eng::Vector3& rotation);
    // The same, and keeps the texture as CaptureTexture.
    std::shared_ptr<eng::Texture> GetCaptureTexture(const eng::Vector3& position,
                                                    const eng::Vector3& rotation);
    // The stored capture as a sprite pivoted at its lower left corner; the texture is
    // then forgotten. None (logged) when there is no capture.
    std::shared_ptr<eng::Sprite> SetCaptureSprite();

    void Awake() override;
};
