/*
 * Makes puzzles from a date or a stage number and hands them to the game, either as an asset
 * folder on disk or as stages registered in memory. Dates become whole day counts, which give the
 * weekday, the puzzle number and the generator's seed. The weekday picks a band of board size,
 * trains and difficulty, and Make lets StageGenerator try layouts until one passes Keeps for that
 * band. PrepareForPlay generates everything first, while the generator may rebind the global
 * preferences store, and only then restores the store and registers the results.
 */
#include "src/stagekit/DailyPuzzle.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/GeneratedStages.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageManager.h"
#include "src/board/TileCatalogue.h"
#include "src/common/ConstDefine.h"
#include "src/shell/DailyProgress.h"
#include "src/stagekit/StageSolution.h"

namespace {

// The first daily puzzle's day.
constexpr DailyPuzzle::Date kFirstDay{2027, 1, 1};

// Spreads a change in any input bit over the whole word, so that the seeds of neighbouring days,
// which differ in a few low bits, start the generator far apart. Each step can be reversed, so
// different seeds stay different; 0 stays 0.
uint64_t Mix(uint64_t value) {
    value = (value ^ (value >> 33)) * 0xFF51AFD7ED558CCDull;
    value = (value ^ (value >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return value ^ (value >> 33);
}

// Checks each character first, as from_chars alone would accept a minus sign or stop early at a
// letter. Its result needs no check then: the callers ask for at most four digits, which fit an
// int. `out` is untouched on failure.
bool Digits(const std::string& text, size_t from, size_t count, int& out) {
    if (from + count > text.size()) return false;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data() + from, text.data() + from + count, out);
    return true;
}

// 2024 and 2000 are leap years, 2100 is not.
bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table directly.
int DaysIn(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

std::optional<StageGenerator::Draft> Make(const std::filesystem::path& assets, const DailyPuzzle::Band& band,
                                          uint64_t seed, std::string* error) {
    StageGenerator::Options options;
    options.width = band.width;
    options.height = band.height;
    options.trains = band.trains;
    options.areas = band.areas;
    options.count = 1;
    // Each layout is judged as it comes: the first that keeps the band is the stage.
    options.starts = 1;
    options.changes = 0;
    options.maxAttempts = 600;
    options.routesCross = band.trains >= 2;
    options.seed = Mix(seed);
    // The band is captured by reference, and callers pass a temporary that lives only until Make
    // returns. The options must therefore not be kept beyond this call.
    options.keeps = [&band](const StageGrade& grade, const MapDataJson& map) {
        return DailyPuzzle::Keeps(band, grade, map);
    };
    std::string problem;
    std::vector<StageGenerator::Draft> drafts = StageGenerator::Generate(assets, options, &problem);
    if (drafts.empty()) {
        // An empty result with no message means that the attempts ran out, so a text is made up
        // for it; otherwise the generator's own message is passed on.
        if (error)
            *error = problem.empty()
                         ? "no layout kept the band in " + std::to_string(options.maxAttempts) + " attempts"
                         : problem;
        return std::nullopt;
    }
    if (error) error->clear();
    // The tiles take turns at the four colours, day by day and stage by stage.
    const char* const colours[4] = {"緑", "オレンジ", "白", "ピンク"};
    // Uses the plain seed, not the mixed one. The callers' tags leave the low bits at zero, so the
    // day index or stage number decides: day 20819 gives 20819 % 4 = 3, the fourth colour, and the
    // next day the first.
    drafts.front().tableRow["Stage_Color"] = colours[seed % 4];
    return std::move(drafts.front());
}

}  // namespace

std::optional<DailyPuzzle::Date> DailyPuzzle::ParseDate(const std::string& text) {
    Date date;
    // The length is tested first, which makes the fixed positions of the dashes safe to read.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, date.year) ||
        !Digits(text, 5, 2, date.month) || !Digits(text, 8, 2, date.day))
        return std::nullopt;
    // The month's range is tested before DaysIn uses it. 2027-02-29 is refused, since February
    // 2027 has 28 days.
    if (date.year < 1970 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysIn(date.year, date.month))
        return std::nullopt;
    return date;
}

std::string DailyPuzzle::DateText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

int64_t DailyPuzzle::DayIndex(const Date& date) {
    // Days from 1970-01-01 by the proleptic Gregorian calendar, counted in whole numbers.
    const int64_t y = date.month <= 2 ? date.year - 1 : date.year;
    // Rounds down for negative years too, so that the year of the era stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t m = date.month;
    // Years are counted from March, which puts the leap day last and lets one formula give the
    // month starts. 1 January 2027 belongs to year 2026 and is day (153 * 10 + 2) / 5 + 1 - 1 =
    // 306.
    const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and the last term moves day 0 to 1970-01-01. For 1
    // January 2027: 5 * 146097 + 9802 - 719468 = 20819.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DayIndex, through the same March-based years. 20819 gives era 5, day 9802 of it,
// year 26 and day 306, hence mp = 10: January, the 1st, of 2000 + 26 + 1 = 2027.
DailyPuzzle::Date DailyPuzzle::FromDayIndex(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365; the last term keeps the final day of an era
    // in year 399 instead of a year 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    Date date;
    date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

DailyPuzzle::Date DailyPuzzle::FromUnixSeconds(int64_t seconds) {
    // Rounds down, as plain division would put the seconds before 1970 on 1970-01-01: -1 gives day
    // -1, 1969-12-31. Days change at midnight UTC.
    const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    return FromDayIndex(days);
}

int DailyPuzzle::Weekday(const Date& date) {
    // 1970-01-01 was a Thursday.
    const int64_t days = DayIndex(date);
    // Monday is 0 and Sunday 6, the order of DayBand's table. Day 0 gives 3, Thursday; adding 7
    // keeps days before 1970 from going negative.
    return static_cast<int>(((days % 7) + 7 + 3) % 7);
}

// The first day is number 1; the day before it would be 0, and earlier days are negative.
int DailyPuzzle::PuzzleNumber(const Date& date) {
    return static_cast<int>(DayIndex(date) - DayIndex(kFirstDay) + 1);
}

DailyPuzzle::Band DailyPuzzle::DayBand(int weekday) {
    // Monday a short walk with two trains; by Sunday three trains, a trap or timing, more
    // areas and a bigger board.
    constexpr Band kWeek[7] = {
        {6, 8, 2, 2, 30, 79, false, false},  {6, 8, 2, 3, 45, 99, false, false},
        {7, 8, 2, 3, 60, 114, true, false},  {7, 9, 3, 3, 75, 129, true, false},
        {7, 9, 3, 4, 85, 144, true, false},  {8, 9, 3, 4, 95, 159, true, true},
        {8, 10, 3, 4, 105, 199, true, true},
    };
    // Values out of range take the nearest end: -1 reads Monday's row and 9 Sunday's.
    return kWeek[weekday < 0 ? 0 : weekday > 6 ? 6 : weekday];
}

DailyPuzzle::Band DailyPuzzle::LateBand() { return {8, 10, 3, 4, 110, 240, true, true}; }

bool DailyPuzzle::Keeps(const Band& band, const StageGrade& grade, const MapDataJson& map) {
    // Both ends of the score range belong to the band.
    if (grade.score < band.lowest || grade.score > band.highest || grade.trains != band.trains) return false;
    if (grade.collisions == 0) return false;
    // Either a trap or a timed solution is enough.
    if (band.trapOrTiming && grade.Traps() == 0 && !grade.timed) return false;
    if (band.mostlyTrack) {
        const TileCatalogue* catalogue = TileCatalogue::Shared();
        const int blankIndex = catalogue ? catalogue->IndexOf("Panel_Brank") : -1;
        size_t blank = 0;
        for (const int v : map.MapData) blank += v == blankIndex ? 1 : 0;
        // Exactly half blank still passes: of 80 cells 40 may be blank, 41 may not. Without a
        // catalogue blanks cannot be told apart, so the layout is refused.
        if (!catalogue || blank * 2 > map.MapData.size()) return false;
    }
    return true;
}

std::optional<StageGenerator::Draft> DailyPuzzle::ForDay(const std::filesystem::path& assets,
                                                         const Date& date, std::string* error) {
    // The seed depends on the date alone. The tag in the high bits keeps it apart from the seeds
    // of ForStage, even where a day index equals a stage number.
    return Make(assets, DayBand(Weekday(date)), 0xDA11ull << 40 ^ static_cast<uint64_t>(DayIndex(date)),
                error);
}

std::optional<StageGenerator::Draft> DailyPuzzle::ForStage(const std::filesystem::path& assets, int number,
                                                           std::string* error) {
    return Make(assets, LateBand(), 0x57A6Eull << 36 ^ static_cast<uint64_t>(number), error);
}

nlohmann::ordered_json DailyPuzzle::PackRow(const Date& date, int stage) {
    nlohmann::ordered_json row;
    row["PackName"] = "Daily";
    row["FirstStage"] = stage;
    row["LastStage"] = stage;
    row["Title"] = "DAILY #" + std::to_string(PuzzleNumber(date));
    row["Subtitle"] = "The same puzzle for everyone, " + DateText(date);
    // The keys are the four colour names that Make deals out, so a change to one list needs the
    // other. A list of pairs that each begin with a string becomes a JSON object here, not an
    // array.
    row["TileColors"] = {
        {"緑", "#7FD1C0"}, {"オレンジ", "#F6BE6A"}, {"白", "#ECE6F7"}, {"ピンク", "#F0A6D3"}};
    row["GroundColor"] = "#4E5A8F";
    row["Props"] = {"Lantern", "Tree", "House", "Rock"};
    return row;
}

bool DailyPuzzle::WriteAssetFolder(const std::filesystem::path& assets, const std::filesystem::path& out,
                                   StageGenerator::Draft& draft, const nlohmann::ordered_json& pack,
                                   std::string* error) {
    namespace fs = std::filesystem;
    auto sheet = [](const char* name, const nlohmann::ordered_json& row) {
        nlohmann::ordered_json table;
        table["sheets"] =
            nlohmann::ordered_json::array({{{"name", name}, {"list", nlohmann::ordered_json::array({row})}}});
        return table.dump(2) + "\n";
    };
    try {
        fs::create_directories(out);
        // Clears what an earlier run left in the same folder. The copy below skips these three, so
        // old stage files would otherwise stay beside the new stage.
        for (const char* stale : {"StageJson", "Prefabs", "StageSolutions"}) fs::remove_all(out / stale);
        for (const auto& entry : fs::directory_iterator(assets)) {
            const std::string name = entry.path().filename().string();
            if (name == "StageJson" || name == "Prefabs" || name == "StageSolutions") continue;
            fs::copy(entry.path(), out / name,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        // The shipped cards speak of the shipped stages.
        fs::remove(out / "Tables/StageIdeaData.json");
    } catch (const fs::filesystem_error& e) {
        if (error) *error = e.what();
        return false;
    }
    // Comes after the copy, and so do the two tables below, which replace the copied ones. The
    // folder then lists a single stage in a single pack.
    if (!StageGenerator::WriteDraft(out, "Stage01", draft, error)) return false;
    std::ofstream(out / "Tables/StageDataConfig.json", std::ios::binary)
        << sheet("StageDataConfig", draft.tableRow);
    std::ofstream(out / "Tables/StagePackData.json", std::ios::binary) << sheet("StagePackData", pack);
    return true;
}

namespace {

GeneratedStages::Files FilesOf(const StageGenerator::Draft& draft, const std::string& name) {
    GeneratedStages::Files files;
    files.map = StageGenerator::MapText(draft.map);
    files.background = draft.background;
    files.items = draft.items;
    files.solution = StageSolution::ToJson(name, draft.solution);
    files.row = draft.tableRow;
    return files;
}

}  // namespace

void DailyPuzzle::PrepareForPlay(const std::filesystem::path& assets, std::optional<Date> today,
                                 std::vector<std::string>& problems) {
    // The simulator that proves a stage binds a store of its own and lets go of it after.
    eng::KeyValueStore& store = eng::PlayerPrefs::Store();
    // Read before any stage is made, while the player's own store is still bound.
    const int stored = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_NUM, 1);
    const StageDataConfig* table = StageDataConfig::GetInstance("StageDataConfig");
    const int shipped = table ? static_cast<int>(table->Rows().size()) : 0;
    struct Made {
        std::string name;
        std::optional<StageGenerator::Draft> draft;
        std::string error;
    };
    std::vector<Made> made;
    const bool echo = eng::Log::EchoToStderr();
    // Proving layouts runs the game many times over; its log is kept off stderr meanwhile and the
    // earlier setting is put back afterwards.
    eng::Log::SetEchoToStderr(false);
    if (shipped > 0) {
        // Covers the stage the player is on and the next one, as far as they lie past the shipped
        // ones. With 50 shipped and 50 stored only 51 is made; with 51 stored, 51 and 52. If the
        // table is missing none are made, but the daily puzzle still is.
        for (const int number : {stored, stored + 1}) {
            if (number <= shipped) continue;
            Made m{StageManager::StageName(number), std::nullopt, ""};
            m.draft = ForStage(assets, number, &m.error);
            made.push_back(std::move(m));
        }
    }
    if (today) {
        Made m{StageManager::StageName(DailyProgress::StageNumber), std::nullopt, ""};
        m.draft = ForDay(assets, *today, &m.error);
        made.push_back(std::move(m));
    }
    eng::Log::SetEchoToStderr(echo);
    // Bound again before anything is registered, so the game goes on with the player's
    // preferences.
    eng::PlayerPrefs::SetStore(&store);
    if (today) DailyProgress::SetToday(DayIndex(*today), PuzzleNumber(*today));
    // Stays false unless the daily stage and its pack are both accepted below; a failure on the
    // way only adds a problem line, and the other stages are still registered.
    DailyProgress::SetReady(false);
    for (Made& m : made) {
        if (!m.draft) {
            problems.push_back(m.name + " could not be made: " + m.error);
            continue;
        }
        std::string error;
        if (!GeneratedStages::Add(m.name, FilesOf(*m.draft, m.name), &error)) {
            problems.push_back(error);
            continue;
        }
        if (today && m.name == StageManager::StageName(DailyProgress::StageNumber)) {
            if (GeneratedStages::SetPack(DailyProgress::StageNumber, PackRow(*today, 1), &error))
                DailyProgress::SetReady(true);
            else
                problems.push_back(error);
        }
    }
}
