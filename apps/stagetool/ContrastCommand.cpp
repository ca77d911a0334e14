/*
 * Measures how well the pieces of each stage stand out from the board and prints one line per
 * stage. The arguments give the stage names, or the stage files under the asset folder do; each
 * stage is then drawn through one shared offscreen GL context and its report turned into text by
 * ReportLine(). Results go to stdout, messages and the closing count to stderr. The exit status is
 * kOk when every stage passes.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/OffscreenContext.h"
#include "engine/storage/AssetPaths.h"
#include "src/stagekit/StageValidator.h"
#include "src/stagekit/BoardContrast.h"

namespace stagetool {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// One line per stage: the lowest ratio of every kind of piece, then "ok" or what failed.
std::string ReportLine(const std::string& stage, const BoardContrast::Report& report) {
    // The ratios and the failures are gathered in two strings, so that the line shows all the
    // ratios first and the reasons after them.
    std::string line = stage;
    // A report with an error has no figures worth listing, so the error stands in their place.
    if (!report.error.empty()) return line + " FAIL: " + report.error;
    std::string failures;
    for (int e = 0; e < BoardContrast::kElementCount; ++e) {
        const auto element = static_cast<BoardContrast::Element>(e);
        const std::optional<BoardContrast::Figure> lowest = report.Lowest(element);
        char cell[64];
        if (lowest) {
            std::snprintf(cell, sizeof cell, " %s=%.2f", BoardContrast::ElementName(element), lowest->ratio);
        } else {
            std::snprintf(cell, sizeof cell, " %s=-", BoardContrast::ElementName(element));
        }
        line += cell;
        // The ratio above is the lowest of its kind, but every figure under the minimum is listed
        // here with its place. A ratio equal to the minimum passes: with a minimum of 3, 2.99 is
        // listed and 3.00 is not.
        for (const BoardContrast::Figure& f : report.figures) {
            if (f.element != element || f.ratio >= BoardContrast::kMinimumRatio) continue;
            std::snprintf(cell, sizeof cell, " %s %.2f at (%.0f,%.0f), %d px;", BoardContrast::ElementName(element),
                          f.ratio, f.centre.x, f.centre.y, f.pixels);
            failures += cell;
        }
    }
    // A kind with no figure prints as "-" above, which is no failure by itself; it becomes one
    // when the report names the kind as missing.
    for (BoardContrast::Element element : report.missing) {
        failures += std::string(" no ") + BoardContrast::ElementName(element) + " to be seen;";
    }
    for (const std::string& look : report.looks) failures += " " + look + ";";
    return line + (failures.empty() ? " ok" : " FAIL:" + failures);
}

}  // namespace

int Contrast(const Invocation& invocation) {
    std::vector<std::string> stages;
    bool all = false;
    std::filesystem::path saveTo;
    for (size_t i = 0; i < invocation.args.size(); ++i) {
        const std::string& arg = invocation.args[i];
        if (arg == "--save") {
            // The value is the next argument whatever it looks like, and ++i steps over it so that
            // it is not read as a stage name.
            if (i + 1 >= invocation.args.size()) {
                std::fprintf(stderr, "stagetool contrast: --save needs a folder\n");
                return kUsage;
            }
            saveTo = invocation.args[++i];
        } else if (arg == "--all") {
            all = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "stagetool contrast: unknown option '%s'\n", arg.c_str());
            return kUsage;
        } else if (StageNumber(arg) == 0) {
            std::fprintf(stderr, "stagetool contrast: '%s' is not a stage name like Stage07\n", arg.c_str());
            return kUsage;
        } else {
            stages.push_back(arg);
        }
    }
    // Giving no names means the same as --all. Files whose stem is not a stage name are left out.
    if (all || stages.empty()) {
        for (const std::filesystem::path& file : StageValidator(invocation.assets).StageFiles()) {
            if (StageNumber(file.stem().string()) > 0) stages.push_back(file.stem().string());
        }
        if (stages.empty()) {
            std::fprintf(stderr, "stagetool contrast: no stage files under %s\n", invocation.assets.string().c_str());
            return kProblems;
        }
    }

    std::string error;
    // The context is made before the loop and must outlive it, since the callback below attaches
    // it to each stage's engine.
    std::unique_ptr<eng::OffscreenContext> offscreen = eng::OffscreenContext::Create(kWidth, kHeight, &error);
    if (!offscreen) {
        std::fprintf(stderr, "stagetool contrast: no GL available (%s)\n", error.c_str());
        return kProblems;
    }
    // The setenv call below passes 0 for overwrite, so an audio driver already set in the
    // environment is kept.
    eng::Log::SetEchoToStderr(false);
    // The measuring plays no sound.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::AssetPaths::SetAssetRoot(invocation.assets);

    int failed = 0;
    for (const std::string& name : stages) {
        const BoardContrast::Report report =
            BoardContrast::MeasureStage(StageNumber(name), [&](eng::Engine& engine) { offscreen->Attach(engine); });
        if (!report.Passes()) ++failed;
        // The picture is saved for passing stages too, when the report has one.
        if (!saveTo.empty() && report.picture) {
            std::error_code ec;
            std::filesystem::create_directories(saveTo, ec);
            eng::ImageFile::SavePng(*report.picture, saveTo / (name + ".png"));
        }
        std::printf("%s\n", ReportLine(name, report).c_str());
        // Flushed per stage, so a long run shows its progress even when stdout is a pipe or a
        // file.
        std::fflush(stdout);
    }
    std::fprintf(stderr, "%zu stages, %d below %.0f:1\n", stages.size(), failed, BoardContrast::kMinimumRatio);
    return failed == 0 ? kOk : kProblems;
}

}  // namespace stagetool
