#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/render/OffscreenContext.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/BoardTemplates.h"
#include "src/board/MapDataToJson.h"
#include "src/board/StageDataConfigManager.h"
#include "src/board/StageManager.h"
#include "src/content/GameContent.h"
#include "tests/support/StageFixture.h"

namespace bench {

inline std::filesystem::path AssetRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// What a benchmark chooses a shipped stage by, read from its map.
struct StageShape {
    int number = 0;
    int width = 0;
    int height = 0;
    int trains = 0;
    int tiles() const { return width * height; }
};

// Every stage of the shipped table whose map reads, in stage order.
inline std::vector<StageShape> ShippedStageShapes() {
    std::vector<StageShape> shapes;
    const int count = test::ShippedStageCount();
    for (int number = 1; number <= count; ++number) {
        std::ifstream file(AssetRoot() / "StageJson" / (StageManager::StageName(number) + ".json"));
        std::stringstream text;
        text << file.rdbuf();
        MapDataToJson map;
        std::string error;
        if (!map.FromJson(text.str(), error)) continue;
        StageShape shape{number, map.MapWidth(), map.MapHeight(), 0};
        for (const auto& row : map.AttributeData) {
            shape.trains += static_cast<int>(
                std::count_if(row.begin(), row.end(), [](int v) { return v >= 1 && v <= 4; }));
        }
        shapes.push_back(shape);
    }
    return shapes;
}

// The shipped stage with the most tiles (the most trains among equals, then the last).
inline StageShape LargestStage() {
    const std::vector<StageShape> all = ShippedStageShapes();
    auto key = [](const StageShape& s) { return std::tuple(s.tiles(), s.trains, s.number); };
    return all.empty() ? StageShape{}
                       : *std::max_element(all.begin(), all.end(),
                                           [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

// The shipped stage with the most trains (the most tiles among equals, then the last).
inline StageShape MostTrainsStage() {
    const std::vector<StageShape> all = ShippedStageShapes();
    auto key = [](const StageShape& s) { return std::tuple(s.trains, s.tiles(), s.number); };
    return all.empty() ? StageShape{}
                       : *std::max_element(all.begin(), all.end(),
                                           [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

// The "four_trains" fixture (four lanes, a draw area on each) in place of stage 1 of a
// copy of the assets, its map padded with blank tiles to `width` x `height` towards the
// east and the last rows.
inline void InstallPaddedFourTrains(const std::filesystem::path& assets, int width, int height) {
    test::InstallStageFixture(assets, "four_trains");
    const std::filesystem::path file = assets / "StageJson" / "Stage01.json";
    nlohmann::json map = nlohmann::json::parse(std::ifstream(file));
    const int w = map["MapWidth"], h = map["MapHeight"];
    nlohmann::json tiles = nlohmann::json::array(), attributes = nlohmann::json::array();
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const bool inside = r < h && c < w;
            tiles.push_back(inside ? map["MapData"][r * w + c].get<int>() : 0);
            attributes.push_back(inside ? map["AttributeData"][r * w + c].get<int>() : 0);
        }
    }
    map["MapWidth"] = width;
    map["MapHeight"] = height;
    map["MapData"] = tiles;
    map["AttributeData"] = attributes;
    std::ofstream(file, std::ios::trunc) << map.dump();
}

// The whole game drawn into `context`, booted on the title scene as the app boots it.
inline std::unique_ptr<eng::Engine> BootOffscreenGame(eng::OffscreenContext& context) {
    eng::EngineOptions options;
    options.headless = false;
    auto engine = std::make_unique<eng::Engine>(options);
    context.Attach(*engine);
    RegisterGameContent(*engine);
    engine->Boot("TitleScene");
    return engine;
}

// Points the engine at the checkout's assets, loads an empty scene with the board's
// templates and chooses `stage` for the next board built.
inline void StartStageEngine(eng::Engine& engine, int stage) {
    eng::Log::SetEchoToStderr(false);
    eng::AssetPaths::SetAssetRoot(AssetRoot());
    engine.RegisterScene("Bench", [] {});
    engine.LoadSceneImmediate("Bench");
    BoardTemplates::Register(engine.prefabs());
    eng::PlayerPrefs::SetInt("STAGE_NUM", stage);
}

// A "StageRoot" object with the table manager, for boards to be built under.
inline eng::GameObject* CreateStageRoot() {
    eng::GameObject* root = eng::GameObject::Create("StageRoot");
    root->AddComponent<StageDataConfigManager>();
    return root;
}

// Builds the chosen stage's board on `root` with its tiles under `panelParent`.
inline StageManager* BuildBoard(eng::GameObject* root, eng::Transform* panelParent) {
    auto* board = root->AddComponent<StageManager>();
    board->_StageDataConfigManager = root->GetComponent<StageDataConfigManager>();
    board->m_cPanelParent = panelParent;
    board->InitSetting();
    return board;
}

}  // namespace bench
