/*
 * Generates new stages from a seed and a set of wishes, and writes them as an asset folder. The
 * arguments fill StageGenerator::Options, with the plain number options handled through one table
 * and --size, --idea and OUTDIR on their own. The accepted drafts are written as stages numbered
 * from 1, and their table rows are collected into a single StageDataConfig.json at the end. Grades
 * go to stdout, the generator's counts to stderr.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageGenerator.h"

namespace stagetool {

namespace {

// The whole text has to be one number within lo and hi. from_chars takes no leading blank or plus
// sign, and the check on end refuses trailing text: for 5 to 16, "8" passes while "8a", "17" and
// "" do not. The value may already be in out when the range check fails, so use it only after
// true.
bool ReadInt(const std::string& text, long long lo, long long hi, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    // This overload throws when the folder cannot be made; a folder that already exists is fine.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

int Generate(const Invocation& invocation) {
    const char* usage =
        "usage: stagetool generate [--assets DIR] --seed S --size WxH --trains N [--areas K] [--count C]\n"
        "                          [--idea crossing-timing|loop-delay|multi-line-area|big-area|four-trains] "
        "OUTDIR\n";
    // An option that is not given keeps the value it starts with here.
    StageGenerator::Options options;
    std::string out;
    const auto& args = invocation.args;
    // The board sizes of the portrait screen, the game's four trains, and as many drafts as
    // two digits number.
    const struct {
        // Ties an option's name and range to the setter that stores its value, so a new number
        // option needs one more row below and no new branch in the loop.
        WholeNumberOption option;
        std::function<void(long long)> set;
    } numbers[] = {
        {{"--seed", 0, 1ll << 62}, [&](long long v) { options.seed = static_cast<uint64_t>(v); }},
        {{"--trains", 1, 4}, [&](long long v) { options.trains = static_cast<int>(v); }},
        {{"--areas", 1, 8}, [&](long long v) { options.areas = static_cast<int>(v); }},
        {{"--count", 1, 99}, [&](long long v) { options.count = static_cast<int>(v); }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto number = std::find_if(std::begin(numbers), std::end(numbers),
                                         [&](const auto& n) { return arg == n.option.name; });
        if (number != std::end(numbers)) {
            const std::optional<long long> value = ReadWholeNumber("generate", number->option, args, i);
            if (!value) return kUsage;
            number->set(*value);
        } else if (arg == "--size") {
            // Tells a missing value from an empty one for the message; both fail the checks below.
            const bool given = i + 1 < args.size();
            const std::string size = given ? args[++i] : "";
            // "7x10" splits at index 1 into "7" and "10". In "7x10x2" the second part is "10x2",
            // which ReadInt refuses because it does not end after the number.
            const size_t x = size.find('x');
            long long w = 0, h = 0;
            // Wider than the portrait 8 only where an idea needs room; 16 x 16 is the 256
            // tiles the map reader keeps at most.
            if (x == std::string::npos || !ReadInt(size.substr(0, x), 5, 16, w) ||
                !ReadInt(size.substr(x + 1), 6, 16, h)) {
                std::fprintf(
                    stderr,
                    "stagetool generate: --size takes WxH with 5 to 16 columns and 6 to 16 rows (%s)\n",
                    GivenValue(given, size).c_str());
                return kUsage;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--idea") {
            const bool given = i + 1 < args.size();
            const std::string name = given ? args[++i] : "";
            const std::optional<StageGenerator::Idea> idea = StageGenerator::ParseIdea(name);
            // None can come out of the parser but is no idea to ask for, so it is refused like an
            // unknown name.
            if (!idea || *idea == StageGenerator::Idea::None) {
                std::fprintf(stderr, "stagetool generate: --idea takes one of the ideas below (%s)\n%s",
                             GivenValue(given, name).c_str(), usage);
                return kUsage;
            }
            options.idea = *idea;
        } else if (arg.rfind("--", 0) == 0) {
            // Reached after the known options have been tried, so a mistyped one is reported and
            // not taken as OUTDIR.
            std::fprintf(stderr, "stagetool generate: unknown option '%s'\n%s", arg.c_str(), usage);
            return kUsage;
        } else if (!out.empty()) {
            std::fprintf(stderr, "stagetool generate: one OUTDIR only, got '%s' and '%s'\n%s", out.c_str(),
                         arg.c_str(), usage);
            return kUsage;
        } else {
            out = arg;
        }
    }
    if (out.empty()) {
        std::fputs(usage, stderr);
        return kUsage;
    }
    eng::Log::SetEchoToStderr(false);
    std::string error;
    StageGenerator::Stats stats;
    std::vector<StageGenerator::Draft> drafts =
        StageGenerator::Generate(invocation.assets, options, &error, &stats);
    // Tested apart from the number of drafts: a run that ends with too few of them and no error
    // still writes what it has.
    if (!error.empty()) {
        std::fprintf(stderr, "stagetool generate: %s\n", error.c_str());
        return kProblems;
    }
    const std::filesystem::path root = out;
    // Made an array explicitly, since a default value is null and would be written as null when
    // there are no drafts.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (size_t i = 0; i < drafts.size(); ++i) {
        StageGenerator::Draft& draft = drafts[i];
        // Draft i becomes stage i + 1 and its row is pushed in the same order, so stage N sits at
        // index N - 1, the place where the author command appends a new stage's row.
        const std::string name = StageManager::StageName(static_cast<int>(i) + 1);
        StageGenerator::WriteDraft(root, name, draft);
        rows.push_back(draft.tableRow);
        std::printf("%s %s\n", name.c_str(), draft.grade.Describe().c_str());
    }
    nlohmann::ordered_json table;
    // The nested braces make a list holding one object, {"name": ..., "list": [...]}, which is the
    // shape the author command looks for under "sheets". The rows are moved, so they must not be
    // used after this.
    table["sheets"] =
        nlohmann::ordered_json::array({{{"name", "StageDataConfig"}, {"list", std::move(rows)}}});
    Write(root / "Tables/StageDataConfig.json", table.dump(2) + "\n");
    std::fprintf(stderr, "%d layout(s), %d solved, %d improved by a change, %d accepted\n", stats.layouts,
                 stats.solved, stats.improved, stats.accepted);
    // With --count 5 and three drafts, three stages and their table are on disk and the status is
    // still kProblems.
    return drafts.size() == static_cast<size_t>(options.count) ? kOk : kProblems;
}

}  // namespace stagetool
