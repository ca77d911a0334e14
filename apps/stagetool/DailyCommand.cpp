/*
 * Makes the puzzle of one calendar day and writes it out as an asset folder. The date is parsed
 * first, DailyPuzzle then builds a draft from the source assets, and the draft goes to OUTDIR
 * together with its table row. Each step returns early on failure: kUsage for the arguments,
 * kProblems for the puzzle or the writing.
 */
#include <cstdio>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/stagekit/DailyPuzzle.h"

namespace stagetool {

namespace fs = std::filesystem;

// OUTDIR becomes a whole asset folder whose only stage, Stage01, is the day's puzzle, so
// render, play, grade and validate take it with --assets OUTDIR.
int Daily(const Invocation& invocation) {
    const char* usage = "usage: stagetool daily [--assets DIR] YYYY-MM-DD OUTDIR\n";
    if (invocation.args.size() != 2) {
        std::fputs(usage, stderr);
        return kUsage;
    }
    const std::optional<DailyPuzzle::Date> date = DailyPuzzle::ParseDate(invocation.args[0]);
    if (!date) {
        std::fprintf(stderr, "stagetool daily: '%s' is not a calendar day written YYYY-MM-DD from 1970\n%s",
                     invocation.args[0].c_str(), usage);
        return kUsage;
    }
    const fs::path out = invocation.args[1];
    eng::Log::SetEchoToStderr(false);
    std::string error;
    // An empty draft means that the day has no puzzle, and nothing has been written to OUTDIR by
    // then.
    std::optional<StageGenerator::Draft> draft = DailyPuzzle::ForDay(invocation.assets, *date, &error);
    if (!draft) {
        std::fprintf(stderr, "stagetool daily: no puzzle for %s: %s\n", invocation.args[0].c_str(),
                     error.c_str());
        return kProblems;
    }
    if (!DailyPuzzle::WriteAssetFolder(invocation.assets, out, *draft, DailyPuzzle::PackRow(*date, 1),
                                       &error)) {
        std::fprintf(stderr, "stagetool daily: cannot write %s: %s\n", out.string().c_str(), error.c_str());
        return kProblems;
    }
    // The summary is printed last, so a line on stdout means that the folder was written.
    std::printf("Daily %s #%d %s\n", DailyPuzzle::DateText(*date).c_str(), DailyPuzzle::PuzzleNumber(*date),
                draft->grade.Describe().c_str());
    return kOk;
}

}  // namespace stagetool
