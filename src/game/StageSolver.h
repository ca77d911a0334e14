#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "src/game/StageSimulator.h"

// Finds a drawing that clears a stage. Candidates are every choice of distinct anchor
// pairs for every draw area's slots, from the anchors the board keeps; those whose
// routes do not even lead every train to its goal tile are dropped, and the rest are
// played in full, one after another, until one clears.
class StageSolver {
public:
    struct Stats {
        long long drawings = 0;  // candidate drawings looked at
        long long routed = 0;    // of those, whose routes reach every goal
        int played = 0;          // full runs made
    };
    struct Solution {
        StageSimulator::Drawing drawing;
        StageSimulator::Outcome outcome;
    };

    // nullopt with `error` empty: no drawing clears; with `error` set: the stage could not
    // be looked at.
    static std::optional<Solution> Solve(const std::filesystem::path& assets, int stageNumber,
                                         std::string* error = nullptr, Stats* stats = nullptr);
};
