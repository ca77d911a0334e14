#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

// Stage backgrounds from data files ("Prefabs/MainGame/BackGround/StageNN"): the goal
// objects ("goal_001", ... each with a "GoalUIRoot" above it) and the scenery around the
// board, positioned in the board's own frame. Also the goal marker template.
class StageBackgroundBuilder {
public:
    static constexpr std::string_view Folder = "Prefabs/MainGame/BackGround/";
    static constexpr const char* GoalMarkerPath = "Prefabs/MainGame/GoalMarker";
    // Height of the marker root above the goal tile.
    // Low over the goal, so that seen from above the frame stays on its own tile.
    static constexpr float GoalUIHeight = 1.5f;
    // The goal's number: its height in world units and the radius of its badge.
    static constexpr float GoalNumberHeight = 2.3f;
    static constexpr float GoalBadgeRadius = 2.3f;

    struct Item {
        std::string name;  // goal name, or scenery kind
        eng::Vector3 position{0, 0, 0};
    };
    struct Background {
        std::vector<Item> goals;
        std::vector<Item> scenery;
        // The ground under board and scenery: centre and size (x, z) of a plane.
        std::optional<eng::Vector3> groundCentre;
        eng::Vector3 groundSize{0, 0, 0};
    };

    static constexpr const char* GoalMarkerController = "Anim/GoalMarker";

    static std::optional<Background> FromJson(const nlohmann::json& json, std::string& error);
    static eng::GameObject* Build(const std::string& name, const Background& background);
    static eng::GameObject* BuildGoalMarker();
    // The scenery kinds the builder makes (a background may name others: they stand empty).
    static bool IsSceneryKind(std::string_view kind);
    static std::vector<std::string> SceneryKinds();
    static void Register(eng::PrefabRegistry& registry);
};
