#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// Runs the game binary the way CI and the stage tools do, and returns its exit code.
int RunGame(const std::string& args, std::string* output = nullptr) {
    const std::string command = std::string(RAILSKETCH_BIN) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessRunTest, StepsFramesAndExitsCleanly) {
    test::TempDir dir;
    EXPECT_EQ(RunGame("--headless --frames 120 --data-dir " + dir.Path().string()), 0);
}

TEST(HeadlessRunTest, BadArgumentsAreAUsageError) {
    std::string out;
    EXPECT_EQ(RunGame("--headless --frames many", &out), 2);
    EXPECT_NE(out.find("--frames"), std::string::npos);
    EXPECT_EQ(RunGame("--bogus", &out), 2);
    EXPECT_NE(out.find("unknown option"), std::string::npos);
}

}  // namespace
