/*
 * Tests the daily puzzle from its calendar to the finished board. The date tests pin parsing,
 * weekdays, puzzle numbers and the difficulty bands; the sharded tests then make a year of daily
 * boards and a hundred stages past the shipped ones. Each board goes through ExpectPlayable, which
 * writes it to a folder of its own, validates it and plays its solution, and each shard ends in
 * ExpectDistinct, which compares its boards with those other shards left on disk. The last test
 * runs the command line tool and compares its output with what the library makes for the same day.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "src/stagekit/DailyPuzzle.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageValidator.h"
#include "tests/stagetool/StageToolKit.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using stagetool_test::Quote;
using stagetool_test::ReadAll;
using stagetool_test::RunTool;
using stagetool_test::ShippedAssets;
using Date = DailyPuzzle::Date;

// Counts the rows of the shipped stage table, or gives 0 when the validator has no table, which
// the caller asserts against.
int ShippedStages() {
    const StageValidator shipped(ShippedAssets());
    return shipped.table() ? static_cast<int>(shipped.table()->Rows().size()) : 0;
}

TEST(DailyDates, CalendarDaysWeekdaysAndNumbers) {
    struct Case {
        const char* text;
        bool valid;
        int weekday;  // 0 Monday
    };
    const Case cases[] = {
        {"2027-01-04", true, 0},   {"2027-01-10", true, 6},
        {"2000-02-29", true, 1},   {"2028-02-29", true, 1},
        {"1970-01-01", true, 3},   {"2027-02-29", false, 0},
        {"1900-02-29", false, 0},  {"2027-13-01", false, 0},
        {"2027-04-31", false, 0},  {"2027-1-04", false, 0},
        {"2027-01-04x", false, 0}, {"1969-12-31", false, 0},
        {"20a7-01-04", false, 0},  {"", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Date> date = DailyPuzzle::ParseDate(c.text);
        ASSERT_EQ(date.has_value(), c.valid) << c.text;
        // The weekday in the invalid rows is only a filler; nothing below reads it.
        if (!date) continue;
        EXPECT_EQ(DailyPuzzle::DateText(*date), c.text);
        EXPECT_EQ(DailyPuzzle::Weekday(*date), c.weekday) << c.text;
        EXPECT_EQ(DailyPuzzle::FromDayIndex(DailyPuzzle::DayIndex(*date)), *date) << c.text;
    }
    // Day by day over four years with a leap day, each the day after the one before.
    Date day{2027, 12, 25};
    // These 1464 steps start a week before New Year, so they cross several year ends and
    // 2028-02-29. The weekday wraps from Sunday, 6, to Monday, 0, while the puzzle number keeps
    // climbing and does not restart with the year.
    for (int i = 0; i < 4 * 366; ++i) {
        const Date next = DailyPuzzle::FromDayIndex(DailyPuzzle::DayIndex(day) + 1);
        EXPECT_EQ((DailyPuzzle::Weekday(day) + 1) % 7, DailyPuzzle::Weekday(next));
        EXPECT_EQ(DailyPuzzle::PuzzleNumber(day) + 1, DailyPuzzle::PuzzleNumber(next));
        day = next;
    }
    // The loop above only proves steps of one; this fixes where the count starts.
    EXPECT_EQ(DailyPuzzle::PuzzleNumber({2027, 1, 1}), 1);
    // The last second of the first day still belongs to that day.
    EXPECT_EQ(DailyPuzzle::FromUnixSeconds(86399), (Date{1970, 1, 1}));
    // 1798416000 is 20815 * 86400, the first second of its day, so being one day off at midnight
    // would show here.
    EXPECT_EQ(DailyPuzzle::FromUnixSeconds(1798416000), (Date{2026, 12, 28}));
}

TEST(DailyDates, BandsClimbFromMondayToSunday) {
    // Compares each day with the one before it, so it starts on Tuesday. Both ends of the score
    // band must rise strictly, while the trains and the board's area may stay the same.
    for (int weekday = 1; weekday < 7; ++weekday) {
        const DailyPuzzle::Band easier = DailyPuzzle::DayBand(weekday - 1);
        const DailyPuzzle::Band band = DailyPuzzle::DayBand(weekday);
        EXPECT_GT(band.lowest, easier.lowest) << weekday;
        EXPECT_GT(band.highest, easier.highest) << weekday;
        EXPECT_GE(band.trains, easier.trains) << weekday;
        EXPECT_GE(band.width * band.height, easier.width * easier.height) << weekday;
        // Traps or timing are asked for from Wednesday on, weekday 2. Monday's own flag is not
        // looked at, as the loop never takes it as the current day.
        EXPECT_EQ(band.trapOrTiming, weekday >= 2) << weekday;
    }
    EXPECT_GE(DailyPuzzle::LateBand().lowest, DailyPuzzle::DayBand(4).lowest);
}

// Where each shard leaves its boards, so the later of two shards compares them.
fs::path BoardsFolder() { return fs::path(DAILY_BOARDS_DIR); }

// A board with the name it was made for and the band it has to keep, so that days and later stages
// go through the same checks.
struct Made {
    std::string name;  // "2027-01-04" or "Stage121"
    DailyPuzzle::Band band;
    StageGenerator::Draft draft;
};

// Validates, plays its solution to a clear at both speeds, keeps its band and keeps no
// draw area of two anchors.
void ExpectPlayable(Made& made, const nlohmann::ordered_json& pack) {
    const StageGenerator::Draft& draft = made.draft;
    EXPECT_TRUE(DailyPuzzle::Keeps(made.band, draft.grade, draft.map))
        << made.name << " " << draft.grade.Describe();
    EXPECT_GE(draft.grade.clears, 1) << made.name;
    test::TempDir folder;
    std::string error;
    // A failed ASSERT leaves only this helper, not the test that called it: the shard goes on with
    // its next board. The folder holds the draft as Stage01, which is why the checks below use
    // that name and number 1 whatever the board is called.
    ASSERT_TRUE(DailyPuzzle::WriteAssetFolder(ShippedAssets(), folder.Path(), made.draft, pack, &error))
        << error;
    const StageValidator validator(folder.Path());
    EXPECT_TRUE(validator.SharedProblems().empty()) << made.name;
    // Compared with an empty list rather than asked whether it is empty, so a failure prints the
    // problems themselves.
    EXPECT_EQ(validator.CheckStageFile(folder.Path() / "StageJson/Stage01.json"), std::vector<std::string>{})
        << made.name;
    EXPECT_TRUE(validator.CheckTableAgainstFiles().empty()) << made.name;
    EXPECT_TRUE(validator.CheckPacks().empty()) << made.name;
    {
        // This simulator only serves to list the draw areas; the block ends it before the solution
        // is played.
        StageSimulator board(folder.Path(), 1);
        ASSERT_TRUE(board.Ready()) << made.name << ": " << board.Error();
        for (const StageSimulator::AreaInfo& area : board.Areas())
            EXPECT_GT(area.anchors.size(), 2u)
                << made.name << " area at " << area.cell.x << "," << area.cell.y;
    }
    for (const bool fast : {false, true}) {
        StageSimulator::RunOptions run;
        run.fastForward = fast;
        EXPECT_EQ(StageSimulator::Play(folder.Path(), 1, draft.solution, run, &error).result,
                  StageSimulator::Result::Clear)
            << made.name << (fast ? " at speed 5 " : " at speed 1 ") << error;
    }
}

// Every board of this shard differs from every other board made for another name, in
// this shard or in the shards that ran before it.
void ExpectDistinct(const std::vector<Made>& made, const std::string& shard) {
    // Filled first from the files of other shards, then with this shard's own boards, so one
    // lookup covers both. Days and later stages share the folder and are compared with each other
    // too.
    std::map<std::string, std::string> boards;  // map text -> name
    fs::create_directories(BoardsFolder());
    for (const auto& entry : fs::directory_iterator(BoardsFolder())) {
        // The shard's own file is from an earlier run. Its boards may be outdated, and it is about
        // to be overwritten.
        if (entry.path().stem() == shard) continue;
        std::ifstream in(entry.path());
        std::string name, line;
        while (std::getline(in, name) && std::getline(in, line)) boards.emplace(line, name);
    }
    std::ofstream out(BoardsFolder() / (shard + ".txt"), std::ios::trunc);
    for (const Made& m : made) {
        // The file holds two lines for each board, the name and then the map, and is read back in
        // such pairs. The map's line breaks therefore become spaces.
        std::string text = StageGenerator::MapText(m.draft.map);
        for (char& c : text)
            if (c == '\n') c = ' ';
        // When the text is already known, emplace changes nothing and returns the older entry,
        // whose name the message then shows. The same name with the same board is no clash.
        const auto [at, fresh] = boards.emplace(text, m.name);
        EXPECT_TRUE(fresh || at->second == m.name) << m.name << " has the board of " << at->second;
        out << m.name << "\n" << text << "\n";
    }
}

class DailyTool : public ::testing::Test {
protected:
    // The echo is a global setting, so TearDown turns it on again for the tests that follow in the
    // same process.
    void SetUp() override { eng::Log::SetEchoToStderr(false); }
    void TearDown() override { eng::Log::SetEchoToStderr(true); }
};

// 366 days from 2027-01-01 in twelve shards of 31 (the last of 25).
class DailyYear : public DailyTool, public ::testing::WithParamInterface<int> {};

TEST_P(DailyYear, EveryDayIsProvenPlayableInItsBandAndUnlikeTheOthers) {
    // Shard 0 covers days 0 to 30 of the year and shard 11 starts at day 341, where the minimum
    // below cuts its end from 372 to 366. The end itself is not included.
    const int64_t first = DailyPuzzle::DayIndex({2027, 1, 1}) + GetParam() * 31;
    const int64_t last = std::min<int64_t>(first + 31, DailyPuzzle::DayIndex({2027, 1, 1}) + 366);
    std::vector<Made> made;
    for (int64_t day = first; day < last; ++day) {
        const Date date = DailyPuzzle::FromDayIndex(day);
        std::string error;
        std::optional<StageGenerator::Draft> draft = DailyPuzzle::ForDay(ShippedAssets(), date, &error);
        // Stopping here also skips ExpectDistinct, so the shard's file of boards is not rewritten.
        ASSERT_TRUE(draft) << DailyPuzzle::DateText(date) << ": " << error;
        made.push_back(
            {DailyPuzzle::DateText(date), DailyPuzzle::DayBand(DailyPuzzle::Weekday(date)), *draft});
        ExpectPlayable(made.back(), DailyPuzzle::PackRow(date, 1));
    }
    ExpectDistinct(made, "days-" + std::to_string(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(Days, DailyYear, ::testing::Range(0, 12));

// Stages 121 to 220 in four shards of 25.
class PastTheLast : public DailyTool, public ::testing::WithParamInterface<int> {};

TEST_P(PastTheLast, EveryStageIsProvenPlayableAndInTheLateBand) {
    std::vector<Made> made;
    const int shipped = ShippedStages();
    ASSERT_GT(shipped, 0);
    // Both ends count here, unlike with the days: with 120 shipped stages, shard 0 makes 121 to
    // 145 and shard 3 makes 196 to 220.
    for (int number = shipped + 1 + GetParam() * 25; number <= shipped + (GetParam() + 1) * 25; ++number) {
        std::string error;
        std::optional<StageGenerator::Draft> draft = DailyPuzzle::ForStage(ShippedAssets(), number, &error);
        ASSERT_TRUE(draft) << number << ": " << error;
        made.push_back({"Stage" + std::to_string(number), DailyPuzzle::LateBand(), *draft});
        // A stage past the last has no date of its own, so a fixed one fills the pack row.
        nlohmann::ordered_json pack = DailyPuzzle::PackRow({2027, 1, 1}, 1);
        ExpectPlayable(made.back(), pack);
    }
    ExpectDistinct(made, "stages-" + std::to_string(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(Stages, PastTheLast, ::testing::Range(0, 4));

// The tool writes the day's board as ForDay makes it, the same on every run, and the
// folder it writes plays with the other commands.
TEST_F(DailyTool, WritesTheDaysStage) {
    test::TempDir out;
    const auto run = RunTool("daily --assets " + Quote(ShippedAssets()) + " 2027-01-04 " + Quote(out.Path()));
    ASSERT_EQ(run.code, 0) << run.all;
    // The fourth of January is puzzle 4, as the first is puzzle 1.
    EXPECT_EQ(run.out.rfind("Daily 2027-01-04 #4 score=", 0), 0u) << run.out;
    std::optional<StageGenerator::Draft> draft = DailyPuzzle::ForDay(ShippedAssets(), {2027, 1, 4});
    ASSERT_TRUE(draft);
    EXPECT_EQ(ReadAll(out.Path() / "StageJson/Stage01.json"), StageGenerator::MapText(draft->map));
    EXPECT_NE(run.out.find(draft->grade.Describe()), std::string::npos) << run.out;
    const auto played = RunTool("play --assets " + Quote(out.Path()) + " Stage01 " +
                                Quote(out.Path() / "StageSolutions/Stage01.json"));
    EXPECT_EQ(played.out.rfind("clear", 0), 0u) << played.all;
    // One is well formed but no day of the calendar, the other no date at all; both must end in
    // exit code 2.
    for (const char* wrong : {"2027-02-30", "tomorrow"}) {
        const auto refused = RunTool("daily " + std::string(wrong) + " " + Quote(out.Path()));
        EXPECT_EQ(refused.code, 2) << wrong << ": " << refused.all;
    }
}

}  // namespace
