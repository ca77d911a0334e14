#pragma once

#ifdef __EMSCRIPTEN__

#include <cstdint>

#include "engine/platform/VibrationBackend.h"

namespace eng {

// The page's navigator.vibrate, where the browser has it (phones with Chromium-based
// browsers); elsewhere requests are ignored.
class BrowserVibration final : public VibrationBackend {
public:
    void Vibrate(int64_t milliseconds) override;
    bool HasVibrator() const override;
};

}  // namespace eng

#endif
