#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// The prizes of the scratch card. Row 0 is the grand prize (Item_No 1; its coins are
// paid when every skin is owned); rows 1 and up are the normal prizes, each with its
// chance per panel and how many panels of one card may show it.
class ScratchContentData : public EntityTable<ScratchContentData> {
public:
    static constexpr std::string_view cSCRIPTABLE_OBJECT_NAME = "ScratchContentData";
    static constexpr int kGrandPrizeItemNo = 1;
    static constexpr int kTypeCoin = 0;
    static constexpr int kTypeExperience = 1;
    // A card has 9 panels and the first is always a normal prize, so the normal rows
    // must be able to fill at least 8 of them.
    static constexpr int kMinNormalPanels = 8;

    struct Param {
        int Item_No = 0;
        int Item_Type = 0;
        int AddParam = 0;
        int Max = 0;
        float Rate = 0.0f;

        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    // Rows of the first sheet; empty without sheets.
    const std::vector<Param>& Rows() const;
    // The first row with that Item_No, or null.
    const Param* GetParamByItemNo(int itemNo) const;

    // What is wrong with the rows for a card that can always be filled, or empty.
    static std::string Validate(const std::vector<Param>& rows);

    // Refuses a table that Validate finds fault with.
    static std::optional<ScratchContentData> FromJson(const nlohmann::json& json, std::string& error);
};
