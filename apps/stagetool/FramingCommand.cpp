/*
 * Checks at several screen shapes that a stage's board is framed with no tile covered or lost. The
 * stages come from the arguments or, without names, from the asset folder; each is checked at each
 * size, with the problems indented under its line.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "src/stagekit/StageValidator.h"
#include "src/stagekit/BoardFraming.h"

namespace stagetool {

int Framing(const Invocation& invocation) {
    std::vector<std::string> stages;
    for (const std::string& arg : invocation.args) {
        // Skipped, because an empty list already means every stage. Names given beside --all still
        // narrow the run to those names.
        if (arg == "--all") continue;
        if (arg.rfind("--", 0) == 0 || StageNumber(arg) == 0) {
            std::fprintf(stderr, "stagetool framing: '%s' is not a stage name like Stage07\n", arg.c_str());
            return kUsage;
        }
        stages.push_back(arg);
    }
    if (stages.empty()) {
        for (const std::filesystem::path& file : StageValidator(invocation.assets).StageFiles()) {
            if (StageNumber(file.stem().string()) > 0) stages.push_back(file.stem().string());
        }
    }
    eng::Log::SetEchoToStderr(false);
    eng::AssetPaths::SetAssetRoot(invocation.assets);
    // Width and height in pixels: a portrait screen, a narrower and taller one, and a square.
    constexpr int kSizes[][2] = {{720, 1280}, {540, 1200}, {1000, 1000}};
    int failed = 0;
    for (const std::string& name : stages) {
        for (const auto& size : kSizes) {
            const std::vector<std::string> problems = BoardFraming::CheckStage(StageNumber(name), size[0], size[1]);
            std::printf("%s %dx%d %s\n", name.c_str(), size[0], size[1], problems.empty() ? "ok" : "FAIL");
            for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
            // Counts pairs of stage and size, so one stage that fails at all three sizes adds 3.
            if (!problems.empty()) ++failed;
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%zu stages, %d framings with a covered or lost tile\n", stages.size(), failed);
    return failed == 0 ? kOk : kProblems;
}

}  // namespace stagetool
