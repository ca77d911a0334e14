/*
 * Plays a drawing from a JSON file on a simulated stage and prints whether the stage was cleared.
 * Play strips its options from a copy of the arguments, ReadDrawing checks and parses the file,
 * and a StageSimulator takes the drawing and runs to a result. Stdout carries just the result
 * line, while errors, the event log and its hash go to stderr.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolution.h"

namespace stagetool {

namespace {

constexpr size_t kMaxFileBytes = 1 << 20;
// The deepest nesting still accepted: 16 levels pass, 17 are refused.
constexpr int kMaxDepth = 16;

// Deepest nesting of arrays and objects, strings skipped; stops counting past the limit
// so that the parser never recurses on a hostile file.
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char ch : text) {
        if (inString) {
            // A backslash covers just the character after it, so an escaped quote does not end the
            // string and brackets behind it still count as text.
            if (escaped) {
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
            }
            continue;
        }
        if (ch == '"') inString = true;
        if (ch == '[' || ch == '{') deepest = std::max(deepest, ++depth);
        if (ch == ']' || ch == '}') --depth;
        // The 17th open level is enough for the caller to refuse the text, so the rest need not be
        // scanned.
        if (deepest > kMaxDepth) break;
    }
    return deepest;
}

// The drawing in a lines file; nullopt with the reason in `error` when it is not one.
std::optional<StageSimulator::Drawing> ReadDrawing(const std::filesystem::path& path,
                                                   const std::string& stage, std::string& error) {
    // The overloads that take an error code do not throw, so a file system failure ends in one of
    // the messages below instead of an exception.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "cannot read " + path.string() + ": no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read " + path.string() + ": not a regular file";
        return std::nullopt;
    }
    // A file of exactly 1048576 bytes passes. If the size cannot be read, file_size returns the
    // largest value of its type, so the file is refused here too.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        error = path.string() + " is larger than 1 MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened, since a failed open leaves the stream in
    // a fail state.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    const std::string body = text.str();
    if (NestingDepth(body) > kMaxDepth) {
        error = path.string() + ": nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // With exceptions switched off, bad text gives a discarded value instead of a throw. An empty
    // file also ends up there.
    const nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return std::nullopt;
    }
    return StageSolution::Parse(root, stage, path.string(), error);
}

}  // namespace

int Play(const Invocation& given) {
    // --events: the run's event log on stderr.
    Invocation invocation = given;
    // Removes every copy, wherever it stands, before the steps below that depend on argument
    // positions.
    const bool events = std::erase(invocation.args, std::string("--events")) > 0;
    // --speed 1 plays without the finger held down; 5 (the default) holds it once trains run.
    StageSimulator::RunOptions options;
    for (size_t i = 0; i < invocation.args.size(); ++i) {
        if (invocation.args[i] != "--speed") continue;
        const bool given = i + 1 < invocation.args.size();
        const std::string value = given ? invocation.args[i + 1] : "";
        // A missing value arrives as an empty string and fails this test, so past it entry i + 1
        // exists and the pair can be erased.
        if (value != "1" && value != "5") {
            std::fprintf(stderr, "stagetool play: --speed takes 1 or 5 (%s)\n",
                         GivenValue(given, value).c_str());
            return kUsage;
        }
        options.fastForward = value == "5";
        invocation.args.erase(invocation.args.begin() + static_cast<std::ptrdiff_t>(i),
                              invocation.args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        break;
    }
    // Leftovers are counted too: after "--speed 1 --speed 5 Stage07 a.json" the second pair
    // remains, four arguments are left, and the usage line is shown.
    if (invocation.args.size() != 2) {
        std::fprintf(stderr, "usage: stagetool play [--assets DIR] [--events] [--speed 1|5] StageNN LINES.json\n");
        return kUsage;
    }
    const std::optional<int> number = StageSimulator::StageNumber(invocation.args[0]);
    if (!number) {
        std::fprintf(stderr, "stagetool play: '%s' is not a stage name like Stage07\n",
                     invocation.args[0].c_str());
        return kProblems;
    }
    const std::string stage = StageManager::StageName(*number);
    std::string error;
    const std::optional<StageSimulator::Drawing> drawing = ReadDrawing(invocation.args[1], stage, error);
    if (!drawing) {
        std::fprintf(stderr, "stagetool play: %s\n", error.c_str());
        return kProblems;
    }

    eng::Log::SetEchoToStderr(false);
    StageSimulator sim(invocation.assets, *number);
    if (!sim.Ready()) {
        std::fprintf(stderr, "stagetool play: %s\n", sim.Error().c_str());
        return kProblems;
    }
    // Draw answers with an empty string when it accepts the drawing and with the reason when it
    // does not.
    if (std::string problem = sim.Draw(*drawing); !problem.empty()) {
        std::fprintf(stderr, "stagetool play: %s: %s\n", invocation.args[1].c_str(), problem.c_str());
        return kProblems;
    }
    const StageSimulator::Outcome outcome = sim.RunToResult(options);
    if (events) {
        for (const StageSimulator::Event& event : outcome.events)
            std::fprintf(stderr, "%6lld %s\n", static_cast<long long>(event.frame), event.text.c_str());
        std::fprintf(stderr, "hash %016llx\n",
                     static_cast<unsigned long long>(StageSimulator::Hash(outcome.events)));
    }
    if (outcome.result == StageSimulator::Result::Clear) {
        std::printf("clear coins=%d tickets=%d\n", outcome.coins, outcome.tickets);
    } else {
        // A run that reaches the time limit is printed as lost as well, with a note on stderr to
        // tell it from a real loss.
        if (outcome.result == StageSimulator::Result::Undecided)
            std::fprintf(stderr,
                         "stagetool play: no result after %.0f s of game time; the stage is not cleared\n",
                         options.maxGameSeconds);
        std::printf("lost\n");
    }
    // A lost stage still returns kOk: the status says that the run took place, and the printed
    // line says how it ended.
    return kOk;
}

}  // namespace stagetool
