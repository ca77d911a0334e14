/*
 * Reads rows of stage colours from JSON; a row that fails to read yields no Param, only the
 * message in error.
 */
#include "src/board/StageColorData.h"

#include "engine/storage/JsonRead.h"

std::optional<StageColorData::Param> StageColorData::Param::FromJson(const nlohmann::json& row,
                                                                     std::string& error) {
    Param param;
    const std::pair<const char*, std::string*> fields[] = {
        {"StageName", &param.StageName},         {"Stage_Color", &param.Stage_Color},
        {"TrainColor_01", &param.TrainColor_01}, {"TrainColor_02", &param.TrainColor_02},
        {"TrainColor_03", &param.TrainColor_03},
    };
    // The pairs point into param, so each read fills its field directly. The first failure ends
    // the row.
    for (const auto& [key, out] : fields) {
        if (!eng::ReadString(row, key, *out, error)) return std::nullopt;
    }
    // Kept out of the loop because a row may omit it.
    if (!eng::ReadString(row, "TrainColor_04", param.TrainColor_04, error, eng::JsonField::Optional))
        return std::nullopt;
    return param;
}

std::optional<StageColorData> StageColorData::FromJson(const nlohmann::json& json, std::string& error) {
    return ReadSheetTable<StageColorData>(json, error);
}
