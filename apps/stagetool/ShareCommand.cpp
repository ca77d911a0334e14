/*
 * Turns a stage into a share code and back. Export reads a stage from the assets and prints its
 * code; Import opens a code and writes the stage into a folder.
 */
#include <cstdio>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/stagekit/ShareCode.h"

namespace stagetool {

int Export(const Invocation& invocation) {
    const auto& args = invocation.args;
    // An argument starting with "--" is refused, so a mistyped option is not taken for a stage
    // name.
    if (args.size() != 1 || args[0].rfind("--", 0) == 0) {
        std::fputs("usage: stagetool export [--assets DIR] StageNN\n", stderr);
        return kUsage;
    }
    const int number = StageNumber(args[0]);
    if (number == 0) {
        std::fprintf(stderr, "stagetool export: '%s' is no stage name (Stage01, Stage02, ...)\n",
                     args[0].c_str());
        return kUsage;
    }
    std::string error;
    const std::optional<ShareCode::Stage> stage = ShareCode::FromAssets(invocation.assets, number, error);
    // Encoding is tried just when the stage was read, so error holds the reason of whichever step
    // failed.
    const std::optional<std::string> code = stage ? ShareCode::Encode(*stage, error) : std::nullopt;
    if (!code) {
        std::fprintf(stderr, "stagetool export: %s\n", error.c_str());
        return kProblems;
    }
    // The code is alone on stdout, so it can be piped or captured as it is.
    std::printf("%s\n", code->c_str());
    return kOk;
}

int Import(const Invocation& invocation) {
    const auto& args = invocation.args;
    if (args.size() != 2 || args[0].rfind("--", 0) == 0 || args[1].rfind("--", 0) == 0) {
        std::fputs("usage: stagetool import [--assets DIR] CODE OUTDIR\n", stderr);
        return kUsage;
    }
    eng::Log::SetEchoToStderr(false);
    std::string error;
    const std::optional<ShareCode::Stage> stage = ShareCode::Open(invocation.assets, args[0], error);
    if (!stage) {
        std::fprintf(stderr, "stagetool import: %s\n", error.c_str());
        return kProblems;
    }
    ShareCode::WriteFolder(args[1], *stage, ShareCode::FirstPackProps(invocation.assets));
    // The result is named Stage01 whatever number the stage had when it was exported.
    std::printf("Stage01 written to %s\n", args[1].c_str());
    return kOk;
}

}  // namespace stagetool
