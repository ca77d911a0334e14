/*
 * Stores templates by path and turns them into live object trees. LoadPrefab asks the current
 * engine's registry for a template, and Instantiate runs its builder and then attaches the root to
 * the parent. Failures are logged and come back as nullopt or null, so callers must check.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

void PrefabRegistry::Register(const std::string& path, std::function<GameObject*()> build) {
    // Registering a path again replaces its earlier template.
    exact_[path] = Prefab{path, std::move(build)};
}

void PrefabRegistry::RegisterProvider(Provider provider) { providers_.push_back(std::move(provider)); }

bool PrefabRegistry::Contains(const std::string& path) const {
    if (exact_.count(path)) return true;
    for (const auto& provider : providers_) {
        // The provider builds a full answer that is dropped here; unlike Find, a miss logs
        // nothing.
        if (provider(path)) return true;
    }
    return false;
}

std::optional<Prefab> PrefabRegistry::Find(const std::string& path) const {
    auto it = exact_.find(path);
    if (it != exact_.end()) return it->second;
    // Providers are asked in registration order and the first answer wins.
    for (const auto& provider : providers_) {
        if (auto found = provider(path)) return found;
    }
    Log::Error("The resource '" + path + "' could not be found");
    return std::nullopt;
}

std::vector<std::string> PrefabRegistry::Paths() const {
    std::vector<std::string> out;
    for (const auto& [path, prefab] : exact_) out.push_back(path);
    return out;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    if (!prefab.build) {
        Log::Error("Instantiate: the template '" + prefab.path + "' has no builder");
        return nullptr;
    }
    // The scope stays open until return, so the root is already under its parent when the scope
    // closes.
    Engine::BuildScope scope;
    GameObject* root = prefab.build();
    if (!root) {
        Log::Error("Instantiate: the template '" + prefab.path + "' built nothing");
        return nullptr;
    }
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
    return root;
}

namespace Resources {
std::optional<Prefab> LoadPrefab(const std::string& path) { return Engine::Current().prefabs().Find(path); }
}  // namespace Resources

}  // namespace eng
