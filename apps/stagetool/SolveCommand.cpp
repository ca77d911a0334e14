#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/game/StageSolver.h"

namespace stagetool {

int Solve(const Invocation& invocation) {
    if (invocation.args.size() != 1) {
        std::fprintf(stderr, "usage: stagetool solve [--assets DIR] StageNN\n");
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
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const StageSimulator::AreaLines& area : solution->drawing) {
        nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
        for (const StageSimulator::Line& line : area) pairs.push_back({line.from, line.to});
        lines.push_back(std::move(pairs));
    }
    const nlohmann::ordered_json out = {{"stage", stage}, {"lines", std::move(lines)}};
    std::printf("%s\n", out.dump().c_str());
    return kOk;
}

}  // namespace stagetool
