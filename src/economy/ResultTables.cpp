/*
 * Turns parsed JSON into two tables of weighted coin rows, one of multipliers and one of surprise
 * amounts. Each table's FromJson reads the sheets, then checks the first sheet, which Rows() hands
 * out. A table comes back only when its checks pass; otherwise the result is nullopt.
 */
#include "src/economy/ResultTables.h"

#include <set>

#include "engine/storage/JsonRead.h"

std::optional<GetCoinData::Param> GetCoinData::Param::FromJson(const nlohmann::json& row,
                                                               std::string& error) {
    Param param;
    // The || stops at the first field that fails, so Probability is not read after a bad
    // MultipleCoin.
    if (!eng::ReadInt(row, "MultipleCoin", param.MultipleCoin, error) ||
        !eng::ReadInt(row, "Probability", param.Probability, error)) {
        return std::nullopt;
    }
    return param;
}

const std::vector<GetCoinData::Param>& GetCoinData::Rows() const { return FirstSheetRows(sheets); }

std::optional<GetCoinData> GetCoinData::FromJson(const nlohmann::json& json, std::string& error) {
    std::optional<GetCoinData> table = ReadSheetTable<GetCoinData>(json, error);
    if (!table) return std::nullopt;
    const auto& rows = table->Rows();
    // Must precede the loop below, which indexes kRowsRead rows without a bounds check. Extra rows
    // are accepted.
    if (rows.size() < kRowsRead) {
        error =
            "sheets[0] holds " + std::to_string(rows.size()) + " rows, needs " + std::to_string(kRowsRead);
        return std::nullopt;
    }
    std::set<int> seen;
    for (size_t i = 0; i < kRowsRead; ++i) {
        // insert().second is false for a value already seen: multipliers 2, 3, 2 fail at index 2.
        // Rows past kRowsRead may repeat.
        if (!seen.insert(rows[i].MultipleCoin).second) {
            error = "sheets[0].list[" + std::to_string(i) + "]: MultipleCoin " +
                    std::to_string(rows[i].MultipleCoin) + " repeats an earlier row";
            return std::nullopt;
        }
    }
    return table;
}

std::optional<SurpriseData::Param> SurpriseData::Param::FromJson(const nlohmann::json& row,
                                                                 std::string& error) {
    Param param;
    if (!eng::ReadInt(row, "CoinNum", param.CoinNum, error) ||
        !eng::ReadInt(row, "Probability", param.Probability, error)) {
        return std::nullopt;
    }
    return param;
}

const std::vector<SurpriseData::Param>& SurpriseData::Rows() const { return FirstSheetRows(sheets); }

std::optional<SurpriseData> SurpriseData::FromJson(const nlohmann::json& json, std::string& error) {
    std::optional<SurpriseData> table = ReadSheetTable<SurpriseData>(json, error);
    if (!table) return std::nullopt;
    // Only the count is checked here; equal CoinNum values are allowed.
    if (table->Rows().size() < kRowsRead) {
        error = "sheets[0] holds " + std::to_string(table->Rows().size()) + " rows, needs " +
                std::to_string(kRowsRead);
        return std::nullopt;
    }
    return table;
}
