/*
 * Reads the prize table of the scratch card from JSON and refuses one that could not fill a card.
 * FromJson lets ReadSheetTable parse the sheets, then hands the rows of the first sheet to
 * Validate, which answers with a fault text or an empty string. Row 0 is held to the rules of the
 * grand prize, the rows after it to those of the normal prizes.
 */
#include "src/economy/ScratchContentData.h"

#include <cmath>

#include "engine/storage/JsonRead.h"

std::optional<ScratchContentData::Param> ScratchContentData::Param::FromJson(const nlohmann::json& row,
                                                                             std::string& error) {
    Param param;
    // Stops at the first field that cannot be read, so a half-filled Param is never returned.
    if (!eng::ReadInt(row, "Item_No", param.Item_No, error) ||
        !eng::ReadInt(row, "Item_Type", param.Item_Type, error) ||
        !eng::ReadInt(row, "AddParam", param.AddParam, error) ||
        !eng::ReadInt(row, "Max", param.Max, error) || !eng::ReadFloat(row, "Rate", param.Rate, error)) {
        return std::nullopt;
    }
    return param;
}

const std::vector<ScratchContentData::Param>& ScratchContentData::Rows() const {
    return FirstSheetRows(sheets);
}

const ScratchContentData::Param* ScratchContentData::GetParamByItemNo(int itemNo) const {
    for (const Param& row : Rows()) {
        if (row.Item_No == itemNo) return &row;
    }
    return nullptr;
}

std::string ScratchContentData::Validate(const std::vector<Param>& rows) {
    if (rows.size() < 2)
        return "sheets[0] holds " + std::to_string(rows.size()) +
               " rows, needs the grand prize and at least one more";
    const Param& grand = rows.front();
    if (grand.Item_No != kGrandPrizeItemNo)
        return "sheets[0].list[0]: the grand prize must have Item_No 1, has " + std::to_string(grand.Item_No);
    if (grand.Item_Type != kTypeCoin)
        return "sheets[0].list[0]: the grand prize must be of Item_Type 0 (coins), is " +
               std::to_string(grand.Item_Type);
    if (grand.AddParam < 0)
        return "sheets[0].list[0]: AddParam " + std::to_string(grand.AddParam) + " is negative";
    // The sum of Max is how many normal prizes the draw can give before its rows run out: Max 5
    // and 2 allow 7, one short of the 8 needed, and the table is refused.
    int allowed = 0;
    double total = 0.0;
    for (size_t i = 1; i < rows.size(); ++i) {
        const Param& row = rows[i];
        const std::string where = "sheets[0].list[" + std::to_string(i) + "]: ";
        // ScratchManager tells the grand prize by this number, so a normal row carrying it could
        // be paid as a skin.
        if (row.Item_No == kGrandPrizeItemNo) return where + "Item_No 1 is kept for the grand prize";
        if (row.Item_Type != kTypeCoin && row.Item_Type != kTypeExperience)
            return where + "Item_Type must be 0 (coins) or 1 (experience), is " +
                   std::to_string(row.Item_Type);
        if (row.AddParam < 0) return where + "AddParam " + std::to_string(row.AddParam) + " is negative";
        if (row.Max < 1) return where + "Max " + std::to_string(row.Max) + " must be at least 1";
        // NaN compares false with both bounds and would pass the range test alone, hence isfinite.
        if (!std::isfinite(row.Rate) || row.Rate < 0.0f || row.Rate > 1.0f)
            return where + "Rate " + std::to_string(row.Rate) + " is outside [0, 1]";
        allowed += row.Max;
        total += row.Rate;
    }
    if (allowed < kMinNormalPanels)
        return "the Max values of rows 1 and up allow " + std::to_string(allowed) + " panels, a card needs " +
               std::to_string(kMinNormalPanels);
    // A little slack for rates written as decimals that do not add up exactly in floats.
    if (total > 1.0 + 1e-4)
        return "the Rates of rows 1 and up add up to " + std::to_string(total) + ", more than 1";
    return "";
}

std::optional<ScratchContentData> ScratchContentData::FromJson(const nlohmann::json& json,
                                                               std::string& error) {
    std::optional<ScratchContentData> table = ReadSheetTable<ScratchContentData>(json, error);
    if (!table) return std::nullopt;
    // An empty text means no fault; otherwise the parsed table is dropped and the text goes to the
    // caller.
    if (std::string fault = Validate(table->Rows()); !fault.empty()) {
        error = std::move(fault);
        return std::nullopt;
    }
    return table;
}
