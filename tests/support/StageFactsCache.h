#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "src/board/StageManager.h"
#include "src/stagekit/StageRules.h"
#include "tests/support/StageFixture.h"

// The content rules hold over the whole stage set, but grading it takes minutes: each
// stage's facts are gathered by a test of its own (side by side) and kept in a folder of
// the build, where the tests of the rules read them. A kept file names the stage files it
// was gathered from, so facts of a stage changed since are not taken for its own.
namespace test {

inline std::filesystem::path StageFactsFolder() { return RAILSKETCH_STAGE_FACTS_DIR; }

// What the facts depend on besides the game's code: the stage's map and the stage table.
inline std::string StageSourcesStamp(int number) {
    std::string text;
    const std::filesystem::path assets = RepoRoot() / "assets";
    for (const std::filesystem::path& file :
         {assets / "StageJson" / (StageManager::StageName(number) + ".json"),
          assets / "Tables" / "StageDataConfig.json", assets / "Tiles" / "TileCatalogue.json"}) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text += all.str();
        text += '\0';
    }
    return std::to_string(std::hash<std::string>{}(text));
}

inline nlohmann::json FactsToJson(const StageRules::Facts& f) {
    nlohmann::json areas = nlohmann::json::array();
    for (const Vector2Int& cell : f.twoAnchorAreas) areas.push_back({cell.x, cell.y});
    nlohmann::json ideas = nlohmann::json::array();
    for (const eStageIdea idea : f.ideas) ideas.push_back(std::string(StageIdeas::Name(idea)));
    return {{"number", f.number}, {"score", f.score}, {"collisions", f.collisions}, {"traps", f.traps},
            {"timed", f.timed},   {"reach", f.reach}, {"choices", f.decisions},     {"twoAnchorAreas", areas},
            {"blank", f.blank},   {"ideas", ideas}};
}

inline void KeepFacts(const StageRules::Facts& f) {
    std::filesystem::create_directories(StageFactsFolder());
    const std::filesystem::path file = StageFactsFolder() / (StageManager::StageName(f.number) + ".json");
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary);
        out << nlohmann::json{{"stamp", StageSourcesStamp(f.number)}, {"facts", FactsToJson(f)}}.dump();
    }
    std::filesystem::rename(part, file);
}

// The kept facts of stage `number`; nullopt with the reason when there are none or they
// were gathered from other stage files.
inline std::optional<StageRules::Facts> KeptFacts(int number, std::string& why) {
    const std::string name = StageManager::StageName(number);
    const nlohmann::json kept =
        nlohmann::json::parse(std::ifstream(StageFactsFolder() / (name + ".json")), nullptr, false);
    if (!kept.is_object() || !kept.contains("facts")) {
        why = name + ": no facts kept (its ShippedStageFacts test has not run)";
        return std::nullopt;
    }
    if (kept.value("stamp", "") != StageSourcesStamp(number)) {
        why = name + ": its facts were gathered from other stage files";
        return std::nullopt;
    }
    try {
        const nlohmann::json& j = kept["facts"];
        StageRules::Facts f;
        f.number = j.at("number").get<int>();
        f.score = j.at("score").get<int>();
        f.collisions = j.at("collisions").get<long long>();
        f.traps = j.at("traps").get<int>();
        f.timed = j.at("timed").get<bool>();
        f.reach = j.at("reach").get<double>();
        f.decisions = j.at("choices").get<int>();
        for (const auto& cell : j.at("twoAnchorAreas"))
            f.twoAnchorAreas.emplace_back(cell.at(0).get<int>(), cell.at(1).get<int>());
        f.blank = j.at("blank").get<double>();
        for (const auto& idea : j.at("ideas")) {
            const std::optional<eStageIdea> parsed = StageIdeas::Parse(idea.get<std::string>());
            if (!parsed) throw std::runtime_error("unknown idea " + idea.get<std::string>());
            f.ideas.push_back(*parsed);
        }
        return f;
    } catch (const std::exception& e) {
        why = name + ": kept facts unreadable: " + e.what();
        return std::nullopt;
    }
}

}  // namespace test
