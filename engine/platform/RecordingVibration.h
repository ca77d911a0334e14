#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/VibrationBackend.h"

namespace eng {

// Remembers every requested length instead of vibrating (tests, headless runs).
class RecordingVibration final : public VibrationBackend {
public:
    void Vibrate(int64_t milliseconds) override { requests_.push_back(milliseconds); }
    bool HasVibrator() const override { return true; }

    const std::vector<int64_t>& Requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<int64_t> requests_;
};

}  // namespace eng
