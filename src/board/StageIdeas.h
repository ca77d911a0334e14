#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "src/board/MapDataJson.h"
#include "src/board/TileCatalogue.h"
#include "src/common/Vector2Int.h"

// The ideas the stages teach one at a time, each recognised on a board: the first stage
// whose board shows an idea is the one that introduces it, and only that stage explains
// it to the player (see StageIdeaData).
enum class eStageIdea {
    TwoTrains,       // two or more trains, each to the goal with its number
    SharedCrossing,  // a crossing tile on a board with two or more trains
    TwoLineArea,     // a draw area that takes two or more lines
    BigArea,         // a draw area larger than one tile
    ThreeLineArea,   // a draw area that takes three lines
    ThreeTrains,
    FourTrains,
};

class StageIdeas {
public:
    // What an idea card points at: a tile's placing (north-west) cell as (column, row),
    // and its cells per side.
    struct Focus {
        Vector2Int cell{0, 0};
        int size = 1;
        bool operator==(const Focus&) const = default;
    };

    static const std::vector<eStageIdea>& All();
    static std::string_view Name(eStageIdea idea);
    static std::optional<eStageIdea> Parse(std::string_view name);

    // Trains on the board: its start cells.
    static int TrainsOf(const MapDataJson& map);
    // The tiles of the board that show the idea, in row-major order of their placing
    // cells: the starts and goals for the train counts, the crossings, the draw areas.
    // Empty when the board does not show it.
    static std::vector<Focus> FocusOf(eStageIdea idea, const MapDataJson& map, const TileCatalogue& catalogue);
    static bool Shows(eStageIdea idea, const MapDataJson& map, const TileCatalogue& catalogue) {
        return !FocusOf(idea, map, catalogue).empty();
    }
};
