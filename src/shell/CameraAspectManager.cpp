/*
 * Gives each listed camera a centred viewport of the configured aspect. Start runs InitSetting,
 * which sizes the cameras first and then passes the first list entry to one receiver shared by all
 * instances. ViewRectFor works out the rectangle from the current screen, and
 * ViewSettingChangedCamera stores and logs it. Cameras in free mode keep their own rectangle, yet
 * a free first entry still goes to the receiver.
 */
#include "src/shell/CameraAspectManager.h"

#include <cstdio>
#include <string>

#include "engine/platform/Screen.h"

namespace {

// The slot is a local static, so it is built on first use and can be set before any manager
// exists.
std::function<void(eng::Camera*)>& CanvasCameraReceiver() {
    static std::function<void(eng::Camera*)> receiver;
    return receiver;
}

std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string RectText(const eng::Vector4& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)",
                  static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.z),
                  static_cast<double>(r.w));
    return buffer;
}

}  // namespace

void CameraAspectManager::SetCanvasCameraReceiver(std::function<void(eng::Camera*)> receiver) {
    CanvasCameraReceiver() = std::move(receiver);
}

void CameraAspectManager::Start() { InitSetting(); }

void CameraAspectManager::InitSetting() {
    ViewRectSetting();
    if (!_CameraSettingList.empty()) {
        if (const auto& receiver = CanvasCameraReceiver()) receiver(_CameraSettingList.front().Camera());
    }
}

void CameraAspectManager::ViewRectSetting() {
    for (const CameraSettingClass& setting : _CameraSettingList) {
        if (!setting.FreeModeFlag()) ViewSettingChangedCamera(setting.Camera());
    }
}

eng::Vector4 CameraAspectManager::ViewRectFor() const {
    const eng::Vector4 safe = eng::Screen::SafeArea();
    float screenAspect = 0.0f;
    if (safe.x == 0.0f && safe.y == 0.0f) {
        screenAspect = static_cast<float>(eng::Screen::Width()) / static_cast<float>(eng::Screen::Height());
    } else {
        // An inset safe area (a notch): fit to the part of the screen that is safe.
        screenAspect = safe.w > 0.0f ? safe.z / safe.w : 0.0f;
    }
    // Without a usable ratio on either side the camera fills the screen, which also keeps the
    // divisions below away from zero.
    if (screenAspect <= 0.0f || _FixedAspect.x <= 0.0f || _FixedAspect.y <= 0.0f)
        return eng::Vector4(0, 0, 1, 1);

    const float targetAspect = _FixedAspect.x / _FixedAspect.y;
    // Wider than the target: a 9:16 target (0.5625) on a 1000x1000 screen gives w = 0.5625 and x =
    // 0.21875.
    if (screenAspect > targetAspect) {
        const float w = targetAspect / screenAspect;
        return eng::Vector4((1.0f - w) / 2.0f, 0.0f, w, 1.0f);
    }
    // Taller: the same target on 1080x2400 (0.45) gives h = 0.8 and y = 0.1.
    const float h = screenAspect / targetAspect;
    return eng::Vector4(0.0f, (1.0f - h) / 2.0f, 1.0f, h);
}

void CameraAspectManager::ViewSettingChangedCamera(eng::Camera* camera) {
    if (!camera) return;
    camera->rect = ViewRectFor();
    const eng::Vector4 safe = eng::Screen::SafeArea();
    eng::Log::Info("SafeArea x: " + Number(safe.x) + " y: " + Number(safe.y) +
                   " camera.rect: " + RectText(camera->rect));
}
