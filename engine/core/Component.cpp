/*
 * Turns changes of the enabled flag into lifecycle callbacks and hands routines to the engine
 * under this component's name as owner. Invoke is built on the same routines: a registered
 * function is looked up by name and run from a coroutine after its delay.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept, but no callback runs while the object is inactive or being destroyed.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending_) return;
    if (enabled) {
        if (!awoken_) {
            // Set before the call, so toggling enabled inside Awake does not run Awake again.
            awoken_ = true;
            Awake();
        }
        if (!enabledCalled_) {
            enabledCalled_ = true;
            OnEnable();
        }
    } else if (enabledCalled_) {
        // OnDisable runs only to answer an earlier OnEnable.
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !dead_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::Current().StopRoutine(handle.id);
}

void Component::StopAllRoutines() { Engine::Current().StopRoutines(this); }

void Component::RegisterInvoke(const std::string& name, std::function<void()> fn) {
    // Registering a name again replaces its function.
    invokables_[name] = std::move(fn);
}

void Component::Invoke(const std::string& name, float seconds) {
    if (!invokables_.count(name)) {
        Log::Error("Trying to Invoke method: '" + name + "' couldn't be called.");
        return;
    }
    StartRoutine(InvokeRoutine(name, seconds));
}

void Component::CancelInvoke() {
    // Delayed calls are routines of their own; ending all of them is the contract.
    StopAllRoutines();
}

// The name is taken by value because the coroutine can outlive the caller's string.
Routine Component::InvokeRoutine(std::string name, float seconds) {
    if (seconds > 0) co_await WaitSeconds{seconds};
    // Looked up after the wait, so a function registered meanwhile under this name is the one
    // called.
    auto it = invokables_.find(name);
    if (it != invokables_.end()) it->second();
}

}  // namespace eng
