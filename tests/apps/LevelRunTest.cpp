/*
 * Runs the game binary with a stage code on its command line and judges the run by its exit code,
 * its printed output and a dump of its store. One test replays a recorded clear of stage 1 over
 * that stage's own code; the other hands over spoilt codes and expects a refusal. Codes come from
 * the repository's assets through CodeOf. A second run with --dump-store then lists what the play
 * left in the data directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputScript.h"
#include "src/stagekit/ShareCode.h"
#include "tests/apps/GameRunKit.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempDir.h"

namespace {

using apps_test::GameRun;
using apps_test::LastLine;
using apps_test::RunGame;

// A failed read or encode is reported with its error but does not stop the test; the caller then
// gets an empty string.
std::string CodeOf(int stage) {
    std::string error;
    const auto read = ShareCode::FromAssets(test::RepoRoot() / "assets", stage, error);
    const auto code = read ? ShareCode::Encode(*read, error) : std::nullopt;
    EXPECT_TRUE(code) << error;
    return code.value_or("");
}

// The code of stage 1 opened with --level plays as stage 1 does: the touches of a clear
// of stage 1 clear it. The player's store keeps the code as played and nothing of the
// play (no next stage, no coins).
class LevelRunTest : public apps_test::StageOneTapeTest {};

TEST_F(LevelRunTest, ACodeThatVerifiesIsPlayedAndOnlyListed) {
    eng::InputScript script;
    const int64_t resultFrame = RecordAClearOfStageOne(script);
    const std::filesystem::path tape = files / "tape.txt";
    ASSERT_TRUE(script.Save(tape));
    const std::string code = CodeOf(1);
    // The run is 30 frames longer than the recorded result frame, so the last printed line should
    // describe the results scene.
    const GameRun run =
        RunGame("--headless --stats --frames " + std::to_string(resultFrame + 30) + " --data-dir " +
                    (files / "data").string() + " --replay " + tape.string() + " --level " + code,
                files / "run.err");
    ASSERT_EQ(run.code, 0) << run.err;
    // Asked before the scene is judged, because an offline run also exits with 0 but never gets to
    // the results.
    if (run.err.find("ネットワークには到達不可") != std::string::npos)
        GTEST_SKIP() << "this machine counts as offline, so START only opens the connection-error window";
    const std::string end = LastLine(run.out);
    EXPECT_NE(end.find("scene=RESULT"), std::string::npos) << end;
    EXPECT_NE(end.find("outcome=0"), std::string::npos) << end;

    const GameRun dump = RunGame("--dump-store --data-dir " + (files / "data").string(), files / "dump.err");
    ASSERT_EQ(dump.code, 0);
    EXPECT_NE(dump.out.find("PLAYED_CODE_1\tstring\t" + code), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("PLAYED_CODE_COUNT\tint\t1"), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("STAGE_NUM"), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("TOTAL_COIN"), std::string::npos) << dump.out;
}

TEST_F(LevelRunTest, ACodeThatDoesNotVerifyIsRefusedOnScreenAndNothingIsStored) {
    std::string code = CodeOf(2);
    // The swap always changes the character: an 'A' becomes 'B', anything else becomes 'A'.
    code[code.size() / 2] = code[code.size() / 2] == 'A' ? 'B' : 'A';
    for (const std::string& given : {code, std::string("not-a-code!"), code.substr(0, 40)}) {
        // Each code gets a data directory of its own, so the dump cannot show what an earlier
        // round stored.
        test::TempDir data;
        const GameRun run =
            RunGame("--headless --frames 90 --data-dir " + data.Path().string() + " --level '" + given + "'",
                    files / "run.err");
        // A refusal is told on screen and is no failure of the program, so the exit code stays 0.
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("told the player a stage code was refused"), std::string::npos) << run.err;
        const GameRun dump = RunGame("--dump-store --data-dir " + data.Path().string(), files / "dump.err");
        EXPECT_EQ(dump.out.find("PLAYED_CODE"), std::string::npos) << dump.out;
    }
}

}  // namespace
