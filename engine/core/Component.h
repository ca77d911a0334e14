#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;

// Base of every behaviour attached to a GameObject. The engine calls the hooks in
// the frame order of Engine::Step; all of them are optional.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // A disabled component gets no Update/LateUpdate/FixedUpdate; its routines go on.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    // Refused (logged) when the object is inactive, like any phone engine does.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    // Ends every routine of this component; safe to call from inside one of them.
    void StopAllRoutines();

    // Delayed call by name: the name must have been registered with RegisterInvoke.
    void RegisterInvoke(const std::string& name, std::function<void()> fn);
    void Invoke(const std::string& name, float seconds);
    void CancelInvoke();

    // Life-cycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    virtual bool IsTransform() const { return false; }

private:
    friend class GameObject;
    friend class Engine;

    Routine InvokeRoutine(std::string name, float seconds);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyPending_ = false;
    bool dead_ = false;
    std::map<std::string, std::function<void()>> invokables_;
};

}  // namespace eng
