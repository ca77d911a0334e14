#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// The skin table: row n (from 0) is skin n + 1, so the row count is the number of skins.
class SelectSkinData : public EntityTable<SelectSkinData> {
public:
    static constexpr std::string_view TableName = "SelectSkinData";

    struct Param {
        int Id = 0;
        // Number of the cargo-car model that runs behind this skin's locomotive.
        int RearNum = 0;

        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    // Rows of the first sheet (the only one the game reads); empty without sheets.
    const std::vector<Param>& Rows() const;

    static std::optional<SelectSkinData> FromJson(const nlohmann::json& json, std::string& error);
};
