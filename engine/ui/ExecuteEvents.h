#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

// Finds and calls pointer event handlers on objects. Only components that are
// active and enabled take events; a handler that disables another one before its
// turn stops that one from getting the event.
class ExecuteEvents {
public:
    // The components of this very object that take T.
    template <class T>
    static std::vector<T*> GetHandlers(const GameObject* go) {
        std::vector<T*> out;
        if (!go) return out;
        for (Component* c : go->GetComponents<Component>()) {
            if (!c->isActiveAndEnabled()) continue;
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }

    template <class T>
    static bool CanHandle(const GameObject* go) {
        return !GetHandlers<T>(go).empty();
    }

    // The first object, from `go` up through its parents, that takes T; null if none.
    template <class T>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
            if (CanHandle<T>(t->gameObject())) return t->gameObject();
        }
        return nullptr;
    }

    // Calls `fn(handler)` for every handler of T on `go`; true when there was one.
    template <class T, class Fn>
    static bool Execute(GameObject* go, Fn&& fn) {
        const std::vector<T*> handlers = GetHandlers<T>(go);
        for (T* h : handlers) {
            if (auto* c = dynamic_cast<Component*>(h); c && !c->isActiveAndEnabled()) continue;
            fn(*h);
        }
        return !handlers.empty();
    }

    // Execute on the first object from `go` upwards that takes T; returns it, or null.
    template <class T, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<T>(go);
        if (target) Execute<T>(target, fn);
        return target;
    }
};

}  // namespace eng
