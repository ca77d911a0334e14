#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

    // Every candidate looked at and every one that reaches the goals played: what a grade
    // is made of.
    struct Survey {
        std::vector<long long> areaChoices;  // candidates per draw area, board order
        long long drawings = 0;              // all candidate drawings
        long long routed = 0;                // of those, whose routes reach every goal
        long long clears = 0;                // of those, that clear in a full run
        long long playedBeforeClear = 0;     // runs in candidate order up to the first clear
        int trains = 0;
        int slots = 0;  // lines the player draws
        std::optional<Solution> first;  // the first clearing drawing in candidate order
        StageSimulator::RouteTrace firstRoutes;  // where its trains go
    };

    // nullopt with `error` empty: no drawing clears; with `error` set: the stage could not
    // be looked at.
    static std::optional<Solution> Solve(const std::filesystem::path& assets, int stageNumber,
                                         std::string* error = nullptr, Stats* stats = nullptr);
    // nullopt with `error` set when the stage could not be looked at or has too many
    // candidates to try them all.
    static std::optional<Survey> SurveyAll(const std::filesystem::path& assets, int stageNumber,
                                           std::string* error = nullptr);
};
