#include "src/shell/DailyProgress.h"

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

class DailyProgressTest : public ::testing::Test {
protected:
    void SetUp() override { eng::PlayerPrefs::SetStore(&store); }
    void TearDown() override {
        eng::PlayerPrefs::SetStore(nullptr);
        DailyProgress::SetToday(0, 0);
    }
    eng::KeyValueStore store{std::filesystem::path(eng::KeyValueStore::kInMemory)};
};

// A run of days: which were cleared, and the streak and best the title shows after each.
TEST_F(DailyProgressTest, StreaksCountDaysInARowAndAMissedDayEndsThem) {
    struct Day {
        int64_t day;
        bool clear;
        int streak, best;
    };
    const Day days[] = {
        {100, false, 0, 0}, {100, true, 1, 1}, {100, true, 1, 1},   // a second clear the same day
        {101, false, 1, 1},                                         // yesterday's still counts
        {101, true, 2, 2},  {102, true, 3, 3}, {104, false, 0, 3},  // a missed day ends it
        {104, true, 1, 3},  {105, true, 2, 3}, {90, false, 0, 3},   // a clock set back
    };
    for (const Day& d : days) {
        DailyProgress::SetToday(d.day, 1);
        if (d.clear) {
            DailyProgress::RecordClear();
            EXPECT_TRUE(DailyProgress::ClearedToday()) << d.day;
            EXPECT_FALSE(store.HasUnsavedChanges()) << d.day;
        }
        EXPECT_EQ(DailyProgress::Streak(), d.streak) << d.day;
        EXPECT_EQ(DailyProgress::BestStreak(), d.best) << d.day;
    }
    EXPECT_EQ(store.GetInt("DAILY_LAST_CLEAR", 0), 105);
    EXPECT_EQ(store.GetInt("DAILY_STREAK", 0), 2);
    EXPECT_EQ(store.GetInt("DAILY_BEST_STREAK", 0), 3);
}

}  // namespace
