#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/VibrationBackend.h"

namespace eng {

// The vibrator of the device. Until a backend is set (or after SetBackend(nullptr))
// requests go to a silent one that says once in the log that they are ignored.
// Main thread only.
class Vibration {
public:
    static void SetBackend(std::shared_ptr<VibrationBackend> backend);
    // The backend in use; never null.
    static std::shared_ptr<VibrationBackend> Backend();
    static void Vibrate(int64_t milliseconds);
    static bool HasVibrator();
};

}  // namespace eng
