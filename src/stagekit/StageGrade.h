#pragma once

#include <string>

#include "src/stagekit/StageSolver.h"

// How hard a stage is, from what the solver saw when it tried every drawing. The score
// adds up, rounded once at the end:
//   10 x log2(drawings / clears)   how much guessing a blind player faces
//    3 x collisions (at most 10)   drawings whose first failure is two trains meeting
//    5 x traps (at most 5)         drawings whose routes reach every goal but lose the run
//    4 x reach (at most 8)         how many tiles a wrong line looks right, median
//    6 x decisions                 areas with more than one line worth thinking about
//   12 when timed                  a clear holds only by which train passes first
// A stage that no drawing clears has no grade.
struct StageGrade {
    long long drawings = 0;
    long long clears = 0;
    long long idleClears = 0;  // clears that leave a line no train runs on (not scored)
    long long routed = 0;
    long long played = 0;
    long long collisions = 0;
    double reach = 0.0;
    int decisions = 0;  // printed as choices=
    bool timed = false;
    int trains = 0;
    int areas = 0;
    int lines = 0;
    int shared = 0;
    std::string candidates;  // candidates per area, "3x9"
    int score = 0;

    static std::optional<StageGrade> FromSurvey(const StageSolver::Survey& survey);
    // Grades a stage of the asset folder; nullopt with `error` set when it cannot be graded.
    static std::optional<StageGrade> Of(const std::filesystem::path& assets, int stageNumber,
                                        std::string* error = nullptr);
    int Traps() const { return static_cast<int>(routed - clears); }
    // "score=34 drawings=27 (3x9) clears=2 fraction=0.074 played=1 traps=0 collisions=3
    // reach=2.5 choices=1 timed=no trains=2 areas=2 lines=2 shared=1 unique=no idle=0"
    std::string Describe() const;
};
