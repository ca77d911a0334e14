/*
 * Picks a rumble device in the constructor, plays requests on it and gives it back in the
 * destructor. A null haptic_ turns Vibrate into a no-op.
 */
#include "engine/platform/SdlHapticVibration.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace eng {

SdlHapticVibration::SdlHapticVibration() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info(std::string("Vibration: SDL haptics unavailable (") + SDL_GetError() +
                  "); requests are ignored");
        return;
    }
    subsystemUp_ = true;
    const int count = SDL_NumHaptics();
    // Stops at the first device that can rumble; an unsuitable one is closed before the next is
    // tried.
    for (int i = 0; i < count && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
        } else {
            SDL_HapticClose(h);
        }
    }
    if (!haptic_) Log::Info("Vibration: no haptic device with rumble; requests are ignored");
}

SdlHapticVibration::~SdlHapticVibration() {
    // The device is closed before its subsystem; subsystemUp_ pairs the quit with a successful
    // init.
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHapticVibration::Vibrate(int64_t milliseconds) {
    if (!haptic_ || milliseconds <= 0) return;
    // Capped at ten seconds, so 15000 plays as 10000 and the value fits in Uint32.
    const auto length = static_cast<Uint32>(std::min<int64_t>(milliseconds, 10000));
    if (SDL_HapticRumblePlay(haptic_, 0.75f, length) != 0) {
        Log::Warning(std::string("Vibration: rumble failed: ") + SDL_GetError());
    }
}

}  // namespace eng
