#include "engine/platform/BrowserVibration.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>

EM_JS(int, railsketch_can_vibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });

// Browsers refuse a vibration before the page has had a touch; that is not an error.
EM_JS(void, railsketch_vibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});

namespace eng {

void BrowserVibration::Vibrate(int64_t milliseconds) {
    if (!HasVibrator() || milliseconds <= 0) return;
    railsketch_vibrate(static_cast<int>(std::min<int64_t>(milliseconds, 10000)));
}

bool BrowserVibration::HasVibrator() const { return railsketch_can_vibrate() == 1; }

}  // namespace eng

#endif
