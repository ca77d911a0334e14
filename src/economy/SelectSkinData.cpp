/*
 * Turns the skin table's JSON into rows: the whole table goes through ReadSheetTable, one row
 * through Param, and Rows serves the first sheet.
 */
#include "src/economy/SelectSkinData.h"

#include "engine/storage/JsonRead.h"

std::optional<SelectSkinData::Param> SelectSkinData::Param::FromJson(const nlohmann::json& row,
                                                                     std::string& error) {
    Param param;
    // The first field that cannot be read rejects the row, and Id is tried first.
    if (!eng::ReadInt(row, "Id", param.Id, error) || !eng::ReadInt(row, "RearNum", param.RearNum, error)) {
        return std::nullopt;
    }
    return param;
}

const std::vector<SelectSkinData::Param>& SelectSkinData::Rows() const { return FirstSheetRows(sheets); }

std::optional<SelectSkinData> SelectSkinData::FromJson(const nlohmann::json& json, std::string& error) {
    return ReadSheetTable<SelectSkinData>(json, error);
}
