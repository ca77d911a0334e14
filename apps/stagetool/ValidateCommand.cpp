/*
 * Checks stage files and prints one line per problem to stdout. Problems that the validator
 * reports as shared are printed on every run; the stage table, idea cards and packs are checked
 * only when no files were named, in which case the validator also supplies the list of stages. All
 * findings pass through one counting lambda, and that count decides the exit code.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "apps/stagetool/StageTool.h"
#include "src/stagekit/StageValidator.h"

namespace stagetool {

namespace {

// Files found in the asset folder are shown relative to it, given ones as given.
std::string Shown(const std::filesystem::path& file, const std::filesystem::path& assets) {
    std::error_code ec;
    const std::filesystem::path relative = std::filesystem::relative(file, assets, ec);
    // A path leading out of the asset folder begins with "..", and such a file is shown by its
    // full path. The empty test has to come before begin() is dereferenced.
    if (ec || relative.empty() || relative.begin()->string() == "..") return file.string();
    return relative.string();
}

}  // namespace

int Validate(const Invocation& invocation) {
    std::vector<std::filesystem::path> files;
    for (const std::string& arg : invocation.args) {
        if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "stagetool validate: unknown option '%s'\n", arg.c_str());
            return kUsage;
        }
        files.emplace_back(arg);
    }
    // Noted now because files is refilled below, after which its emptiness no longer tells whether
    // the user named any.
    const bool wholeFolder = files.empty();

    const StageValidator validator(invocation.assets);
    int problems = 0;
    auto report = [&](const std::string& file, const std::string& text) {
        std::printf("%s: %s\n", file.c_str(), text.c_str());
        ++problems;
    };
    for (const StageValidator::Problem& p : validator.SharedProblems()) {
        report(Shown(p.file, invocation.assets), p.text);
    }
    if (wholeFolder) {
        files = validator.StageFiles();
        if (files.empty())
            report(Shown(invocation.assets / "StageJson", invocation.assets), "no stage files");
        for (const StageValidator::Problem& p : validator.CheckTableAgainstFiles()) {
            report(Shown(p.file, invocation.assets), p.text);
        }
        for (const StageValidator::Problem& p : validator.CheckIdeaCards()) {
            report(Shown(p.file, invocation.assets), p.text);
        }
        for (const StageValidator::Problem& p : validator.CheckPacks()) {
            report(Shown(p.file, invocation.assets), p.text);
        }
    }
    for (const std::filesystem::path& file : files) {
        const std::string shown = wholeFolder ? Shown(file, invocation.assets) : file.string();
        for (const std::string& text : validator.CheckStageFile(file)) report(shown, text);
    }
    std::fflush(stdout);
    // The summary goes to stderr, so stdout carries nothing but problem lines. An empty stage
    // folder was already counted as a problem and does not get here.
    if (problems == 0) std::fprintf(stderr, "%zu stage files, no problems\n", files.size());
    return problems == 0 ? kOk : kProblems;
}

}  // namespace stagetool
