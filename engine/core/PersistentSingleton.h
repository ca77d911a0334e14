#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {

// The rule every persistent manager follows when it is created: the first one
// becomes the class's instance and survives scene loads; a later copy destroys its
// own object. Returns true for the one that stays.
template <class T>
bool ClaimPersistentInstance(T* self, Ref<T>& instance) {
    if (instance && instance.Get() != self) {
        Destroy(self->gameObject());
        return false;
    }
    instance = self;
    DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace eng
