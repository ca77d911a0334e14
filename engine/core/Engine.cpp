/*
 * Runs the frame loop and the life cycle of objects, components, systems and scenes. Step advances
 * time, then takes its phases in a fixed order, reaching components through the flat components_
 * list and systems through systemOrder_. A component attached to an active object gets Awake and
 * OnEnable at once or, inside a BuildScope, when the outermost scope closes; Start waits for a
 * later RunStarts. Destruction has two stages: RequestDestroy marks, queues and ends routines, and
 * FlushDestroyed later delivers OnDisable and OnDestroy and frees the memory. A scene change uses
 * both, flushing the old scene before the new builder runs.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Engines nest like a stack: the constructor saves the current one in previous_ and the destructor
// restores it, so they must be destroyed in reverse order of creation.
Engine* g_current = nullptr;
// Lets a fixed step run when rounding has left the accumulator a hair short of a full step.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine(EngineOptions options) : options_(options), previous_(g_current), random_(options.seed) {
    g_current = this;
}

Engine::~Engine() {
    // Tear everything down in creation order without OnDestroy surprises reaching
    // a half-dead engine: routines first, then objects.
    for (auto& r : routines_) r->stopped = true;
    routineDepth_ = 0;
    PruneRoutines();
    // Requesting the roots is enough, because DestroyNow takes the whole subtree of each.
    for (auto& obj : objects_) {
        if (!obj->transform_->parent_) Destroy(obj.get());
    }
    // The hooks run here while the systems still exist and Current() still gives this engine, so
    // an OnDisable or OnDestroy can use both.
    FlushDestroyed();
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

// Expects a type that is not registered yet, as emplace keeps an existing entry. The stable sort
// leaves systems of equal Order in the order they were added.
void Engine::AddSystem(std::type_index type, std::unique_ptr<System> system) {
    System* raw = system.get();
    systems_.emplace(type, std::move(system));
    systemOrder_.push_back(raw);
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](const System* a, const System* b) { return a->Order() < b->Order(); });
}

// Walking a copy also keeps the iteration valid when fn adds a system, since AddSystem appends to
// systemOrder_ and sorts it again.
template <class Fn>
void Engine::ForEachSystem(Fn&& fn) {
    // A system created during the walk joins from the next phase on.
    const std::vector<System*> snapshot = systemOrder_;
    for (System* s : snapshot) fn(*s);
}

void Engine::Step() { Step(options_.frameSeconds); }

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Engine::Step(double unscaledDelta) {
    inFrame_ = true;
    // 1. Time.
    time_.scale = time_.pendingScale;
    time_.frameCount += 1;
    time_.unscaledDelta = unscaledDelta;
    // The clamp comes before the scale: at scale 2 a long hitch adds 2 x kMaxDeltaTime of game
    // time. This bounds the fixed steps one frame must catch up on, while unscaledTime still takes
    // the full delta.
    time_.delta = std::min(unscaledDelta, kMaxDeltaTime) * time_.scale;
    time_.time += time_.delta;
    time_.unscaledTime += unscaledDelta;

    // 2. Fixed steps on scaled time.
    RunFixedSteps();
    // 3. Input.
    ForEachSystem([](System& s) { s.SampleInput(); });
    // 4-5. Start, Update.
    RunStarts();
    RunUpdates();
    // 6. Routines.
    ResumeRoutines(WaitKind::NextFrame);
    // 7. Animators and tweens.
    ForEachSystem([](System& s) { s.Animate(); });
    // 8. LateUpdate.
    RunLateUpdates();
    // 9. Render.
    if (!options_.headless) ForEachSystem([](System& s) { s.Render(); });
    // 10. End of frame.
    FlushDestroyed();
    // The name is moved out first, so a LoadScene made by the new scene's builder or a listener
    // stays pending until the end of the next frame.
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        PerformSceneLoad(name);
    }
    ForEachSystem([](System& s) { s.EndOfFrame(); });
    PruneRoutines();
    inFrame_ = false;
}

// Whole steps are taken from the accumulator and the rest carries over: a delta of 2.5 steps on an
// empty accumulator runs two and leaves half a step for the next frame. At time scale 0 nothing is
// added, so no step runs.
void Engine::RunFixedSteps() {
    time_.fixedAccumulator += time_.delta;
    while (time_.fixedAccumulator + kTimeEpsilon >= kFixedDeltaTime) {
        time_.fixedAccumulator -= kFixedDeltaTime;
        // Components added during the pass land beyond count and wait for the next one. The index
        // survives a reallocation of the vector, and RequestDestroy only marks and queues, leaving
        // entries in place.
        const size_t count = components_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            // Fixed steps come before RunStarts in a frame, so the first FixedUpdate can come no
            // earlier than the frame after Start.
            if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        ForEachSystem([](System& s) { s.FixedStep(); });
        // A second walk, so every system has finished its FixedStep before the first
        // AfterFixedStep runs.
        ForEachSystem([](System& s) { s.AfterFixedStep(); });
        time_.fixedStepCount += 1;
        ResumeRoutines(WaitKind::FixedStep);
    }
}

void Engine::RunStarts() {
    // Start may create components; those start next frame, before their Update.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // A component that fails this test keeps started_ false and is tried again each frame, so
        // one that is disabled now gets its Start once it is enabled.
        if (c && !c->started_ && c->awoken_ && !c->destroyPending_ && !c->gameObject()->IsDestroyPending() &&
            c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates() {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Tested just before each call, so a component disabled by an earlier Update in this pass
        // is skipped. One created since RunStarts is not started yet and waits.
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Engine::RunLateUpdates() {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

// ---- objects and components ------------------------------------------------------

GameObject* Engine::NewObject(const std::string& name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = owned.get();
    // PerformSceneLoad sets activeScene_ before it calls the builder, so what the builder creates
    // already carries the new scene's handle.
    raw->sceneHandle_ = activeScene_.handle;
    objects_.push_back(std::move(owned));
    raw->transform_ = raw->AddComponent<Transform>();
    return raw;
}

void Engine::RegisterComponent(Component* component) {
    // Transforms stay out of the list and so get no Start, Update or application hooks.
    if (!component->IsTransform()) components_.push_back(component);
}

void Engine::OnComponentAttached(Component* component) {
    GameObject* go = component->gameObject();
    if (!go->activeInHierarchy()) return;  // Awake waits for the first activation
    // Holding Awake back lets the builder finish first, so that Awake sees the complete set of
    // objects rather than a half-built one.
    if (buildDepth_ > 0) {
        buildQueue_.push_back(component);
        return;
    }
    DeliverAwake(component);
}

// Can be called repeatedly: awoken_ limits Awake to one call, and enabledCalled_ lets OnEnable
// through only after a matching OnDisable. A reactivated object therefore gets OnEnable alone.
void Engine::DeliverAwake(Component* c) {
    if (c->destroyPending_ || !c->gameObject()->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Everything is checked again because Awake itself may have disabled the component,
    // deactivated the object or asked for destruction.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyPending_ && c->gameObject()->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

Engine::BuildScope::BuildScope() { Engine::Current().buildDepth_ += 1; }

// Only the outermost scope flushes. The same engine must be current when a scope opens and closes,
// since both ends look it up.
Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::Current();
    e.buildDepth_ -= 1;
    if (e.buildDepth_ == 0) e.FlushBuildQueue();
}

// The size is read on every pass because an Awake that opens its own BuildScope can append to the
// queue and, as that scope closes, drain and clear it from a nested call; the outer loop then
// ends.
void Engine::FlushBuildQueue() {
    // Awake then OnEnable object by object, in creation order; new arrivals join.
    for (size_t i = 0; i < buildQueue_.size(); ++i) {
        Component* c = buildQueue_[i];
        if (c) DeliverAwake(c);
    }
    buildQueue_.clear();
}

// Covers this object's own components only and does not walk its children.
void Engine::NotifyActivation(GameObject* object, bool nowActive) {
    for (auto& owned : object->components_) {
        Component* c = owned.get();
        if (c->IsTransform() || c->destroyPending_) continue;
        if (nowActive) {
            // Only a first Awake is put off by a build; a component already awake gets its
            // OnEnable at once.
            if (buildDepth_ > 0 && !c->awoken_) {
                buildQueue_.push_back(c);
            } else {
                DeliverAwake(c);
            }
        } else if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            StopRoutines(c);  // deactivating an object ends its routines
            c->OnDisable();
        }
    }
}

// A repeated request does nothing. Descendants are not marked here, only in DestroyNow.
void Engine::RequestDestroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyObjects_.push_back(object);
    // The object goes at the frame's end, but its routines (and those of everything
    // below it) end now: a routine resumed later in this frame would see a half torn
    // down owner.
    std::vector<Transform*> stack{object->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (auto& owned : t->gameObject()->components_) StopRoutines(owned.get());
        for (Transform* child : t->children_) stack.push_back(child);
    }
}

// A Transform cannot be removed alone; it goes with its object.
void Engine::RequestDestroy(Component* component) {
    if (!component || component->destroyPending_ || component->IsTransform()) return;
    component->destroyPending_ = true;
    destroyComponents_.push_back(component);
    StopRoutines(component);
}

void Engine::FlushDestroyed() {
    // OnDestroy may ask for more destruction; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Swapping the list out sends requests made by the hooks below into a fresh list for a
        // later round.
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        std::vector<Component*> detached;
        for (Component* c : comps) {
            if (c->gameObject()->destroyPending_) continue;  // goes with its object
            StopRoutines(c);
            // Hooks come in pairs: OnDisable only after a delivered OnEnable, OnDestroy only after
            // Awake.
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->dead_ = true;
            detached.push_back(c);
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyObjects_);
        for (GameObject* go : objs) DestroyNow(go);

        // Nothing is freed before every list has forgotten it, including the requests an
        // OnDestroy made for objects that went in this round anyway.
        std::erase_if(destroyObjects_, [](GameObject* go) { return go->dead_; });
        std::erase_if(destroyComponents_, [](Component* c) { return c->dead_; });
        std::erase_if(components_, [](Component* c) { return c->dead_; });
        std::erase_if(buildQueue_, [](Component* c) { return c->dead_; });
        // These are freed through their owner, so this must come before objects_ lets go of dead
        // objects.
        for (Component* c : detached) {
            std::erase_if(c->gameObject()->components_, [c](const auto& p) { return p.get() == c; });
        }
        std::erase_if(objects_, [](const auto& p) { return p->dead_; });
    }
}

// Works in passes over the subtree: mark all, disable all, then OnDestroy for all, so no OnDestroy
// runs while a sibling or child is still enabled. Memory is left to FlushDestroyed.
void Engine::DestroyNow(GameObject* go) {
    // With a parent and its child both queued, the parent's pass may already have taken the child.
    if (go->dead_) return;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{go->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        for (Transform* child : t->children_) stack.push_back(child);
    }
    for (GameObject* obj : subtree) {
        obj->destroyPending_ = true;
        for (auto& owned : obj->components_) {
            owned->destroyPending_ = true;
            StopRoutines(owned.get());
        }
    }
    for (GameObject* obj : subtree) {
        for (auto& owned : obj->components_) {
            if (owned->enabledCalled_) {
                owned->enabledCalled_ = false;
                owned->OnDisable();
            }
        }
    }
    for (GameObject* obj : subtree) {
        for (auto& owned : obj->components_) {
            if (owned->awoken_ && !owned->IsTransform()) owned->OnDestroy();
        }
    }
    // Only the top of the subtree is unlinked, because its parent lives on; the links below vanish
    // together with their objects.
    if (Transform* parent = go->transform_->parent_) {
        std::erase(parent->children_, go->transform_);
        go->transform_->parent_ = nullptr;
        go->transform_->Invalidate();
    }
    for (GameObject* obj : subtree) {
        obj->dead_ = true;
        for (auto& owned : obj->components_) owned->dead_ = true;
    }
}

void Engine::MakePersistent(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform_;
    while (root->parent_) root = root->parent_;
    // The root is marked because PerformSceneLoad looks only at the handles of roots; the whole
    // tree then survives a scene change.
    root->gameObject()->sceneHandle_ = kPersistentSceneHandle;
}

// ---- scenes ----------------------------------------------------------------------

void Engine::AddStartupHook(std::function<void()> hook) { startupHooks_.push_back(std::move(hook)); }

// Startup hooks run once, before the first scene, however often Boot is called.
void Engine::Boot(const std::string& firstScene) {
    if (!booted_) {
        booted_ = true;
        for (auto& hook : startupHooks_) hook();
    }
    LoadSceneImmediate(firstScene);
}

void Engine::RegisterScene(const std::string& name, std::function<void()> builder) {
    sceneBuilders_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const { return sceneBuilders_.count(name) > 0; }

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    // Carried out near the end of Step. A later call in the same frame replaces the name, while a
    // refused one leaves it alone.
    pendingScene_ = name;
    return true;
}

bool Engine::LoadSceneImmediate(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    // The old scene's objects are gone when this returns, so a caller must not touch them
    // afterwards.
    PerformSceneLoad(name);
    return true;
}

void Engine::PerformSceneLoad(const std::string& name) {
    const Scene previous = activeScene_;
    if (previous.IsValid()) {
        for (auto& obj : objects_) {
            // Persistent roots carry another handle and are passed over.
            if (!obj->transform_->parent_ && obj->sceneHandle_ == previous.handle) RequestDestroy(obj.get());
        }
        FlushDestroyed();
        ForEachSystem([](System& s) { s.OnSceneUnloaded(); });
    }
    // Each load takes a new handle, so reloading a scene by the same name still tells old objects
    // from new.
    activeScene_ = Scene{nextSceneHandle_++, name};
    {
        // The scope closes before the listeners are called, so they find the new scene's active
        // components already awake.
        BuildScope scope;
        sceneBuilders_[name]();
    }
    // A copy lets a listener add or remove listeners; one removed during this walk is still called
    // this time.
    const auto listeners = sceneListeners_;
    for (const auto& [id, fn] : listeners) fn(previous, activeScene_);
    // A copy that refused to stay (a second singleton) goes before the scene's first frame.
    FlushDestroyed();
}

int Engine::AddActiveSceneChangedListener(std::function<void(Scene, Scene)> listener) {
    const int id = nextListenerId_++;
    sceneListeners_.emplace(id, std::move(listener));
    return id;
}

void Engine::RemoveActiveSceneChangedListener(int id) { sceneListeners_.erase(id); }

void Engine::SetApplicationPause(bool paused) {
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot) {
        // Disabled components and those on inactive objects are told too, as long as they have had
        // their Awake.
        if (c && c->awoken_ && !c->destroyPending_) c->OnApplicationPause(paused);
    }
}

void Engine::SetApplicationFocus(bool focused) {
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot) {
        if (c && c->awoken_ && !c->destroyPending_) c->OnApplicationFocus(focused);
    }
}

void Engine::Quit() {
    if (quitRequested_) return;
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot) {
        if (c && c->awoken_ && !c->destroyPending_) c->OnApplicationQuit();
    }
    // Only records the request, after the hooks; the frame in progress is not cut short.
    quitRequested_ = true;
}

// Leaves out Transforms but includes disabled components and those awaiting destruction.
size_t Engine::ComponentCount() const {
    return static_cast<size_t>(std::count_if(components_.begin(), components_.end(), [](const Component* c) { return c != nullptr; }));
}

}  // namespace eng
