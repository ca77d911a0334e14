/*
 * Searches for a drawing that clears a stage and prints it as JSON. Solve reads the options, hands
 * the search to StageSolver::Solve with a time budget, and sorts the outcome into four cases: an
 * error, a spent budget, no solution, or a drawing. With --write the same text is also stored
 * among the assets. Statistics and messages go to stderr, and the verdict or the drawing goes to
 * stdout.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageSolution.h"
#include "src/stagekit/StageSolver.h"

namespace stagetool {

int Solve(const Invocation& invocation) {
    constexpr double kMaxSeconds = 86400;
    constexpr const char* kUsageLine =
        "usage: stagetool solve [--assets DIR] [--max-seconds S] [--write] StageNN\n";
    StageSolver::Options options;
    // --write: also store the drawing as the stage's shipped solution.
    bool write = false;
    std::vector<std::string> positional;
    for (size_t i = 0; i < invocation.args.size(); ++i) {
        const std::string& arg = invocation.args[i];
        if (arg == "--max-seconds") {
            const bool given = i + 1 < invocation.args.size();
            // Stepping i here skips the value, which would otherwise be read as a stage name on
            // the next round.
            const std::string value = given ? invocation.args[++i] : "";
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // The whole text must be a number, so "10s" fails because parsing stops at the s.
            // Writing !(seconds > 0) also refuses NaN, for which each comparison is false, and
            // infinity fails the upper limit.
            if (value.empty() || end != value.c_str() + value.size() || !(seconds > 0) ||
                seconds > kMaxSeconds) {
                std::fprintf(
                    stderr,
                    "stagetool solve: --max-seconds takes a number of seconds above 0 and at most %.0f "
                    "(a day) (%s)\n",
                    kMaxSeconds, GivenValue(given, value).c_str());
                return kUsage;
            }
            options.maxSeconds = seconds;
        } else if (arg == "--write") {
            write = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "stagetool solve: unknown option '%s'\n%s", arg.c_str(), kUsageLine);
            return kUsage;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 1) {
        std::fputs(kUsageLine, stderr);
        return kUsage;
    }
    const std::optional<int> number = StageSimulator::StageNumber(positional[0]);
    if (!number) {
        std::fprintf(stderr, "stagetool solve: '%s' is not a stage name like Stage07\n",
                     positional[0].c_str());
        return kProblems;
    }
    const std::string stage = StageManager::StageName(*number);
    // Having the variable set is enough to turn the log echo on; its value is not looked at.
    eng::Log::SetEchoToStderr(std::getenv("STAGETOOL_ECHO") != nullptr);
    std::string error;
    StageSolver::Stats stats;
    const std::optional<StageSolver::Solution> solution =
        StageSolver::Solve(invocation.assets, *number, &error, &stats, options);
    // Tested before the solution, because an empty result alone could also mean that the search
    // ran and found nothing.
    if (!error.empty()) {
        std::fprintf(stderr, "stagetool solve: %s\n", error.c_str());
        return kProblems;
    }
    std::fprintf(stderr, "%s: %lld drawing(s) followed, %lld reach every goal, %d played, %.3f s\n",
                 stage.c_str(), stats.drawings, stats.routed, stats.played, stats.seconds);
    // A spent budget proves nothing about the stage, so it gets its own status, apart from the "no
    // solution" below.
    if (!solution && stats.gaveUp) {
        std::printf("gave up after %.2f s, its budget (%lld drawing(s) followed, %d played)\n", stats.seconds,
                    stats.drawings, stats.played);
        return kGaveUp;
    }
    if (!solution) {
        std::printf("no solution\n");
        return kProblems;
    }
    const std::string text = StageSolution::ToJson(stage, solution->drawing).dump();
    std::printf("%s\n", text.c_str());
    if (write) {
        // The game's hint reads the same text from its assets.
        const std::filesystem::path file = invocation.assets / "StageSolutions" / (stage + ".json");
        // The error code is not tested here: if the folder is missing, opening the file fails and
        // the check after close reports it.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text << "\n";
        // Closing first flushes the buffered text, so a failed last write also shows in the test
        // below.
        out.close();
        if (!out) {
            std::fprintf(stderr, "stagetool solve: cannot write %s\n", file.string().c_str());
            return kProblems;
        }
        std::fprintf(stderr, "wrote %s\n", file.string().c_str());
    }
    return kOk;
}

}  // namespace stagetool
