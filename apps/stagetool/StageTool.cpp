/*
 * Turns a command line into one call of a subcommand. Run matches the first argument against
 * kSubcommands, separates --assets from the other arguments, settles on an asset folder and passes
 * both on in an Invocation, then returns what the subcommand returns. PrintUsage reads the same
 * table, so one entry there makes a command both runnable and listed. ReadWholeNumber and
 * GivenValue lie outside that path: they parse option values and word the refusals alike.
 */
#include "apps/stagetool/StageTool.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "engine/storage/AssetPaths.h"

namespace stagetool {

namespace {

struct Subcommand {
    const char* name;
    // Starts with the command's name again, because PrintUsage prints this text alone.
    const char* synopsis;
    int (*run)(const Invocation&);
};

// New subcommands slot in here.
constexpr Subcommand kSubcommands[] = {
    {"validate", "validate [--assets DIR] [FILE...]   check stage files (default: every stage)", Validate},
    {"render", "render [--assets DIR] [--scale PX] StageNN OUT.png   draw a stage from above", Render},
    {"solve", "solve [--assets DIR] [--max-seconds S] [--write] StageNN   lines that clear a stage (JSON; --write keeps it in StageSolutions/; exit 1: none, 3: gave up after S seconds, default 10)", Solve},
    {"author", "author [--assets DIR] StageNN   write the goal markers and the row's trains from the map, then check the stage", Author},
    {"anchors", "anchors [--assets DIR] StageNN   every anchor the game keeps, with its screen point in the top view", Anchors},
    {"grade", "grade [--assets DIR] StageNN|--all   how hard a stage is, from every drawing the solver tries", Grade},
    {"rules", "rules [--assets DIR]   the content rules over every stage in playing order: one line per broken rule", Rules},
    {"generate", "generate [--assets DIR] --seed S --size WxH --trains N [--areas K] [--count C] [--idea NAME] OUTDIR   draft stages (ideas: crossing-timing, loop-delay, multi-line-area, big-area, four-trains)", Generate},
    {"daily", "daily [--assets DIR] YYYY-MM-DD OUTDIR   that UTC day's puzzle as Stage01 of a whole asset folder, and its grade line", Daily},
    {"play", "play [--assets DIR] [--events] [--speed 1|5] StageNN LINES.json   play a drawing: clear coins=N tickets=M, or lost", Play},
    {"skins", "skins [--assets DIR] OUTDIR   draw the shop's skin pictures from the lead models", Skins},
    {"contrast", "contrast [--assets DIR] [--save DIR] [--all | StageNN...]   how the board's pieces stand out (3:1 at least)", Contrast},
    {"economy", "economy [--assets DIR] [--players N] [--seed S]   players with and without ads over every stage: what they own when, coins, lotteries (exit 1: pacing off)", Economy},
    {"export", "export [--assets DIR] StageNN   the stage's share code", Export},
    {"import", "import [--assets DIR] CODE OUTDIR   check a share code (validator, its lines played) and write its stage as Stage01 (exit 1: refused)", Import},
    {"framing", "framing [--assets DIR] [--all | StageNN...]   the board clear of the game's controls on three window shapes", Framing},
};

// The stream is the caller's choice: stdout when help was asked for, stderr when the usage text
// follows a mistake.
void PrintUsage(FILE* out) {
    std::fputs("usage: stagetool <command> [options]\ncommands:\n", out);
    for (const Subcommand& command : kSubcommands) std::fprintf(out, "  %s\n", command.synopsis);
}

std::filesystem::path DefaultAssets() {
    // With an error code, is_directory returns false on a failed lookup instead of throwing, so a
    // missing folder simply leads to the fallback.
    std::error_code ec;
    const std::filesystem::path found = eng::AssetPaths::LocateDefaultRoot();
    if (std::filesystem::is_directory(found, ec)) return found;
    // A build folder outside the checkout still finds the checkout's assets.
    return RAILSKETCH_SOURCE_ASSETS;
}

}  // namespace

// An empty value that was given reads "got ''", which keeps it apart from an option with nothing
// after it.
std::string GivenValue(bool given, const std::string& text) {
    return given ? "got '" + text + "'" : "none given";
}

std::optional<long long> ReadWholeNumber(const char* command, const WholeNumberOption& option,
                                         const std::vector<std::string>& args, size_t& i) {
    const bool given = i + 1 < args.size();
    // The index moves only when a value exists, so a caller's loop goes on after the value; for an
    // option that comes last, i stays where it is.
    const std::string text = given ? args[++i] : "";
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end has to be compared too:
    // "12x" parses as 12 but stops before the x and is refused. It takes no leading space or plus
    // sign, and a number too large for long long sets ec.
    if (given && !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
        value >= option.lowest && value <= option.highest)
        return value;
    std::fprintf(stderr, "stagetool %s: %s takes a whole number from %lld to %lld%s (%s)\n", command,
                 option.name, option.lowest, option.highest, option.unit, GivenValue(given, text).c_str());
    return std::nullopt;
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return kUsage;
    }
    const std::string_view name = argv[1];
    // Help is recognised only as the first argument and is answered before any asset folder is
    // looked up; after a command's name, "--help" is passed to that command like any other
    // argument.
    if (name == "help" || name == "--help" || name == "-h") {
        PrintUsage(stdout);
        return kOk;
    }
    const Subcommand* command = nullptr;
    for (const Subcommand& candidate : kSubcommands) {
        // The names in the table differ, so going on after a match changes nothing. With a
        // repeated name the last entry would win.
        if (name == candidate.name) command = &candidate;
    }
    if (!command) {
        std::fprintf(stderr, "stagetool: unknown command '%s'\n", argv[1]);
        PrintUsage(stderr);
        return kUsage;
    }

    Invocation invocation;
    // The option may stand anywhere after the command's name, and the last one wins. For "render
    // --assets a Stage07 out.png", args becomes {"Stage07", "out.png"} and assets becomes "a".
    // Unknown options stay in args for the subcommand to judge.
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--assets") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "stagetool: --assets needs a folder\n");
                return kUsage;
            }
            invocation.assets = argv[++i];
        } else {
            invocation.args.emplace_back(arg);
        }
    }
    // An empty path means that no folder was named, and an empty --assets value counts as that
    // too.
    if (invocation.assets.empty()) {
        invocation.assets = DefaultAssets();
    } else {
        std::error_code ec;
        if (!std::filesystem::is_directory(invocation.assets, ec)) {
            std::fprintf(stderr, "stagetool: --assets %s is not a folder\n",
                         invocation.assets.string().c_str());
            return kUsage;
        }
    }
    return command->run(invocation);
}

}  // namespace stagetool
