#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// The shop's second shelf: board looks, each a tile colour the player may buy and then
// use on every stage instead of the stage's own. Row n (from 0) is look n + 1.
class BoardLookData : public EntityTable<BoardLookData> {
public:
    static constexpr std::string_view TableName = "BoardLookData";
    // Per look "LOOK_1" ... with a SkinPanel::STATUS value, as the skins keep theirs.
    static constexpr std::string_view kLookKeyPrefix = "LOOK_";
    // The look in use; 0 (or none) for each stage's own colour.
    static constexpr std::string_view kSelectedKey = "SELECT_LOOK_NUM";

    struct Param {
        int Id = 0;
        std::string Name;
        std::string Stage_Color;  // a "StageDataConfig" tile colour: 緑, オレンジ, 白 or ピンク
        int Price = 0;
        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };
    std::vector<TableSheet<Param>> sheets;
    // Rows of the first sheet; empty without sheets.
    const std::vector<Param>& Rows() const;
    // Refuses a colour the board does not have and a price below 1.
    static std::optional<BoardLookData> FromJson(const nlohmann::json& json, std::string& error);

    static std::string LookKey(int id);
    // The tile colour the board of any stage takes now: the look in use, or none.
    static std::optional<std::string> SelectedColour();
};
