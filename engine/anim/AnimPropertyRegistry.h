#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;

// The transform and activation channels that the animator writes itself.
enum class CoreAnimProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    Active,  // > 0.5 is active
};

// Names of the properties that curves may drive. The core ones ("localPosition.x",
// "localScale.y", "localEulerAngles.z", "active", ...) are built in; other modules add
// theirs ("CanvasGroup.alpha", "Image.color.a", ...) so that this module never needs to
// know them. Main thread only.
class AnimPropertyRegistry {
public:
    using Setter = std::function<void(GameObject&, float)>;

    // Adds or replaces a property. Refused (logged, false) for an empty name, a core
    // name or an empty setter. Animators bind names when they first apply curves, so
    // register before the animators that use the name start playing.
    static bool Register(const std::string& name, Setter setter);
    static bool Unregister(const std::string& name);

    static std::optional<CoreAnimProperty> FindCore(std::string_view name);
    // The registered setter, or null.
    static const Setter* Find(std::string_view name);
    // True for core and registered names.
    static bool Exists(std::string_view name);
};

}  // namespace eng
