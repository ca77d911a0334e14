#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "src/stagekit/StageGenerator.h"

// Stages made on the device by the generator and proven by its solver before they are
// shown: one puzzle a UTC calendar day, the same for every player and build, and the
// stages after the last shipped one, seeded by their number. The seeds and every decision
// are whole numbers, so a date or a number gives the same board everywhere.
class DailyPuzzle {
public:
    struct Date {
        int year = 1970;
        int month = 1;
        int day = 1;
        bool operator==(const Date&) const = default;
    };
    // "2027-01-04"; nullopt unless a real calendar day from 1970 to 9999.
    static std::optional<Date> ParseDate(const std::string& text);
    static std::string DateText(const Date& date);
    // Days since 1970-01-01 and back.
    static int64_t DayIndex(const Date& date);
    static Date FromDayIndex(int64_t days);
    // The UTC calendar day of a Unix time in seconds.
    static Date FromUnixSeconds(int64_t seconds);
    // 0 Monday ... 6 Sunday.
    static int Weekday(const Date& date);
    // The number the title shows: 1 on the first daily day, counting up.
    static int PuzzleNumber(const Date& date);

    // What a day's board is made of and the grade it must reach.
    struct Band {
        int width = 6;
        int height = 8;
        int trains = 2;
        int areas = 0;
        int lowest = 0;  // score, both ends included
        int highest = 0;
        bool trapOrTiming = false;  // some drawing reaches every goal and loses, or a clear holds by timing
        bool mostlyTrack = false;   // at most half the board blank
    };
    static Band DayBand(int weekday);
    // The stages after the last shipped one.
    static Band LateBand();
    // Whether a grade and map keep a band and the rules every made stage keeps: a drawing
    // where trains meet, no draw area with only two anchors (the generator refuses those).
    static bool Keeps(const Band& band, const StageGrade& grade, const MapDataJson& map);

    // The day's puzzle; nullopt with `error` set when none could be made.
    static std::optional<StageGenerator::Draft> ForDay(const std::filesystem::path& assets, const Date& date,
                                                       std::string* error = nullptr);
    // Stage `number` past the last shipped one.
    static std::optional<StageGenerator::Draft> ForStage(const std::filesystem::path& assets, int number,
                                                         std::string* error = nullptr);

    // Before the game boots (its managers are single: no stage can be made while it runs):
    // makes the stored stage and the one after it where they lie past the last shipped
    // one, and, with `today`, that day's puzzle, and hands them to the board. Says what it
    // could not make in `problems`, one line each; what was made still plays.
    static void PrepareForPlay(const std::filesystem::path& assets, std::optional<Date> today,
                               std::vector<std::string>& problems);

    // Makes `out` a whole asset folder, the shipped one's tiles, tables and pictures, whose
    // only stage, Stage01, is `draft` with `pack` as its pack; false with `error` set when
    // it cannot be written.
    static bool WriteAssetFolder(const std::filesystem::path& assets, const std::filesystem::path& out,
                                 StageGenerator::Draft& draft, const nlohmann::ordered_json& pack,
                                 std::string* error = nullptr);
    // The daily's own look, as a row of the pack table covering stage `stage` alone.
    static nlohmann::ordered_json PackRow(const Date& date, int stage);
};
