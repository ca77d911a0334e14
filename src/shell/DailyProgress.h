#pragma once

#include <cstdint>

// The daily puzzle around its stage: the UTC day it is for, whether it was made and is
// being played, and the streak of days in a row it was cleared (a missed day ends it),
// kept in the store. Main thread only.
class DailyProgress {
public:
    // The number the daily's stage plays under ("Stage00"); no shipped or made stage has it.
    static constexpr int StageNumber = 0;

    // The day the game runs on (days since 1970-01-01) and its puzzle's number.
    static void SetToday(int64_t dayIndex, int puzzleNumber);
    static int64_t Today();
    static int PuzzleNumber();
    // Whether today's stage was made and proven.
    static void SetReady(bool ready);
    static bool Ready();
    // Whether the stage in play is the daily.
    static void SetPlaying(bool playing);
    static bool Playing();

    // Days in a row cleared, counting only while the last clear was today or yesterday.
    static int Streak();
    static int BestStreak();
    static bool ClearedToday();
    // Today's clear: the streak goes on from yesterday or starts at 1; flushed at once.
    // A second clear on the same day changes nothing.
    static void RecordClear();
};
