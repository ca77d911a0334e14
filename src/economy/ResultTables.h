#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// The coin multipliers the results offer, with their relative weights. The results
// read rows 0 to 4.
class GetCoinData : public EntityTable<GetCoinData> {
public:
    static constexpr std::string_view TableName = "GetCoinData";
    static constexpr size_t kRowsRead = 5;

    struct Param {
        int MultipleCoin = 0;
        int Probability = 0;

        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    const std::vector<Param>& Rows() const;

    // Also refuses a first sheet shorter than kRowsRead or with repeated multipliers.
    static std::optional<GetCoinData> FromJson(const nlohmann::json& json, std::string& error);
};

// The prizes of the surprise box: row 0 a scratch ticket (its coins are paid instead
// when the ticket stock is full), rows 1 and 2 coins.
class SurpriseData : public EntityTable<SurpriseData> {
public:
    static constexpr std::string_view TableName = "SurpriseData";
    static constexpr size_t kRowsRead = 3;

    struct Param {
        int CoinNum = 0;
        int Probability = 0;

        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    const std::vector<Param>& Rows() const;

    // Also refuses a first sheet shorter than kRowsRead.
    static std::optional<SurpriseData> FromJson(const nlohmann::json& json, std::string& error);
};
