#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "src/board/MapDataToJson.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageValidator.h"
#include "src/board/TileCatalogue.h"
#include "src/stagekit/StageGenerator.h"
#include "src/stagekit/StageSimulator.h"

namespace stagetool {

namespace {

using Json = nlohmann::ordered_json;

const char* const kTrainColours[4] = {"青", "緑", "赤", "黄"};
const char* const kTileColours[4] = {"緑", "オレンジ", "白", "ピンク"};

// The tile covering a cell (its own or a larger one placed up to three cells north-west),
// with its placing cell; null when none does.
const TileCatalogue::Tile* Covering(const MapDataJson& map, const TileCatalogue& catalogue, int column, int row,
                                    int& placingColumn, int& placingRow) {
    if (column < 0 || row < 0 || column >= map.MapWidth || row >= map.MapHeight) return nullptr;
    for (int r = row; r >= 0 && r > row - 4; --r) {
        for (int c = column; c >= 0 && c > column - 4; --c) {
            const int v = map.MapData[static_cast<size_t>(r * map.MapWidth + c)];
            if (v < 0 || v >= static_cast<int>(catalogue.tiles.size())) continue;
            const TileCatalogue::Tile& tile = catalogue.tiles[static_cast<size_t>(v)];
            if (c + tile.size <= column || r + tile.size <= row) continue;
            placingColumn = c;
            placingRow = r;
            return &tile;
        }
    }
    return nullptr;
}

// Whether the tile beside a cell, one step (dx, dy) away, meets it with track: a track end
// on the edge they share, or a draw area.
bool FacesTrack(const MapDataJson& map, const TileCatalogue& catalogue, int column, int row, int dx, int dy) {
    int pc = 0, pr = 0;
    const TileCatalogue::Tile* tile = Covering(map, catalogue, column + dx, row + dy, pc, pr);
    if (!tile) return false;
    if (tile->type == PanelBreed::ePanelType::DrawArea) return true;
    // The shared edge's midpoint, in the neighbour's own frame (x east, z north, 10 a cell).
    const eng::Vector3 edge((column - pc) * 10.0f + dx * 5.0f, 0.0f, (pr - row) * 10.0f - dy * 5.0f);
    for (const TileCatalogue::Track& track : tile->tracks) {
        if (glm::distance(track.points.front(), edge) < 0.01f || glm::distance(track.points.back(), edge) < 0.01f)
            return true;
    }
    return false;
}

// The start word of a straight start tile: the way on which the neighbour has track facing
// it, as the board's own fallback decides when the word is missing. "" when both or
// neither way fits.
std::string StartWord(const MapDataJson& map, const TileCatalogue& catalogue, int column, int row) {
    int pc = 0, pr = 0;
    const TileCatalogue::Tile* tile = Covering(map, catalogue, column, row, pc, pr);
    const std::string name = tile ? tile->name : "";
    auto pick = [](bool first, bool second, const char* a, const char* b) -> std::string {
        if (first == second) return "";
        return first ? a : b;
    };
    if (name.find("TB") != std::string::npos) {
        return pick(FacesTrack(map, catalogue, column, row, 0, -1), FacesTrack(map, catalogue, column, row, 0, 1),
                    "上", "下");
    }
    if (name.find("LR") != std::string::npos) {
        return pick(FacesTrack(map, catalogue, column, row, 1, 0), FacesTrack(map, catalogue, column, row, -1, 0),
                    "右", "左");
    }
    return "";
}

bool Save(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// Writes what follows from a stage's map into its other files, so a stage is laid out
// once: the goal markers of its background (scenery kept) and the train entries of its
// table row (a colour for each train, the start word where the row's word does not fit the
// track, "なし" past the last train). Then checks the stage as validate does.
int Author(const Invocation& invocation) {
    if (invocation.args.size() != 1) {
        std::fprintf(stderr, "usage: stagetool author [--assets DIR] StageNN\n");
        return kUsage;
    }
    const std::optional<int> number = StageSimulator::StageNumber(invocation.args[0]);
    if (!number) {
        std::fprintf(stderr, "stagetool author: '%s' is not a stage name like Stage07\n", invocation.args[0].c_str());
        return kUsage;
    }
    const std::string name = StageManager::StageName(*number);
    const std::filesystem::path& assets = invocation.assets;
    const std::filesystem::path mapFile = assets / StageManager::StageJsonFolder / (name + ".json");
    std::string problem;
    MapDataJson map;
    const std::optional<std::string> text = StageValidator::ReadFile(mapFile, problem);
    if (!text || !MapDataToJson::ParseRecord(*text, map, problem)) {
        std::fprintf(stderr, "stagetool author: %s: %s\n", mapFile.string().c_str(), problem.c_str());
        return kProblems;
    }
    const StageValidator validator(assets);
    const TileCatalogue* catalogue = validator.catalogue();
    if (!catalogue) {
        std::fprintf(stderr, "stagetool author: no tile catalogue under %s\n", assets.string().c_str());
        return kProblems;
    }

    // Goal markers: one on each goal cell, where the board puts the goal tile.
    const std::filesystem::path backgroundFile = assets / "Prefabs/MainGame/BackGround" / (name + ".json");
    Json background = StageGenerator::BackgroundFor(map);
    if (std::filesystem::exists(backgroundFile)) {
        const std::optional<std::string> old = StageValidator::ReadFile(backgroundFile, problem);
        Json kept = old ? Json::parse(*old, nullptr, false) : Json();
        if (kept.is_object()) {
            kept["goals"] = background["goals"];
            background = std::move(kept);
        }
    }
    if (!Save(backgroundFile, background.dump(2) + "\n")) {
        std::fprintf(stderr, "stagetool author: cannot write %s\n", backgroundFile.string().c_str());
        return kProblems;
    }

    // The table row: as many trains as the map starts, each with a colour and a start word.
    std::vector<std::pair<int, int>> starts(4, {-1, -1});
    int trains = 0;
    for (int r = 0; r < map.MapHeight; ++r) {
        for (int c = 0; c < map.MapWidth; ++c) {
            const int a = map.AttributeData[static_cast<size_t>(r * map.MapWidth + c)];
            if (a >= 1 && a <= 4) {
                starts[static_cast<size_t>(a - 1)] = {c, r};
                trains = std::max(trains, a);
            }
        }
    }
    const std::filesystem::path tableFile = assets / "Tables" / "StageDataConfig.json";
    const std::optional<std::string> tableText = StageValidator::ReadFile(tableFile, problem);
    Json table = tableText ? Json::parse(*tableText, nullptr, false) : Json();
    if (!table.is_object() || !table.contains("sheets") || !table["sheets"].is_array() || table["sheets"].empty() ||
        !table["sheets"][0].contains("list") || !table["sheets"][0]["list"].is_array()) {
        std::fprintf(stderr, "stagetool author: %s is not a stage table\n", tableFile.string().c_str());
        return kProblems;
    }
    Json& rows = table["sheets"][0]["list"];
    Json* row = nullptr;
    for (Json& candidate : rows)
        if (candidate.is_object() && candidate.value("StageName", "") == name) row = &candidate;
    if (!row) {
        if (static_cast<int>(rows.size()) != *number - 1) {
            std::fprintf(stderr, "stagetool author: the table has %zu rows; %s would not be row %d\n", rows.size(),
                         name.c_str(), *number);
            return kProblems;
        }
        rows.push_back({{"StageName", name}, {"Stage_Color", kTileColours[(*number - 1) % 4]}});
        row = &rows.back();
    }
    const char* numbers[4] = {"01", "02", "03", "04"};
    for (int t = 0; t < 4; ++t) {
        const std::string colourKey = std::string("TrainColor_") + numbers[t];
        const std::string wordKey = std::string("StartTrainDir_") + numbers[t];
        if (t >= trains) {
            // The fourth train's entries are optional; the first three are always written.
            if (t < 3 || row->contains(colourKey)) {
                (*row)[colourKey] = "なし";
                (*row)[wordKey] = "なし";
            }
            continue;
        }
        if (row->value(colourKey, "なし") == "なし") (*row)[colourKey] = kTrainColours[t];
        const auto [c, r] = starts[static_cast<size_t>(t)];
        const std::string derived = c < 0 ? "" : StartWord(map, *catalogue, c, r);
        if (!derived.empty()) (*row)[wordKey] = derived;
    }
    if (!Save(tableFile, table.dump(2) + "\n")) {
        std::fprintf(stderr, "stagetool author: cannot write %s\n", tableFile.string().c_str());
        return kProblems;
    }

    // What cannot be derived is only checked.
    const StageValidator recheck(assets);
    int problems = 0;
    for (const std::string& line : recheck.CheckStageFile(mapFile)) {
        std::printf("%s: %s\n", mapFile.string().c_str(), line.c_str());
        ++problems;
    }
    std::fprintf(stderr, "%s: %d train(s), %zu goal marker(s) written; %d problem(s)\n", name.c_str(), trains,
                 background["goals"].size(), problems);
    return problems == 0 ? kOk : kProblems;
}

}  // namespace stagetool
