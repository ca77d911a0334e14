#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonRead.h"

// One sheet of a designer-edited table: its name and its rows. Tables are stored as
// {"sheets":[{"name":..., "list":[rows]}]}; the game reads only the first sheet.
template <typename Row>
struct TableSheet {
    std::string name;
    std::vector<Row> list;
};

// Checks the outer shape of a table: "sheets" is a non-empty array of objects, each with
// an optional string "name" and an array "list". On failure `error` says where.
bool CheckTableSheets(const nlohmann::json& table, std::string& error);

// Reads every sheet, each row through Row::FromJson(const nlohmann::json&, std::string&)
// -> std::optional<Row>. On failure `error` names the sheet and row, e.g.
// sheets[0].list[3]: field "StageName": expected a string, got number.
template <typename Row>
std::optional<std::vector<TableSheet<Row>>> ReadTableSheets(const nlohmann::json& table, std::string& error) {
    if (!CheckTableSheets(table, error)) return std::nullopt;
    std::vector<TableSheet<Row>> sheets;
    const nlohmann::json& sheetsJson = table["sheets"];
    for (size_t s = 0; s < sheetsJson.size(); ++s) {
        const nlohmann::json& sheetJson = sheetsJson[s];
        TableSheet<Row> sheet;
        std::string ignored;  // CheckTableSheets has vetted the name already
        eng::ReadString(sheetJson, "name", sheet.name, ignored, eng::JsonField::Optional);
        const nlohmann::json& rows = sheetJson["list"];
        sheet.list.reserve(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            std::string rowError;
            std::optional<Row> row = Row::FromJson(rows[r], rowError);
            if (!row) {
                error = "sheets[" + std::to_string(s) + "].list[" + std::to_string(r) + "]: " + rowError;
                return std::nullopt;
            }
            sheet.list.push_back(std::move(*row));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Rows of the first sheet (the only one the game reads); empty without sheets.
template <typename Row>
const std::vector<Row>& FirstSheetRows(const std::vector<TableSheet<Row>>& sheets) {
    static const std::vector<Row> none;
    return sheets.empty() ? none : sheets.front().list;
}

// Reads a table whose rows are Table::Param into a Table's `sheets`.
template <typename Table>
std::optional<Table> ReadSheetTable(const nlohmann::json& json, std::string& error) {
    auto read = ReadTableSheets<typename Table::Param>(json, error);
    if (!read) return std::nullopt;
    Table table;
    table.sheets = std::move(*read);
    return table;
}
