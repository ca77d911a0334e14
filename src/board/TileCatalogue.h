#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "src/board/BigPanelData.h"
#include "src/board/PanelBreed.h"
#include "src/common/Vector2Int.h"

// The tile templates of the game, in "MapData" index order, read from one data file.
// Positions are local to the tile: origin at the centre of its placing (north-west)
// cell, x east, z north, one cell 10 units.
class TileCatalogue {
public:
    struct Track {
        std::string name;  // carries the direction: "TB"/"BT" north-south, "LR"/"RL" west-east
        std::vector<eng::Vector3> points;
    };
    struct Anchor {
        std::string name;  // "Anchor_" + side letter L, R, T or B + more
        eng::Vector3 position{0, 0, 0};
        Vector2Int offset{0, 0};  // cell of the anchor, from the placing cell
    };
    struct Tile {
        std::string name;
        PanelBreed::ePanelType type = PanelBreed::ePanelType::Panel;
        int size = 1;  // cells per side
        std::vector<Track> tracks;
        eng::Vector3 offsetPos2x2{0, 0, 0};  // centre of a tile larger than one cell
        std::vector<BigPanelData> exits;
        std::vector<Anchor> anchors;  // draw areas: all L, then R, T, B
        int slots = 0;                // draw areas: line slots
    };

    static constexpr const char* DefaultPath = "Tiles/TileCatalogue";

    std::vector<Tile> tiles;

    const Tile* Find(std::string_view name) const;
    // Index in "MapData" numbering, or -1.
    int IndexOf(std::string_view name) const;

    static std::optional<TileCatalogue> FromJson(const nlohmann::json& json, std::string& error);
    // Reads a catalogue resource; logs and gives none when it is missing or malformed.
    static std::optional<TileCatalogue> Load(std::string_view resourcePath);
    // The game's catalogue (DefaultPath), read once; null when it cannot be read.
    static const TileCatalogue* Shared();
    static void ResetShared();
    // Changes whenever Shared() hands out a newly read catalogue.
    static uint64_t SharedGeneration();
};
