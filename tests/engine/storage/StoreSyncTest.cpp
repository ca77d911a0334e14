/*
 * Drives StoreSync through saves, answers and timer steps, passing the time in as plain numbers so
 * that no test has to wait. Request asks for a copy, Finished reports how the running one ended,
 * and Tick starts retries that are due and ends copies that got no answer. The start callback only
 * counts, so each test plays the storage itself by calling Finished.
 */
#include "engine/storage/StoreSync.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

class StoreSyncTest : public ::testing::Test {
protected:
    StoreSyncTest() { Log::SetEchoToStderr(false); }
    ~StoreSyncTest() override { Log::SetEchoToStderr(true); }

    int started = 0;
    // The callback raises started, which is declared first and so is already initialized. 1.0 is
    // the first retry pause and 4.0 the longest.
    StoreSync sync{[this] { ++started; }, 1.0, 4.0};
    LogCapture log;
};

TEST_F(StoreSyncTest, SavesDuringACopyAskForOneMoreCopyAfterIt) {
    sync.Request(0.0);
    EXPECT_EQ(started, 1);
    sync.Request(0.1);
    sync.Request(0.2);
    EXPECT_EQ(started, 1) << "a second copy must not start while one runs";
    EXPECT_TRUE(sync.pending());

    // The follow-up copy starts inside this call, without a Tick, and one copy covers both waiting
    // saves.
    sync.Finished(true, {}, 0.3);
    EXPECT_EQ(started, 2) << "the saves made during the copy need a copy of their own";
    sync.Finished(true, {}, 0.4);
    sync.Tick(10.0);
    EXPECT_EQ(started, 2);
    EXPECT_FALSE(sync.copying());
    EXPECT_FALSE(sync.pending());
}

// A copy whose answer never comes (a full quota) fails at its time-out and is retried.
TEST_F(StoreSyncTest, CopyWithoutAnAnswerFailsAtItsTimeOut) {
    StoreSync slow([this] { ++started; }, 1.0, 4.0, 5.0);
    slow.Request(0.0);
    slow.Tick(4.9);
    EXPECT_TRUE(slow.copying());
    EXPECT_EQ(slow.failuresInARow(), 0);
    slow.Tick(5.0);
    EXPECT_FALSE(slow.copying());
    EXPECT_EQ(slow.failuresInARow(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no answer within 5.0 s"));
    // The time-out at 5.0 counts as a failure, so the 1.0 s pause makes the retry due at 6.0.
    slow.Tick(6.0);
    EXPECT_EQ(started, 2);
    slow.Finished(true, {}, 6.5);
    EXPECT_EQ(slow.failuresInARow(), 0);
}

TEST_F(StoreSyncTest, FailedCopyIsLoggedAndRetriedWithGrowingPauses) {
    sync.Request(0.0);
    sync.Finished(false, "quota exceeded", 0.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "quota exceeded"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "trying again in 1.0 s"));
    EXPECT_TRUE(sync.pending());

    // A save during the pause waits for the retry instead of hammering the storage.
    sync.Request(0.5);
    sync.Tick(0.9);
    EXPECT_EQ(started, 1);
    sync.Tick(1.0);
    EXPECT_EQ(started, 2);

    // Pauses double: 2 s, then 4 s, and stay at the 4 s limit.
    const double pauses[] = {2.0, 4.0, 4.0};
    // The first retry began at 1.0. Failing at once each time, the next ones fall due at 3.0, 7.0
    // and 11.0, and the tick 0.01 s earlier must start nothing.
    double now = 1.0;
    for (const double pause : pauses) {
        sync.Finished(false, "still full", now);
        EXPECT_DOUBLE_EQ(sync.retryAt(), now + pause);
        sync.Tick(now + pause - 0.01);
        EXPECT_FALSE(sync.copying());
        now += pause;
        sync.Tick(now);
        EXPECT_TRUE(sync.copying());
    }
    // One failure before the loop and three inside it.
    EXPECT_EQ(sync.failuresInARow(), 4);

    sync.Finished(true, {}, now);
    EXPECT_EQ(sync.failuresInARow(), 0);
    EXPECT_FALSE(sync.pending());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "after 4 failures"));
    // After a success a save copies at once again.
    sync.Request(now + 0.1);
    EXPECT_TRUE(sync.copying());
}

TEST_F(StoreSyncTest, AnEndWithoutARunningCopyChangesNothing) {
    sync.Finished(false, "stray", 0.0);
    EXPECT_EQ(sync.failuresInARow(), 0);
    EXPECT_FALSE(sync.pending());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not running"));
}

}  // namespace
}  // namespace eng
