/*
 * Prints one grade line per stage, for a single named stage or, with --all, for the whole stage
 * table. Grade first builds a list of stage numbers and then runs one loop over it, so both forms
 * share the same output and exit status. A stage without a grade gets a line with the reason and
 * turns the final status into kProblems, but the loop goes on to the next stage.
 */
#include <cstdio>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageGrade.h"
#include "src/stagekit/StageValidator.h"

namespace stagetool {

int Grade(const Invocation& invocation) {
    const bool all = invocation.args.size() == 1 && invocation.args[0] == "--all";
    if (invocation.args.size() != 1) {
        std::fprintf(stderr, "usage: stagetool grade [--assets DIR] StageNN|--all\n");
        return kUsage;
    }
    std::vector<int> stages;
    if (all) {
        const StageValidator validator(invocation.assets);
        const StageDataConfig* table = validator.table();
        // A missing table counts as 0 rows. Stage numbers are row positions counted from 1, so 3
        // rows give stages 1, 2 and 3.
        const size_t rows = table ? table->Rows().size() : 0;
        for (size_t n = 1; n <= rows; ++n) stages.push_back(static_cast<int>(n));
        if (stages.empty()) {
            std::fprintf(stderr, "stagetool grade: the stage table under %s has no rows\n",
                         invocation.assets.string().c_str());
            return kProblems;
        }
    } else {
        const std::optional<int> number = StageSimulator::StageNumber(invocation.args[0]);
        if (!number) {
            std::fprintf(stderr, "stagetool grade: '%s' is not a stage name like Stage07\n",
                         invocation.args[0].c_str());
            return kUsage;
        }
        stages.push_back(*number);
    }
    eng::Log::SetEchoToStderr(false);
    int failed = 0;
    for (const int number : stages) {
        std::string error;
        const std::optional<StageGrade> grade = StageGrade::Of(invocation.assets, number, &error);
        if (grade) {
            std::printf("%s %s\n", StageManager::StageName(number).c_str(), grade->Describe().c_str());
        } else {
            std::printf("%s no grade: %s\n", StageManager::StageName(number).c_str(), error.c_str());
            ++failed;
        }
        // Pushes the line out at once, so a long --all run shows its progress even when stdout is
        // a pipe.
        std::fflush(stdout);
    }
    return failed == 0 ? kOk : kProblems;
}

}  // namespace stagetool
