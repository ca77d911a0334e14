#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

// Field-item layouts from data files ("Prefabs/MainGame/FieldItemData/StageNN"): a root
// with the groups "ScratchParent" and "CoinParent", one object per item tagged "Item".
class FieldItemLayoutBuilder {
public:
    static constexpr std::string_view Folder = "Prefabs/MainGame/FieldItemData/";
    static constexpr const char* ScratchGroupName = "ScratchParent";
    static constexpr const char* CoinGroupName = "CoinParent";

    struct Item {
        eng::Vector3 position{0, 0, 0};
        bool active = true;
    };
    struct Layout {
        std::vector<Item> scratch;
        std::vector<Item> coins;
    };

    // Finishes a built layout (the item code adds its managers and looks here).
    using LayoutFactory =
        std::function<void(eng::GameObject& root, eng::Transform& scratchParent, eng::Transform& coinParent)>;
    static void SetLayoutFactory(LayoutFactory factory);

    static std::optional<Layout> FromJson(const nlohmann::json& json, std::string& error);
    static eng::GameObject* Build(const std::string& name, const Layout& layout);
    static void Register(eng::PrefabRegistry& registry);
};
