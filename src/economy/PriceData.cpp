/*
 * Turns price JSON into typed rows, passing failure up as an empty optional instead of a partial
 * table.
 */
#include "src/economy/PriceData.h"

#include "engine/storage/JsonRead.h"

std::optional<PriceData::Param> PriceData::Param::FromJson(const nlohmann::json& row, std::string& error) {
    Param param;
    // The first field that fails ends the reading, so a row is never returned half filled.
    if (!eng::ReadInt(row, "RemainingNum", param.RemainingNum, error) ||
        !eng::ReadInt(row, "Price", param.Price, error)) {
        return std::nullopt;
    }
    return param;
}

const std::vector<PriceData::Param>& PriceData::Rows() const {
    // Being static, the empty list outlives the call and can be returned by reference.
    static const std::vector<Param> none;
    return sheets.empty() ? none : sheets.front().list;
}

std::optional<PriceData> PriceData::FromJson(const nlohmann::json& json, std::string& error) {
    auto read = ReadTableSheets<Param>(json, error);
    if (!read) return std::nullopt;
    PriceData table;
    table.sheets = std::move(*read);
    return table;
}
