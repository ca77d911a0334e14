/*
 * Decides whether a board shows a teaching idea and lists the tiles that prove it. FocusOf counts
 * the trains first; the train-count ideas then collect start and goal cells from AttributeData,
 * while the others look up the MapData numbers in the tile catalogue and test each tile. An empty
 * list means the idea is absent, which is what Shows relies on. Nothing is kept between calls
 * except the list that All builds on first use.
 */
#include "src/board/StageIdeas.h"

#include <array>
#include <utility>

namespace {

using Focus = StageIdeas::Focus;

// All, Name and Parse read this one table, so its order is the order All returns. An idea left out
// here would be named "?" and could not be parsed.
constexpr std::array<std::pair<eStageIdea, std::string_view>, 7> kNames = {{
    {eStageIdea::TwoTrains, "TwoTrains"},
    {eStageIdea::SharedCrossing, "SharedCrossing"},
    {eStageIdea::TwoLineArea, "TwoLineArea"},
    {eStageIdea::BigArea, "BigArea"},
    {eStageIdea::ThreeLineArea, "ThreeLineArea"},
    {eStageIdea::ThreeTrains, "ThreeTrains"},
    {eStageIdea::FourTrains, "FourTrains"},
}};

// Attribute numbers: starts 1 to 4, goals 5 to 8, by train.
constexpr int kFirstGoal = 5;
constexpr int kLastGoal = 8;

// A zero or negative side gives 0 cells, so the scanning loops do not run and CellOf does not
// divide by a zero width.
size_t CellCount(const MapDataJson& map) {
    return map.MapWidth > 0 && map.MapHeight > 0
               ? static_cast<size_t>(map.MapWidth) * static_cast<size_t>(map.MapHeight)
               : 0;
}

Vector2Int CellOf(const MapDataJson& map, size_t index) {
    return Vector2Int(static_cast<int>(index) % map.MapWidth, static_cast<int>(index) / map.MapWidth);
}

// Track names count by their ending, in either direction of travel. One tile must carry both a TB
// or BT track and an LR or RL track; a draw area does not qualify.
bool IsCrossing(const TileCatalogue::Tile& tile) {
    bool northSouth = false;
    bool westEast = false;
    for (const TileCatalogue::Track& track : tile.tracks) {
        northSouth = northSouth || track.name.ends_with("TB") || track.name.ends_with("BT");
        westEast = westEast || track.name.ends_with("LR") || track.name.ends_with("RL");
    }
    return tile.type == PanelBreed::ePanelType::Panel && northSouth && westEast;
}

// The thresholds overlap: an area with 3 slots shows both TwoLineArea and ThreeLineArea, and one
// of size 2 or more shows BigArea as well.
bool AreaShows(eStageIdea idea, const TileCatalogue::Tile& tile) {
    if (tile.type != PanelBreed::ePanelType::DrawArea) return false;
    switch (idea) {
        case eStageIdea::TwoLineArea:
            return tile.slots >= 2;
        case eStageIdea::BigArea:
            return tile.size >= 2;
        case eStageIdea::ThreeLineArea:
            return tile.slots >= 3;
        default:
            return false;
    }
}

// The starts and goals of the trains, or nothing when the stage has fewer than `least`.
std::vector<Focus> StartsAndGoals(const MapDataJson& map, int trains, int least) {
    std::vector<Focus> focus;
    if (trains < least) return focus;
    for (size_t i = 0; i < CellCount(map) && i < map.AttributeData.size(); ++i) {
        const int v = map.AttributeData[i];
        // Brings starts and goals to the same train number: start 2 stays 2, and goal 6 gives 6 -
        // 5 + 1 = 2.
        const int train = v >= kFirstGoal ? v - kFirstGoal + 1 : v;
        if (v <= 0 || v > kLastGoal || train > trains) continue;
        focus.push_back({CellOf(map, i), 1});
    }
    return focus;
}

}  // namespace

const std::vector<eStageIdea>& StageIdeas::All() {
    static const std::vector<eStageIdea> all = [] {
        std::vector<eStageIdea> ideas;
        for (const auto& entry : kNames) ideas.push_back(entry.first);
        return ideas;
    }();
    return all;
}

std::string_view StageIdeas::Name(eStageIdea idea) {
    for (const auto& [value, name] : kNames) {
        if (value == idea) return name;
    }
    return "?";
}

std::optional<eStageIdea> StageIdeas::Parse(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

int StageIdeas::TrainsOf(const MapDataJson& map) {
    int trains = 0;
    for (size_t i = 0; i < CellCount(map) && i < map.AttributeData.size(); ++i) {
        if (map.AttributeData[i] >= 1 && map.AttributeData[i] < kFirstGoal) ++trains;
    }
    return trains;
}

std::vector<Focus> StageIdeas::FocusOf(eStageIdea idea, const MapDataJson& map, const TileCatalogue& catalogue) {
    const int trains = TrainsOf(map);
    switch (idea) {
        case eStageIdea::TwoTrains:
            return StartsAndGoals(map, trains, 2);
        case eStageIdea::ThreeTrains:
            return StartsAndGoals(map, trains, 3);
        case eStageIdea::FourTrains:
            return StartsAndGoals(map, trains, 4);
        default:
            break;
    }
    std::vector<Focus> focus;
    if (idea == eStageIdea::SharedCrossing && trains < 2) return focus;
    for (size_t i = 0; i < CellCount(map) && i < map.MapData.size(); ++i) {
        const int number = map.MapData[i];
        // Numbers outside the catalogue place no tile, so they are skipped before being used as an
        // index.
        if (number < 0 || number >= static_cast<int>(catalogue.tiles.size())) continue;
        const TileCatalogue::Tile& tile = catalogue.tiles[static_cast<size_t>(number)];
        const bool shows = idea == eStageIdea::SharedCrossing ? IsCrossing(tile) : AreaShows(idea, tile);
        if (shows) focus.push_back({CellOf(map, i), tile.size});
    }
    return focus;
}
