#pragma once

#include <cstdint>

namespace eng {

// The clock of the current engine, as game code reads it.
class Time {
public:
    static float DeltaTime();          // this frame's game time (scaled)
    static float UnscaledDeltaTime();  // this frame's real time
    static float TimeScale();  // the last value set (this frame runs on the one before)
    // Applies from the next frame on.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();     // 0.02 s
    static double TimeSinceStart();    // game time since the engine started
    static double UnscaledTime();
    static int64_t FrameCount();       // frames begun so far; the first frame is 1
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace eng
