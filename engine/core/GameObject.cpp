/*
 * Implements creation, lookup, component attachment and activation of scene nodes, leaving
 * ownership and life-cycle calls to the current Engine. An activation change is worked out here
 * down the hierarchy, and the engine then delivers the hooks object by object. Destroy and
 * DontDestroyOnLoad just forward to the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Engine& engine = Engine::Current();
    GameObject* go = engine.NewObject(name);
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

// Scans in creation order, so the oldest match wins; inactive objects and those flagged for
// destruction are passed over.
GameObject* GameObject::Find(std::string_view name) {
    for (const auto& obj : Engine::Current().objects()) {
        if (obj->activeInHierarchy_ && !obj->destroyPending_ && obj->name_ == name) return obj.get();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& obj : Engine::Current().objects()) {
        if (obj->activeInHierarchy_ && !obj->destroyPending_ && obj->tag_ == tag) return obj.get();
    }
    return nullptr;
}

int GameObject::sceneHandle() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->sceneHandle_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    // Stored before the engine is told, so an Awake that runs at once can already find the
    // component through its object.
    components_.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.RegisterComponent(raw);
    if (!raw->IsTransform()) engine.OnComponentAttached(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    // Under an inactive parent only activeSelf_ changes: true && false stays false, so no hook
    // runs until the parent is activated.
    RefreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // With no change here, nothing below can change either, so the walk stops.
    if (now == activeInHierarchy_) return;
    // Updated before notifying, because DeliverAwake reads this flag.
    activeInHierarchy_ = now;
    Engine::Current().NotifyActivation(this, now);
    for (Transform* child : transform_->children()) child->gameObject()->RefreshActiveInHierarchy(now);
}

void Destroy(GameObject* object) {
    if (object) Engine::Current().RequestDestroy(object);
}

void Destroy(Component* component) {
    if (component) Engine::Current().RequestDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) { Engine::Current().MakePersistent(object); }

}  // namespace eng
