/*
 * Validates a table's outer shape sheet by sheet and stops at the first problem, leaving the rows
 * themselves unread.
 */
#include "src/common/TableSheet.h"

#include "engine/storage/JsonRead.h"

bool CheckTableSheets(const nlohmann::json& table, std::string& error) {
    const nlohmann::json* sheets = nullptr;
    if (!eng::ReadArray(table, "sheets", sheets, error)) return false;
    if (sheets->empty()) {
        error = "field \"sheets\" is empty; a table needs at least one sheet";
        return false;
    }
    for (size_t s = 0; s < sheets->size(); ++s) {
        const nlohmann::json& sheet = (*sheets)[s];
        std::string name;
        const nlohmann::json* list = nullptr;
        if (!eng::ReadString(sheet, "name", name, error, eng::JsonField::Optional) ||
            !eng::ReadArray(sheet, "list", list, error)) {
            // Puts the sheet's index before the reader's message, so trouble in the third sheet
            // starts with sheets[2].
            error = "sheets[" + std::to_string(s) + "]: " + error;
            return false;
        }
    }
    return true;
}
