/*
 * Renders the capture camera into a temporary target and copies the pixels into a texture.
 * GetCaptureTexture stores that texture, and SetCaptureSprite later turns it into a sprite and
 * lets go of it. The two therefore work as a pair: each sprite needs a fresh capture before it.
 */
#include "src/shell/ScreenCapture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

eng::Ref<ScreenCapture> ScreenCapture::_Instance;

void ScreenCapture::Awake() { eng::ClaimPersistentInstance(this, _Instance); }

std::shared_ptr<eng::Texture> ScreenCapture::CameraCapture(const eng::Vector3& position,
                                                           const eng::Vector3& rotation) {
    eng::Camera* camera = CaptureCamera.Get();
    if (!camera) {
        eng::Log::Error("ScreenCapture: no capture camera is set");
        return nullptr;
    }
    const int screenW = eng::Screen::Width();
    const int screenH = eng::Screen::Height();
    // Checked before the camera is touched, so a failed capture leaves its pose and target as they
    // were.
    if (screenW <= 0 || screenH <= 0) {
        eng::Log::Error("ScreenCapture: the screen has no size (" + std::to_string(screenW) + " x " +
                        std::to_string(screenH) + ")");
        return nullptr;
    }

    camera->transform()->SetLocalPosition(position);
    camera->transform()->SetEulerAngles(rotation);

    const eng::RenderSystem* renderSystem = eng::Engine::Current().FindSystem<eng::RenderSystem>();
    // Only a warning: the capture goes on, so callers still receive a texture of the expected
    // size.
    if (!renderSystem || !renderSystem->hasBackend()) {
        eng::Log::Warning("ScreenCapture: no GPU backend, the capture is a black picture of screen size");
    }

    std::shared_ptr<eng::RenderTexture> target = eng::RenderTexture::GetTemporary(screenW, screenH, 24);
    // The camera's own target is put back right after the render; otherwise the camera would go on
    // drawing into a temporary texture that has been released.
    const std::shared_ptr<eng::RenderTexture> ownTarget = camera->targetTexture;
    camera->targetTexture = target;
    camera->Render();
    camera->targetTexture = ownTarget;

    // These clamps come out as the whole screen: on 1080 x 1920 the picture is 1080 x 1920 at
    // offset 0, 0.
    const int pictureW = std::clamp(screenW, 0, screenW);
    const int pictureH = std::clamp(screenH, 0, screenH);
    const int offsetX = std::clamp(0, 0, screenW);
    const int offsetY = std::clamp(0, 0, screenH);
    eng::Log::Info("pictureSize_W:" + std::to_string(pictureW));
    eng::Log::Info("pictureSize_H:" + std::to_string(pictureH));
    eng::Log::Info("pictureOffsetPosX:" + std::to_string(offsetX));
    eng::Log::Info("pictureOffsetPosY:" + std::to_string(offsetY));

    // The pixels must be read before the target is released, as a temporary texture may be reused
    // after that.
    std::shared_ptr<eng::Texture> picture = target->ReadPixels(offsetX, offsetY, pictureW, pictureH);
    eng::RenderTexture::ReleaseTemporary(target);
    // An RGB picture: whatever alpha the target held, the capture is opaque.
    std::vector<uint8_t>& pixels = picture->pixels();
    // Pixels take four bytes with alpha last, so the loop visits bytes 3, 7, 11 and so on.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    picture->MarkChanged();
    picture->SetName("ScreenCapture");
    return picture;
}

std::shared_ptr<eng::Texture> ScreenCapture::GetCaptureTexture(const eng::Vector3& position,
                                                               const eng::Vector3& rotation) {
    // A failed capture stores null, which also drops the one kept before.
    CaptureTexture = CameraCapture(position, rotation);
    return CaptureTexture;
}

std::shared_ptr<eng::Sprite> ScreenCapture::SetCaptureSprite() {
    if (!CaptureTexture) {
        eng::Log::Error("キャプチャ画像がありません");
        return nullptr;
    }
    std::shared_ptr<eng::Sprite> sprite = eng::Sprite::Create(CaptureTexture, eng::Vector2(0.0f, 0.0f));
    // Gives up only this object's reference; a caller still holding the texture from
    // GetCaptureTexture keeps it. A second call without a new capture ends in the error above.
    CaptureTexture.reset();
    return sprite;
}
