#pragma once

#include <cstdint>

namespace eng {

// A device that can vibrate. Main thread only.
class VibrationBackend {
public:
    virtual ~VibrationBackend() = default;
    // Asks for one vibration of this length; returns at once.
    virtual void Vibrate(int64_t milliseconds) = 0;
    // False when requests are accepted but nothing can move.
    virtual bool HasVibrator() const = 0;
};

}  // namespace eng
