/*
 * Looks the CameraRatioSetting up anew on each call, so its ratings replace the neutral fallback
 * as soon as an instance exists.
 */
#include "src/drawing/ScreenAspect.h"

#include "src/shell/CameraRatioSetting.h"

eng::Vector2 ScreenAspect::AspectRating() {
    const CameraRatioSetting* setting = CameraRatioSetting::Instance();
    return setting ? setting->AspectRating() : eng::Vector2(1.0f, 1.0f);
}

eng::Vector2 ScreenAspect::InverseAspectRating() {
    const CameraRatioSetting* setting = CameraRatioSetting::Instance();
    return setting ? setting->InverseAspectRating() : eng::Vector2(1.0f, 1.0f);
}
