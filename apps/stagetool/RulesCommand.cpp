/*
 * Checks the stages of the table against the shared stage rules and prints each broken one. Rules
 * collects the facts of one stage after another through a single StageValidator and then passes
 * them to StageRules::Check together.
 */
#include <cstdio>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageRules.h"
#include "src/stagekit/StageValidator.h"

namespace stagetool {

int Rules(const Invocation& invocation) {
    if (!invocation.args.empty()) {
        std::fprintf(stderr, "usage: stagetool rules [--assets DIR]\n");
        return kUsage;
    }
    const StageValidator validator(invocation.assets);
    const size_t rows = validator.table() ? validator.table()->Rows().size() : 0;
    if (rows == 0) {
        std::fprintf(stderr, "stagetool rules: the stage table under %s has no rows\n",
                     invocation.assets.string().c_str());
        return kProblems;
    }
    eng::Log::SetEchoToStderr(false);
    std::vector<StageRules::Facts> stages;
    int unread = 0;
    // Stages are numbered from 1, and rows past 255 are not gathered.
    for (size_t n = 1; n <= rows && n <= 255; ++n) {
        std::string error;
        if (std::optional<StageRules::Facts> facts =
                StageRules::Gather(validator, static_cast<int>(n), &error)) {
            stages.push_back(std::move(*facts));
        } else {
            // An unreadable stage does not stop the run: the rest are still checked, but the final
            // status can no longer be kOk.
            std::printf("%s: no grade: %s\n", StageManager::StageName(static_cast<int>(n)).c_str(),
                        error.c_str());
            ++unread;
        }
    }
    const std::vector<std::string> broken = StageRules::Check(stages, StageRules::CardsOf(validator));
    for (const std::string& line : broken) std::printf("%s\n", line.c_str());
    // The success line needs both counts to be zero, the same condition as kOk, so the text and
    // the exit status agree.
    if (broken.empty() && unread == 0) std::printf("%zu stage(s) keep every rule\n", stages.size());
    return broken.empty() && unread == 0 ? kOk : kProblems;
}

}  // namespace stagetool
