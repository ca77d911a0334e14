/*
 * Lays out a scratch copy of an asset folder in which one stage stands as Stage01, so code that
 * reads assets from a folder can be pointed at a stage that is not shipped. The constructor copies
 * all but the stage maps and prefabs; Write then fills in the map, background, items and a one-row
 * table over those of the stage before, and drops the tables held in memory. The destructor
 * deletes the folder.
 */
#include "src/stagekit/ScratchAssets.h"

#include <unistd.h>

#include <fstream>

#include "src/board/StageDataConfig.h"
#include "src/board/TileCatalogue.h"
#include "src/economy/SelectSkinData.h"
#include "src/stagekit/StageGenerator.h"

namespace fs = std::filesystem;

ScratchAssets::ScratchAssets(const fs::path& assets, const std::string& tag) {
    static int made = 0;
    // The process id keeps two running programs apart, and the counter keeps two objects of one
    // program apart even when they share a tag.
    root_ = fs::temp_directory_path() /
            ("railsketch-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const auto& entry : fs::directory_iterator(assets)) {
        const std::string name = entry.path().filename().string();
        if (name == "StageJson" || name == "Prefabs") continue;
        fs::copy(entry.path(), root_ / name, fs::copy_options::recursive);
    }
}

ScratchAssets::~ScratchAssets() {
    // The error_code form reports a failed removal instead of throwing, since an exception leaving
    // a destructor would end the program.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ScratchAssets::WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void ScratchAssets::Write(const MapDataJson& map, const nlohmann::ordered_json& tableRow,
                          const nlohmann::ordered_json& background,
                          const nlohmann::ordered_json& items) const {
    WriteText(root_ / "StageJson/Stage01.json", StageGenerator::MapText(map));
    WriteText(root_ / "Prefabs/MainGame/BackGround/Stage01.json", background.dump(2));
    WriteText(root_ / "Prefabs/MainGame/FieldItemData/Stage01.json", items.dump(2));
    nlohmann::ordered_json row = tableRow;
    // Replaces whatever name the row came with, so that it agrees with the file names above.
    row["StageName"] = "Stage01";
    nlohmann::ordered_json table;
    table["sheets"] = nlohmann::ordered_json::array(
        {{{"name", "StageDataConfig"}, {"list", nlohmann::ordered_json::array({row})}}});
    WriteText(root_ / "Tables/StageDataConfig.json", table.dump(2));
    // The game keeps its tables once read; this stage is new.
    StageDataConfig::ResetForTests();
    TileCatalogue::ResetShared();
    SelectSkinData::ResetForTests();
}
