#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// The skin shop's prices: the price of the next skin by the number of skins still
// unowned. Row k holds RemainingNum k + 1.
class PriceData : public EntityTable<PriceData> {
public:
    static constexpr std::string_view TableName = "PriceData";

    struct Param {
        int RemainingNum = 0;
        int Price = 0;

        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    // Rows of the first sheet (the only one the game reads); empty without sheets.
    const std::vector<Param>& Rows() const;

    static std::optional<PriceData> FromJson(const nlohmann::json& json, std::string& error);
};
