/*
 * Maps property names to the way an animation curve writes them. Names in the fixed core table
 * resolve to an enum value, other names to a setter in one process-wide map, and Register keeps
 * the two sets apart. Animator asks FindCore first and Find second when it binds its curves.
 */
#include "engine/anim/AnimPropertyRegistry.h"

#include <array>
#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr std::array<std::pair<std::string_view, CoreAnimProperty>, 10> kCore{{
    {"localPosition.x", CoreAnimProperty::LocalPositionX},
    {"localPosition.y", CoreAnimProperty::LocalPositionY},
    {"localPosition.z", CoreAnimProperty::LocalPositionZ},
    {"localScale.x", CoreAnimProperty::LocalScaleX},
    {"localScale.y", CoreAnimProperty::LocalScaleY},
    {"localScale.z", CoreAnimProperty::LocalScaleZ},
    {"localEulerAngles.x", CoreAnimProperty::LocalEulerX},
    {"localEulerAngles.y", CoreAnimProperty::LocalEulerY},
    {"localEulerAngles.z", CoreAnimProperty::LocalEulerZ},
    {"active", CoreAnimProperty::Active},
}};

// A local static is built on first use, so Register works even from another file's static
// initialiser. std::less<> lets Find search by string_view without building a string.
std::map<std::string, AnimPropertyRegistry::Setter, std::less<>>& Setters() {
    static std::map<std::string, AnimPropertyRegistry::Setter, std::less<>> setters;
    return setters;
}

}  // namespace

bool AnimPropertyRegistry::Register(const std::string& name, Setter setter) {
    if (name.empty() || !setter) {
        Log::Error("AnimPropertyRegistry: a property needs a name and a setter (\"" + name + "\")");
        return false;
    }
    if (FindCore(name)) {
        Log::Error("AnimPropertyRegistry: \"" + name + "\" is a built-in property and cannot be replaced");
        return false;
    }
    Setters()[name] = std::move(setter);
    return true;
}

bool AnimPropertyRegistry::Unregister(const std::string& name) { return Setters().erase(name) > 0; }

std::optional<CoreAnimProperty> AnimPropertyRegistry::FindCore(std::string_view name) {
    for (const auto& [coreName, property] : kCore) {
        if (coreName == name) return property;
    }
    return std::nullopt;
}

// The pointer leads into the map and dies when the name is unregistered, so Animator copies the
// setter.
const AnimPropertyRegistry::Setter* AnimPropertyRegistry::Find(std::string_view name) {
    const auto& setters = Setters();
    const auto it = setters.find(name);
    return it == setters.end() ? nullptr : &it->second;
}

bool AnimPropertyRegistry::Exists(std::string_view name) { return FindCore(name) || Find(name); }

}  // namespace eng
