#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/tween/Tween.h"

namespace eng {

// Runs every value tween once per frame in the animation phase, after the animators.
// Tweens started while the system walks its list (from a callback) join next frame.
class TweenSystem final : public System {
public:
    static constexpr int kOrder = 100;  // animators run at order 0 and go first

    explicit TweenSystem(Engine& engine) : System(engine) {}

    int Order() const override { return kOrder; }
    void Animate() override;

    TweenHandle Add(Component* owner, const Vector3& from, const Vector3& to, float seconds,
                    Tween::Vector3Callback onUpdate, Tween::CompleteCallback onComplete, float delay);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);
    bool IsRunning(uint64_t id) const;
    // Tweens still running (not finished, not stopped, owner alive).
    size_t ActiveCount() const;

private:
    struct Vector3Tween {
        uint64_t id = 0;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;  // for StopAll, valid only while owner lives
        Vector3 from{0.0f};
        Vector3 to{0.0f};
        double duration = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        Tween::Vector3Callback onUpdate;
        Tween::CompleteCallback onComplete;
        bool done = false;
    };

    void Advance(Vector3Tween& tween, double delta);
    template <class Self>
    static auto* FindLiveIn(Self& self, uint64_t id);  // live tween by id, or null

    std::vector<Vector3Tween> tweens_;
    std::vector<Vector3Tween> pending_;  // started during the walk
    bool walking_ = false;
    uint64_t nextId_ = 1;
};

}  // namespace eng
