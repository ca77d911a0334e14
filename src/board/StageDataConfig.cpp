/*
 * Reads the stage table from JSON, turning a row into a Param with one stage's colours and train
 * directions. A row that fails to read gives no Param, and the reason is left in error.
 */
#include "src/board/StageDataConfig.h"

#include "engine/storage/JsonRead.h"

std::optional<StageDataConfig::Param> StageDataConfig::Param::FromJson(const nlohmann::json& row,
                                                                       std::string& error) {
    Param param;
    const std::pair<const char*, std::string*> fields[] = {
        {"StageName", &param.StageName},         {"Stage_Color", &param.Stage_Color},
        {"TrainColor_01", &param.TrainColor_01}, {"StartTrainDir_01", &param.StartTrainDir_01},
        {"TrainColor_02", &param.TrainColor_02}, {"StartTrainDir_02", &param.StartTrainDir_02},
        {"TrainColor_03", &param.TrainColor_03}, {"StartTrainDir_03", &param.StartTrainDir_03},
    };
    // The fields listed above are required: the first that cannot be read ends the row.
    for (const auto& [key, out] : fields) {
        if (!eng::ReadString(row, key, *out, error)) return std::nullopt;
    }
    // Train 4 is read apart, as a row may leave it out; its fields then keep the default from
    // their declaration.
    if (!eng::ReadString(row, "TrainColor_04", param.TrainColor_04, error, eng::JsonField::Optional) ||
        !eng::ReadString(row, "StartTrainDir_04", param.StartTrainDir_04, error, eng::JsonField::Optional))
        return std::nullopt;
    return param;
}

const std::vector<StageDataConfig::Param>& StageDataConfig::Rows() const { return FirstSheetRows(sheets); }

std::optional<StageDataConfig> StageDataConfig::FromJson(const nlohmann::json& json, std::string& error) {
    return ReadSheetTable<StageDataConfig>(json, error);
}
