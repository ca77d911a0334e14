#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// Colours per stage, kept for the designers' tools; the game itself reads StageDataConfig.
class StageColorData : public EntityTable<StageColorData> {
public:
    struct Param {
        std::string StageName;
        std::string Stage_Color;
        std::string TrainColor_01;
        std::string TrainColor_02;
        std::string TrainColor_03;
        std::string TrainColor_04 = "なし";  // optional in a row

        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    static std::optional<StageColorData> FromJson(const nlohmann::json& json, std::string& error);
};
