#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/board/StageDataConfig.h"
#include "src/board/StagePackData.h"

// Stages made on the device (the daily puzzle, the stages after the last shipped one):
// their map, background, items and solution served by resource path from memory, and
// their table row, by stage name. Main thread only.
class GeneratedStages {
public:
    struct Files {
        std::string map;  // the stage map's text
        nlohmann::json background;
        nlohmann::json items;
        nlohmann::json solution;  // as StageSolution reads it
        nlohmann::json row;       // the stage table's row
    };

    // False, with the reason in `error` and nothing kept, when the row is not one.
    static bool Add(const std::string& stageName, const Files& files, std::string* error = nullptr);
    static bool Has(const std::string& stageName);
    static const StageDataConfig::Param* Row(const std::string& stageName);
    // A look of its own for stage `number` (the daily's), from a pack table's row whose
    // stage numbers are then set to `number`; false when the row is not a pack's.
    static bool SetPack(int number, const nlohmann::json& row, std::string* error = nullptr);
    static const StagePackData::Param* Pack(int number);
    // Forgets every made stage and the files served for them.
    static void Clear();

private:
    static std::map<std::string, StageDataConfig::Param>& Rows();
    static std::map<int, StagePackData::Param>& Packs();
};
