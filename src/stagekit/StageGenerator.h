#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/board/MapDataJson.h"
#include "src/stagekit/StageGrade.h"
#include "src/stagekit/StageSimulator.h"

// Drafts stage maps: every train gets a random route from a start to a goal over the
// tile catalogue's straights, curves, crossings and large tiles (2 x 2 curves, 3 x 3
// loops, 4 x 4 sweeps); some tiles of the routes become draw areas (a crossing turns into
// a two-line area, a 2 x 2 patch that two or three routes pass into a 2 x 2 area); false
// track of four to seven tiles leaves from the unused anchors, heading for a goal, across
// another train's route or back round. A draft is kept only when the game's own solver
// clears it, some drawing loses, the clearing drawing's trains run along every line it
// draws and no draw area keeps only two anchors. Drafts are improved before they are
// judged: the best of a few layouts is changed a little at a time (its false track, its
// areas, the route of one train), each change kept when it scores higher. The same seed
// gives the same drafts.
class StageGenerator {
public:
    // What a draft is built around; its grade must show it (see Accepts).
    enum class Idea {
        None,
        CrossingTiming,  // a clear that holds only by which train passes a crossing first
        LoopDelay,       // the same, through a loop or sweep on a clearing route
        MultiLineArea,   // an area of two or three lines with a real choice
        BigArea,         // a 2 x 2 area with a real choice
        FourTrains,      // four trains that can meet
    };
    // "crossing-timing", "loop-delay", "multi-line-area", "big-area", "four-trains"
    static std::optional<Idea> ParseIdea(const std::string& name);
    static const char* IdeaName(Idea idea);

    struct Options {
        int width = 8;
        int height = 8;
        int trains = 2;
        int areas = 0;  // 0: as many as trains, plus one
        int count = 1;
        uint64_t seed = 1;
        Idea idea = Idea::None;
        // Layouts tried before giving up on finding `count` drafts.
        int maxAttempts = 2000;
        // Layouts graded before the best of them is improved, and changes tried on it.
        int starts = 3;
        int changes = 6;
        // Only layouts where two trains' routes share a cell are graded.
        bool routesCross = false;
        // When set, a draft is kept only when this holds of it as well.
        std::function<bool(const StageGrade&, const MapDataJson&)> keeps;
    };

    // Everything a stage is made of besides its tutorial.
    struct Draft {
        MapDataJson map;
        nlohmann::ordered_json tableRow;  // StageName set to "Stage01"; rename when shipping
        nlohmann::ordered_json background;
        nlohmann::ordered_json items;
        StageSimulator::Drawing solution;
        StageGrade grade;
    };

    struct Stats {
        int layouts = 0;   // layouts drawn up (changed ones too)
        int solved = 0;    // of those, the solver cleared
        int improved = 0;  // changes that scored higher than what they changed
        int accepted = 0;  // drafts kept
    };

    // Whether a graded draft shows `idea` (always for None) and has no two-anchor area;
    // drafts of two or more trains built around an idea must also let trains meet.
    static bool Accepts(Idea idea, const StageSolver::Survey& survey, const StageGrade& grade,
                        const MapDataJson& map);

    // Works in a scratch copy of the asset folder (created under the system's temporary
    // folder, removed afterwards). Fewer than `count` drafts when the attempts ran out.
    static std::vector<Draft> Generate(const std::filesystem::path& assets, const Options& options,
                                       std::string* error = nullptr, Stats* stats = nullptr);

    // Writes a draft's map, background, items and solution under an asset folder as stage
    // `name` ("StageJson/<name>.json", ...); the table row is renamed but left to the caller.
    static bool WriteDraft(const std::filesystem::path& root, const std::string& name, Draft& draft,
                           std::string* error = nullptr);
    // The stage map as the shipped files write it: one board row per line.
    static std::string MapText(const MapDataJson& map);
    // The background of a map: one goal marker on every goal cell and scenery down both
    // sides of the board.
    static nlohmann::ordered_json BackgroundFor(const MapDataJson& map);
};
