#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/input/InputScript.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/TempDir.h"

namespace apps_test {

struct GameRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the game binary with shell-quoted arguments; stderr goes through `errFile`.
inline GameRun RunGame(const std::string& args, const std::filesystem::path& errFile) {
    GameRun run;
    const std::string command = std::string(RAILSKETCH_BIN) + " " + args + " 2>" + errFile.string();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    return run;
}

// The last line a --stats run prints.
inline std::string LastLine(const std::string& text) {
    std::string line, last;
    std::istringstream lines(text);
    while (std::getline(lines, line)) {
        if (!line.empty()) last = line;
    }
    return last;
}

// Stage01 played in-process from START to the results while the touches are recorded;
// the recording is a tape the game binary can replay.
class StageOneTapeTest : public e2e_test::TitlePlayTest {
protected:
    // The touches that start Stage01 and draw its line, and the frame of the results.
    int64_t RecordAClearOfStageOne(eng::InputScript& script) {
        eng::Input::StartRecording();
        Boot(1);
        PressStart();
        DrawSolution(1);
        const bool ended = StepUntil(eGameScene::RESULT, 1200);
        script = eng::Input::StopRecording();
        EXPECT_TRUE(ended);
        EXPECT_EQ(Results()->WinLose_, ResultManager::eGAMECLEAR_STATUS::eWIN);
        return eng::Time::FrameCount();
    }
    test::TempDir files;
};

}  // namespace apps_test
