/*
 * Reads the shop's board looks from JSON and works out which tile colour the player has chosen.
 * Param::FromJson refuses a row with an unreadable field, an unknown colour or a price below 1.
 * SelectedColour joins the loaded rows with two PlayerPrefs entries, the selected id and that
 * look's own status, and gives nothing unless both agree with the table.
 */
#include "src/economy/BoardLookData.h"

#include "engine/storage/JsonRead.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
constexpr const char* kColours[] = {"緑", "オレンジ", "白", "ピンク"};
}  // namespace

std::optional<BoardLookData::Param> BoardLookData::Param::FromJson(const nlohmann::json& row,
                                                                   std::string& error) {
    Param param;
    if (!eng::ReadInt(row, "Id", param.Id, error) || !eng::ReadString(row, "Name", param.Name, error) ||
        !eng::ReadString(row, "Stage_Color", param.Stage_Color, error) ||
        !eng::ReadInt(row, "Price", param.Price, error)) {
        return std::nullopt;
    }
    bool known = false;
    for (const char* colour : kColours) known = known || param.Stage_Color == colour;
    if (!known) {
        error = "Stage_Color \"" + param.Stage_Color + "\" is not 緑, オレンジ, 白 or ピンク";
        return std::nullopt;
    }
    if (param.Price < 1) {
        error = "Price " + std::to_string(param.Price) + " must be at least 1";
        return std::nullopt;
    }
    return param;
}

const std::vector<BoardLookData::Param>& BoardLookData::Rows() const { return FirstSheetRows(sheets); }

std::optional<BoardLookData> BoardLookData::FromJson(const nlohmann::json& json, std::string& error) {
    return ReadSheetTable<BoardLookData>(json, error);
}

std::string BoardLookData::LookKey(int id) { return std::string(kLookKeyPrefix) + std::to_string(id); }

std::optional<std::string> BoardLookData::SelectedColour() {
    // An absent key reads as 0, which means that each stage keeps its own colour.
    const int id = eng::PlayerPrefs::GetInt(kSelectedKey, 0);
    if (id < 1) return std::nullopt;
    const BoardLookData* table = GetInstance(TableName);
    // Ids start at 1 and rows at 0: with four rows, id 4 reads row 3 and id 5 gives none.
    if (!table || id > static_cast<int>(table->Rows().size())) return std::nullopt;
    // Only a look the player owns (a hand-edited store may say otherwise).
    if (eng::PlayerPrefs::GetInt(LookKey(id), 0) < 1) return std::nullopt;
    return table->Rows()[static_cast<size_t>(id - 1)].Stage_Color;
}
