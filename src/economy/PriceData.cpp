/*
 * Turns the skin price table's JSON into rows and hands out those of the first sheet; a row in
 * which either number cannot be read is refused.
 */
#include "src/economy/PriceData.h"

#include "engine/storage/JsonRead.h"

std::optional<PriceData::Param> PriceData::Param::FromJson(const nlohmann::json& row, std::string& error) {
    Param param;
    if (!eng::ReadInt(row, "RemainingNum", param.RemainingNum, error) ||
        !eng::ReadInt(row, "Price", param.Price, error)) {
        return std::nullopt;
    }
    return param;
}

const std::vector<PriceData::Param>& PriceData::Rows() const { return FirstSheetRows(sheets); }

std::optional<PriceData> PriceData::FromJson(const nlohmann::json& json, std::string& error) {
    return ReadSheetTable<PriceData>(json, error);
}
