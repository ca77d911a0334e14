#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test {

// Runs the game binary (RAILSKETCH_BIN) with `args` through the shell and returns its
// exit code (-1 when it did not exit normally); `output` gets its stdout, and its
// stderr too when `withStderr`.
inline int RunGameBinary(const std::string& args, std::string* output = nullptr, bool withStderr = true) {
    const std::string command =
        std::string(RAILSKETCH_BIN) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test
