/*
 * Keeps stages made at run time in two in-memory tables, rows by stage name and looks by stage
 * number, and serves their files as resource overlays. Add parses the row first, then hands four
 * texts to ResourceLoader under paths ending in the stage name, and stores the row last. Looks go
 * in separately through SetPack, and Clear empties both tables along with the overlays.
 */
#include "src/board/GeneratedStages.h"

#include "engine/storage/ResourceLoader.h"
#include "src/board/StageManager.h"

std::map<std::string, StageDataConfig::Param>& GeneratedStages::Rows() {
    static std::map<std::string, StageDataConfig::Param> rows;
    return rows;
}

bool GeneratedStages::Add(const std::string& stageName, const Files& files, std::string* error) {
    std::string problem;
    std::optional<StageDataConfig::Param> row = StageDataConfig::Param::FromJson(files.row, problem);
    if (!row) {
        if (error) *error = stageName + ": its table row is malformed: " + problem;
        return false;
    }
    // The caller's name replaces whatever the row held, so the row agrees with its map key and the
    // paths below.
    row->StageName = stageName;
    const std::pair<std::string, std::string> served[] = {
        {std::string(StageManager::StageJsonFolder) + stageName, files.map},
        {"Prefabs/MainGame/BackGround/" + stageName, files.background.dump()},
        {"Prefabs/MainGame/FieldItemData/" + stageName, files.items.dump()},
        {"StageSolutions/" + stageName, files.solution.dump()},
    };
    for (const auto& [path, text] : served) {
        if (!eng::ResourceLoader::SetOverlay(path, text)) {
            if (error) *error = stageName + ": cannot serve " + path;
            return false;
        }
    }
    // Stored only once every overlay was accepted, so Has does not report a new stage whose files
    // were refused.
    Rows()[stageName] = std::move(*row);
    return true;
}

bool GeneratedStages::Has(const std::string& stageName) { return Rows().count(stageName) > 0; }

// The pointer survives adding other stages, since map nodes do not move, but dangles after Clear.
const StageDataConfig::Param* GeneratedStages::Row(const std::string& stageName) {
    const auto it = Rows().find(stageName);
    return it == Rows().end() ? nullptr : &it->second;
}

std::map<int, StagePackData::Param>& GeneratedStages::Packs() {
    static std::map<int, StagePackData::Param> packs;
    return packs;
}

bool GeneratedStages::SetPack(int number, const nlohmann::json& row, std::string* error) {
    std::string problem;
    std::optional<StagePackData::Param> pack = StagePackData::Param::FromJson(row, problem);
    if (!pack) {
        if (error) *error = "the look of stage " + std::to_string(number) + " is malformed: " + problem;
        return false;
    }
    // The table's rows number shipped stages; a made stage's look holds its own number.
    pack->FirstStage = pack->LastStage = number;
    // A malformed row returned above, so an earlier look for this number survives a failed call.
    Packs()[number] = std::move(*pack);
    return true;
}

const StagePackData::Param* GeneratedStages::Pack(int number) {
    const auto it = Packs().find(number);
    return it == Packs().end() ? nullptr : &it->second;
}

void GeneratedStages::Clear() {
    Rows().clear();
    Packs().clear();
    eng::ResourceLoader::ClearOverlays();
}
