#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/game/StageSolution.h"
#include "src/game/StageSolver.h"

namespace stagetool {

int Solve(const Invocation& given) {
    // --write: also store the drawing as the stage's shipped solution.
    Invocation invocation = given;
    const bool write = std::erase(invocation.args, std::string("--write")) > 0;
    if (invocation.args.size() != 1) {
        std::fprintf(stderr, "usage: stagetool solve [--assets DIR] [--write] StageNN\n");
        return kUsage;
    }
    const std::optional<int> number = StageSimulator::StageNumber(invocation.args[0]);
    if (!number) {
        std::fprintf(stderr, "stagetool solve: '%s' is not a stage name like Stage07\n",
                     invocation.args[0].c_str());
        return kProblems;
    }
    const std::string stage = StageManager::StageName(*number);
    eng::Log::SetEchoToStderr(std::getenv("STAGETOOL_ECHO") != nullptr);
    const auto begin = std::chrono::steady_clock::now();
    std::string error;
    StageSolver::Stats stats;
    const std::optional<StageSolver::Solution> solution =
        StageSolver::Solve(invocation.assets, *number, &error, &stats);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!error.empty()) {
        std::fprintf(stderr, "stagetool solve: %s\n", error.c_str());
        return kProblems;
    }
    std::fprintf(stderr, "%s: %lld drawing(s), %lld reach every goal, %d played, %.3f s\n", stage.c_str(),
                 stats.drawings, stats.routed, stats.played, seconds);
    if (!solution) {
        std::printf("no solution\n");
        return kProblems;
    }
    const std::string text = StageSolution::ToJson(stage, solution->drawing).dump();
    std::printf("%s\n", text.c_str());
    if (write) {
        // The game's hint reads the same text from its assets.
        const std::filesystem::path file =
            invocation.assets / "StageSolutions" / (stage + ".json");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text << "\n";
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
