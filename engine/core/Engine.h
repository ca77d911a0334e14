#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

namespace eng {

class Component;
class GameObject;

struct EngineOptions {
    bool headless = true;
    double frameSeconds = 1.0 / 60.0;  // the headless clock's fixed step
    uint32_t seed = 20261222;
};

struct TimeState {
    double unscaledDelta = 0.0;
    double delta = 0.0;
    double scale = 1.0;
    double pendingScale = 1.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedAccumulator = 0.0;
    uint64_t fixedStepCount = 0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
};

// The frame loop and the owner of every object. One engine is current at a time;
// the static facades (Time, Random, GameObject::Create, ...) go to it.
class Engine {
public:
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // One frame with the fixed headless step as its real time.
    void Step();
    // One frame with a measured real time.
    void Step(double unscaledDelta);
    void StepFrames(int frames);

    // Start-up: runs every start-up hook once, then loads the first scene at once.
    void AddStartupHook(std::function<void()> hook);
    void Boot(const std::string& firstScene);

    // Scenes by name. LoadScene takes effect at the end of the frame.
    void RegisterScene(const std::string& name, std::function<void()> builder);
    bool HasScene(const std::string& name) const;
    bool LoadScene(const std::string& name);
    // Loads at once (start-up and tests, never from inside a frame).
    bool LoadSceneImmediate(const std::string& name);
    Scene activeScene() const { return activeScene_; }
    int AddActiveSceneChangedListener(std::function<void(Scene, Scene)> listener);
    void RemoveActiveSceneChangedListener(int id);
    static constexpr int kPersistentSceneHandle = -1;

    PrefabRegistry& prefabs() { return prefabs_; }
    TimeState& time() { return time_; }
    RandomGenerator& random() { return random_; }

    template <class S>
    S& GetSystem() {
        auto it = systems_.find(std::type_index(typeid(S)));
        if (it != systems_.end()) return static_cast<S&>(*it->second);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        AddSystem(std::type_index(typeid(S)), std::move(owned));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // The platform's pause and focus changes, passed to every awake component.
    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);
    // Tells every component, then marks the run as over (the app's loop ends).
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // While a scope is open, new components wait for their Awake/OnEnable until the
    // outermost scope closes, so a template's tree is whole when its Awake runs.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    size_t ObjectCount() const { return objects_.size(); }
    size_t ComponentCount() const;
    size_t RoutineCount() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Internal plumbing for GameObject / Component.
    GameObject* NewObject(const std::string& name);
    void RegisterComponent(Component* component);
    void OnComponentAttached(Component* component);
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    void MakePersistent(GameObject* object);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutines(Component* owner);
    void NotifyActivation(GameObject* object, bool nowActive);
    int currentSceneHandleForNewObjects() const { return activeScene_.handle; }

private:
    void AddSystem(std::type_index type, std::unique_ptr<System> system);
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void ResumeRoutines(WaitKind phase);
    void Resume(RoutineState& state);
    void RunLateUpdates();
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void PerformSceneLoad(const std::string& name);
    void DeliverAwake(Component* component);
    void FlushBuildQueue();
    void PruneRoutines();
    template <class Fn>
    void ForEachSystem(Fn&& fn);

    EngineOptions options_;
    Engine* previous_ = nullptr;
    TimeState time_;
    RandomGenerator random_;
    PrefabRegistry prefabs_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null once destroyed
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    int buildDepth_ = 0;
    std::vector<Component*> buildQueue_;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextRoutineId_ = 1;
    int routineDepth_ = 0;

    std::map<std::type_index, std::unique_ptr<System>> systems_;
    std::vector<System*> systemOrder_;

    std::map<std::string, std::function<void()>> sceneBuilders_;
    Scene activeScene_;
    int nextSceneHandle_ = 1;
    std::string pendingScene_;
    std::map<int, std::function<void(Scene, Scene)>> sceneListeners_;
    int nextListenerId_ = 1;
    std::vector<std::function<void()>> startupHooks_;
    bool booted_ = false;
    bool quitRequested_ = false;
    bool inFrame_ = false;
};

}  // namespace eng
