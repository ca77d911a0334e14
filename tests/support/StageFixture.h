#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace test {

inline std::filesystem::path RepoRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Rows of the shipped stage table: the number of stages the game plays; 0 when the table
// cannot be read (the tests that use it then find no stages and fail on that).
inline int ShippedStageCount() {
    const nlohmann::json table = nlohmann::json::parse(
        std::ifstream(RepoRoot() / "assets" / "Tables" / "StageDataConfig.json"), nullptr, false);
    if (!table.is_object() || !table.contains("sheets") || !table["sheets"].is_array() || table["sheets"].empty())
        return 0;
    const nlohmann::json& list = table["sheets"][0]["list"];
    return list.is_array() ? static_cast<int>(list.size()) : 0;
}

// A stage kept under tests/fixtures/<name>: Stage.json (the map), Row.json (its stage
// table row), BackGround.json and FieldItem.json. Copies the shipped assets into
// `assets` (without sounds and fonts) and puts the fixture in place of stage `number`.
inline void InstallStageFixture(const std::filesystem::path& assets, const std::string& name, int number = 1) {
    namespace fs = std::filesystem;
    const fs::path shipped = RepoRoot() / "assets";
    for (const char* folder : {"Anim", "Image", "Prefabs", "Settings", "StageJson", "Tables", "Tiles"})
        fs::copy(shipped / folder, assets / folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
    const fs::path from = RepoRoot() / "tests" / "fixtures" / name;
    const std::string stage = (number < 10 ? "Stage0" : "Stage") + std::to_string(number);
    const auto place = [&](const char* file, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(from / file, to, fs::copy_options::overwrite_existing);
    };
    place("Stage.json", assets / "StageJson" / (stage + ".json"));
    place("BackGround.json", assets / "Prefabs/MainGame/BackGround" / (stage + ".json"));
    place("FieldItem.json", assets / "Prefabs/MainGame/FieldItemData" / (stage + ".json"));

    const fs::path tableFile = assets / "Tables" / "StageDataConfig.json";
    nlohmann::json table = nlohmann::json::parse(std::ifstream(tableFile));
    nlohmann::json row = nlohmann::json::parse(std::ifstream(from / "Row.json"));
    row["StageName"] = stage;
    table["sheets"][0]["list"][number - 1] = row;
    std::ofstream(tableFile, std::ios::trunc) << table.dump(2);
}

}  // namespace test
