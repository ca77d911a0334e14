#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class GameObject;
class Transform;

// A template: builds an object tree (its root returned) when instantiated.
struct Prefab {
    std::string path;
    std::function<GameObject*()> build;
};

// Templates by resource path ("Prefabs/..."). Exact paths first, then providers
// that recognise a family of paths (data-file templates such as tiles).
class PrefabRegistry {
public:
    using Provider = std::function<std::optional<Prefab>(const std::string& path)>;

    void Register(const std::string& path, std::function<GameObject*()> build);
    void RegisterProvider(Provider provider);
    bool Contains(const std::string& path) const;
    // The template, or none with a logged error naming the path.
    std::optional<Prefab> Find(const std::string& path) const;
    std::vector<std::string> Paths() const;

private:
    std::map<std::string, Prefab> exact_;
    std::vector<Provider> providers_;
};

// Builds a copy of the template under the parent (null: scene root). Awake and
// OnEnable of the whole tree have run when it returns. Null if the build failed.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);

namespace Resources {
// The template at a resource path, or none with a logged error.
std::optional<Prefab> LoadPrefab(const std::string& path);
}  // namespace Resources

}  // namespace eng
