#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/stagekit/StageSimulator.h"

// Finds a drawing that clears a stage. The search follows each train over the board
// and only decides a line where a route reaches an anchor that has none yet, trying
// the anchors it may be joined to; a route that derails or loops ends that branch, and
// the search jumps straight back to the last line that route ran on (so draw areas no
// route joins are never tried against each other). Areas no train reaches get any
// lines. Drawings whose routes lead every train to its goal are played in full, a few
// at a time, until one clears or the time budget runs out. SurveyAll instead tries
// every candidate drawing, for grading.
class StageSolver {
public:
    struct Options {
        // Wall-clock budget of the whole search; 0 or less: none.
        double maxSeconds = 10.0;
        // Route-valid drawings kept before they are played: bounds the memory used.
        int batch = 16;
    };
    struct Stats {
        long long drawings = 0;  // partial or complete drawings whose routes were followed
        long long routed = 0;    // complete drawings whose routes reach every goal
        int played = 0;          // full runs made
        bool gaveUp = false;     // the budget ran out before the search ended
        double seconds = 0.0;    // wall-clock time spent
    };
    struct Solution {
        StageSimulator::Drawing drawing;
        StageSimulator::Outcome outcome;
    };

    // Every candidate looked at and every one that reaches the goals played: what a grade
    // is made of.
    struct Survey {
        std::vector<long long> areaChoices;           // candidates per draw area, board order
        std::vector<StageSimulator::AreaInfo> areas;  // the draw areas as the game keeps them
        long long drawings = 0;                       // all candidate drawings
        long long routed = 0;                         // of those, whose routes reach every goal
        long long clears = 0;                         // of those, that clear in a full run
        long long idleClears = 0;                     // of those, that leave a line no train runs on
        long long playedBeforeClear = 0;              // runs in candidate order up to the first clear
        int trains = 0;
        int slots = 0;                           // lines the player draws
        std::optional<Solution> first;           // the first clearing drawing in candidate order
        StageSimulator::RouteTrace firstRoutes;  // where its trains go
        long long fullRuns = 0;                  // drawings decided by a full run
        long long gameRuns = 0;           // full runs made: drawings whose runs must end alike share one
        long long collisions = 0;         // drawings whose first failure is two trains meeting
        std::vector<long long> collided;  // their places in candidate order, ascending
        // Wrong one-line changes of the first clear that a train runs onto, and for each
        // how many tiles it runs past where its route leaves the clear's before it
        // fails, sorted.
        std::vector<int> changeReach;
        double reach = 0.0;  // their median; 0 when there are none
        // Draw areas where, the other areas drawn as the first clear has them, more than
        // one candidate is not refused within two tiles past the area.
        int decisions = 0;
        // Some drawing makes two trains meet on a tile both run over in a clear, so that
        // clear holds only because one passes before the other.
        bool timed = false;
    };
    struct SurveyOptions {
        // Plays every drawing whose routes share a tile before the first derailment, not
        // only those whose trains could be on it at about the same time: slower, for
        // checking that the timing filter misses no collision.
        bool playEveryMeeting = false;
        // Above 0: once this many collisions are found and a clear is known to hold by
        // timing, the drawings left where trains may meet are not run (collisions then
        // counts only those found). The changes of the first clear are always run.
        long long enoughCollisions = 0;
        // A stage with more candidate drawings is not surveyed.
        long long maxDrawings = 2'000'000;
        // Drawings that cannot clear and whose trains come onto the same track until the
        // first derailment share one full run. Off: every one is played, for checking.
        bool shareRuns = true;
    };

    // Every way to fill an area's line slots with pairs of its anchors, no anchor twice:
    // the candidates a survey tries, in its order.
    static std::vector<StageSimulator::AreaLines> Candidates(const StageSimulator::AreaInfo& area);

    // nullopt with `error` empty: no drawing clears (stats->gaveUp false) or the budget
    // ran out first (stats->gaveUp true); with `error` set: the stage could not be looked at.
    static std::optional<Solution> Solve(const std::filesystem::path& assets, int stageNumber,
                                         std::string* error, Stats* stats, const Options& options);
    // With the default budget.
    static std::optional<Solution> Solve(const std::filesystem::path& assets, int stageNumber,
                                         std::string* error = nullptr, Stats* stats = nullptr);
    // nullopt with `error` set when the stage could not be looked at or has too many
    // candidates to try them all.
    // Drawings whose routes lead every train home are played in full, and so are those
    // where two trains could meet before one derails: what the collisions, traps and
    // timing come from.
    static std::optional<Survey> SurveyAll(const std::filesystem::path& assets, int stageNumber,
                                           std::string* error, const SurveyOptions& options);
    static std::optional<Survey> SurveyAll(const std::filesystem::path& assets, int stageNumber,
                                           std::string* error = nullptr);
    // The survey's idleClears alone, faster: of the candidate drawings whose routes reach
    // every goal, only those that leave a line no train runs on are played. nullopt with
    // `error` set as SurveyAll; at most `maxDrawings` candidates.
    static std::optional<long long> IdleClears(const std::filesystem::path& assets, int stageNumber,
                                               std::string* error, long long maxDrawings);
};
