/*
 * Checks that replaying touches is repeatable across separate runs of the game binary. An
 * in-process clear of stage 1 gives a script, which is saved as a tape; the first run plays the
 * tape while recording, and the second run plays that recording. The script, the last printed line
 * and the store dump must each come out the same, so the runs have to happen in this order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputScript.h"
#include "tests/apps/GameRunKit.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/TempDir.h"

namespace {

using apps_test::GameRun;
using apps_test::LastLine;
using apps_test::RunGame;

// Stage01 played in-process from START to the results while the touches are recorded;
// the recording becomes the tape the game binary replays.
class ReplayRunTest : public apps_test::StageOneTapeTest {};

TEST_F(ReplayRunTest, AReplayedRecordingEndsExactlyAsTheRunThatRecordedIt) {
    eng::InputScript script;
    const int64_t resultFrame = RecordAClearOfStageOne(script);
    ASSERT_FALSE(script.Empty());
    const std::filesystem::path tape = files / "tape.txt";
    const std::filesystem::path recorded = files / "recorded.txt";
    ASSERT_TRUE(script.Save(tape));
    // Separate stores let the second run start fresh; on a shared one it would start from the
    // progress the first run saved.
    std::filesystem::create_directories(files / "a");
    std::filesystem::create_directories(files / "b");
    const std::string frames = " --frames " + std::to_string(resultFrame + 30);

    const GameRun first = RunGame("--headless --stats" + frames + " --data-dir " + (files / "a").string() +
                                      " --replay " + tape.string() + " --record " + recorded.string(),
                                  files / "a.err");
    ASSERT_EQ(first.code, 0) << first.err;
    if (first.err.find("ネットワークには到達不可") != std::string::npos)
        GTEST_SKIP() << "this machine counts as offline, so START only opens the connection-error window";
    // Kept for the comparison with the second run; the two checks below make sure that it shows a
    // win, not merely some line both runs agree on.
    const std::string firstEnd = LastLine(first.out);
    EXPECT_NE(firstEnd.find("scene=RESULT"), std::string::npos) << firstEnd;
    EXPECT_NE(firstEnd.find("outcome=0"), std::string::npos) << firstEnd;

    // What the first run recorded is the tape it played.
    const auto again = eng::InputScript::Load(recorded);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, script);

    const GameRun second = RunGame("--headless --stats" + frames + " --data-dir " + (files / "b").string() +
                                       " --replay " + recorded.string(),
                                   files / "b.err");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(LastLine(second.out), firstEnd);

    const GameRun dumpA = RunGame("--dump-store --data-dir " + (files / "a").string(), files / "dump.err");
    const GameRun dumpB = RunGame("--dump-store --data-dir " + (files / "b").string(), files / "dump.err");
    ASSERT_EQ(dumpA.code, 0);
    ASSERT_EQ(dumpB.code, 0);
    // Requires a known key first, since two empty dumps would also be equal.
    EXPECT_NE(dumpA.out.find("SHOWSCRATCHCNT"), std::string::npos);
    EXPECT_EQ(dumpA.out, dumpB.out);
}

}  // namespace
