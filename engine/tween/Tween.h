#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace eng {

class Component;

// A reference to a started tween, for Tween::Stop and Tween::IsRunning. Zero is none.
struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Value tweens on game (scaled) time, advanced by the TweenSystem after the animators.
// Every tween belongs to a component and ends, without its completion callback, when
// that component is destroyed; it keeps running while its object is inactive.
class Tween {
public:
    using Vector3Callback = std::function<void(const Vector3&)>;
    using CompleteCallback = std::function<void()>;

    // Eases a 3D vector from `from` to `to` over `seconds` with the exponential ease-out.
    // From the next tween step on (this frame's, when started before it), `onUpdate`
    // receives the value every frame, `to` exactly on the last one, then `onComplete`
    // runs once. A delay holds the start back by that much game time. A tween of zero
    // seconds delivers `to` on its first step. No owner: logged, none returned.
    static TweenHandle Vector3To(Component* owner, const Vector3& from, const Vector3& to, float seconds,
                                 Vector3Callback onUpdate, CompleteCallback onComplete = {},
                                 float delay = 0.0f);

    // Ends a tween without its completion callback; unknown or finished handles are ignored.
    static void Stop(TweenHandle handle);
    // Ends every tween of the owner, without completion callbacks.
    static void StopAll(const Component* owner);
    // True from the start until the tween has finished or was stopped.
    static bool IsRunning(TweenHandle handle);

    // The default curve: 1 - 2^(-10 t) for t in [0, 1), exactly 1 from t = 1 on, 0 below 0.
    static float EaseOutExpo(float t);
    // The eased value at normalised time t.
    static Vector3 Evaluate(const Vector3& from, const Vector3& to, float t);
};

}  // namespace eng
