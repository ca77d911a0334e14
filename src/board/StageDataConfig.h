#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// The stage table: one row per stage, row n (from 1) being stage n.
class StageDataConfig : public EntityTable<StageDataConfig> {
public:
    struct Param {
        std::string StageName;
        std::string Stage_Color;
        std::string TrainColor_01;
        std::string StartTrainDir_01;
        std::string TrainColor_02;
        std::string StartTrainDir_02;
        std::string TrainColor_03;
        std::string StartTrainDir_03;
        // Train 4 is optional in a row: absent reads as "なし".
        std::string TrainColor_04 = "なし";
        std::string StartTrainDir_04 = "なし";

        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    // Rows of the first sheet (the only one the game reads); empty without sheets.
    const std::vector<Param>& Rows() const;

    static std::optional<StageDataConfig> FromJson(const nlohmann::json& json, std::string& error);
};
