/*
 * Gives game code static access to the current engine's clock, with no state of its own. Calls
 * need a current engine, and setters change that engine alone.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace eng {

float Time::DeltaTime() { return static_cast<float>(Engine::Current().time().delta); }
float Time::UnscaledDeltaTime() { return static_cast<float>(Engine::Current().time().unscaledDelta); }
// Reads the pending value, so a SetTimeScale call shows here before DeltaTime reflects it.
float Time::TimeScale() { return static_cast<float>(Engine::Current().time().pendingScale); }
// Negative scales become 0, which pauses game time instead of reversing it.
void Time::SetTimeScale(float scale) { Engine::Current().time().pendingScale = scale < 0 ? 0 : scale; }
float Time::FixedDeltaTime() { return static_cast<float>(Engine::kFixedDeltaTime); }
double Time::TimeSinceStart() { return Engine::Current().time().time; }
double Time::UnscaledTime() { return Engine::Current().time().unscaledTime; }
int64_t Time::FrameCount() { return Engine::Current().time().frameCount; }
int Time::TargetFrameRate() { return Engine::Current().time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }

}  // namespace eng
