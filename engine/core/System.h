#pragma once

namespace eng {

class Engine;

// An engine module that takes part in the frame (physics, input, animators,
// rendering, ...). Created on demand by Engine::GetSystem and owned by the engine.
class System {
public:
    explicit System(Engine& engine) : engine_(engine) {}
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Within a phase, systems run by ascending order, then by creation.
    virtual int Order() const { return 0; }

    virtual void FixedStep() {}          // the physics step, after every FixedUpdate
    virtual void AfterFixedStep() {}     // trigger and contact callbacks
    virtual void SampleInput() {}        // before Start and Update
    virtual void Animate() {}            // after the routines
    virtual void Render() {}             // after LateUpdate (windowed backends only)
    virtual void EndOfFrame() {}         // after deferred destruction
    virtual void OnSceneUnloaded() {}

protected:
    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

}  // namespace eng
