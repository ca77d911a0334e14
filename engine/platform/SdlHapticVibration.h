#pragma once

#include <cstdint>

#include "engine/platform/VibrationBackend.h"

struct _SDL_Haptic;

namespace eng {

// Rumble through the first SDL haptic device that supports it. Without one it logs
// once at creation and ignores every request.
class SdlHapticVibration final : public VibrationBackend {
public:
    SdlHapticVibration();
    ~SdlHapticVibration() override;
    SdlHapticVibration(const SdlHapticVibration&) = delete;
    SdlHapticVibration& operator=(const SdlHapticVibration&) = delete;

    void Vibrate(int64_t milliseconds) override;
    bool HasVibrator() const override { return haptic_ != nullptr; }

private:
    _SDL_Haptic* haptic_ = nullptr;
    bool subsystemUp_ = false;
};

}  // namespace eng
