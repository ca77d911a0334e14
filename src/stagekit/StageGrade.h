#pragma once

#include <string>

#include "src/stagekit/StageSolver.h"

// How hard a stage is, from what the solver saw when it tried every drawing. The score
// adds up, rounded once at the end:
//   10 x log2(drawings / clears)   how much guessing a blind player faces
//    8 x (trains - 1)              every extra train to keep in mind
//    3 x (lines - 1)               every extra line to draw
//    6 x shared tiles              tiles two trains run over (crossings, shared areas)
//    4 x traps (at most 5)         drawings whose routes reach every goal but lose the run
//    5 when only one drawing clears
// A stage that no drawing clears has no grade.
struct StageGrade {
    long long drawings = 0;
    long long clears = 0;
    long long idleClears = 0;  // clears that leave a line no train runs on (not scored)
    long long routed = 0;
    long long played = 0;
    int trains = 0;
    int areas = 0;
    int lines = 0;
    int shared = 0;
    std::string choices;  // candidates per area, "3x9"
    int score = 0;

    static std::optional<StageGrade> FromSurvey(const StageSolver::Survey& survey);
    // Grades a stage of the asset folder; nullopt with `error` set when it cannot be graded.
    static std::optional<StageGrade> Of(const std::filesystem::path& assets, int stageNumber,
                                        std::string* error = nullptr);
    int Traps() const { return static_cast<int>(routed - clears); }
    // "score=34 drawings=27 (3x9) clears=2 fraction=0.074 played=1 traps=0 trains=2 areas=2
    // lines=2 shared=1 unique=no idle=0"
    std::string Describe() const;
};
