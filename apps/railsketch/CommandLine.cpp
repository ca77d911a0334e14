/*
 * Turns the program's arguments into a CommandLine, or into one error message for the first
 * argument that does not fit. ParseCommandLine walks the arguments from left to right, and the
 * small parsers above it accept a number or a size only when the whole text fits. Checks here
 * cover the form of a value; whether a folder or a script exists is found out by the code that
 * uses it. LaunchSeed later combines the parsed seed with the kind of run.
 */
#include "apps/railsketch/CommandLine.h"
#include "src/stagekit/DailyPuzzle.h"

#include <charconv>
#include <random>
#include <string_view>

namespace railsketch {

namespace {

// Accepts the text only if the number uses all of it: "12" passes, while "12x", an empty text,
// "+5" and a value too large for T fail. A failed call may still have written to out ("12x" leaves
// 12), so callers drop the result on false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "WxH" with both sides from 64 to 8192 pixels.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first lower-case x: "720x1280" gives 720 and 1280, while "720x1280x2" fails
    // because "1280x2" is not a whole number.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    if (!ParseNumber(text.substr(0, x), width) || !ParseNumber(text.substr(x + 1), height)) return false;
    return width >= 64 && width <= 8192 && height >= 64 && height <= 8192;
}

}  // namespace

uint32_t LaunchSeed(const CommandLine& options, bool headless, uint32_t (*entropy)()) {
    // Tests whether a seed was given, not its value, so --seed 0 is used as 0.
    if (options.seed) return *options.seed;
    // A null entropy function also falls back to the fixed seed.
    return headless || !entropy ? kDefaultSeed : entropy();
}

uint32_t EntropySeed() {
    std::random_device device;
    return device();
}

// Written out by hand, so a flag added to ParseCommandLine needs adding here too.
std::string UsageText() {
    return "usage: railsketch [--headless] [--frames N] [--data-dir DIR] [--assets DIR] [--seed S]\n"
           "                  [--screenshot FILE.png] [--size WxH] [--record FILE] [--replay FILE] "
           "[--dump-store] [--stats]\n"
           "                  [--debug] [--stage N] [--scene TitleScene|ScratchScene] [--level CODE]\n"
           "                  [--date YYYY-MM-DD]\n";
}

// A repeated flag keeps its last value. --help does not stop the parsing, so a bad argument after
// it still gives an error.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as it stands and moves i past it, even if it looks like a flag:
        // "--record --stats" records to a file named "--stats".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--dump-store") {
            cl.dumpStore = true;
        } else if (arg == "--stats") {
            cl.stats = true;
        } else if (arg == "--debug") {
            cl.debug = true;
        } else if (arg == "--stage") {
            if (!value(text)) return std::nullopt;
            int stage = 0;
            if (!ParseNumber(text, stage)) {
                error = "--stage wants a stage number, not '" + text + "'";
                return std::nullopt;
            }
            cl.stage = stage;
        } else if (arg == "--level") {
            // An empty value counts as no level, since RunApp tests the text for being empty.
            if (!value(cl.level)) return std::nullopt;
        } else if (arg == "--date") {
            if (!value(text)) return std::nullopt;
            // The parsed day serves only as a check; the text itself is kept.
            if (!DailyPuzzle::ParseDate(text)) {
                error = "--date wants a calendar day written YYYY-MM-DD from 1970, not '" + text + "'";
                return std::nullopt;
            }
            cl.date = text;
        } else if (arg == "--scene") {
            if (!value(text)) return std::nullopt;
            if (text != "TitleScene" && text != "ScratchScene") {
                error = "--scene wants TitleScene or ScratchScene, not '" + text + "'";
                return std::nullopt;
            }
            cl.scene = text;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            // Negative counts are refused, which keeps -1 free to mean that the flag was not
            // given.
            if (!ParseNumber(text, cl.frames) || cl.frames < 0) {
                error = "--frames wants a whole number of frames, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(text)) return std::nullopt;
            uint32_t seed = 0;
            // The unsigned type sets the range, 0 to 4294967295; "-1" is refused, not wrapped
            // around.
            if (ParseNumber(text, seed)) {
                cl.seed = seed;
            } else {
                error = "--seed wants a whole number, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(cl.assetsDir)) return std::nullopt;
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            if (!ParseSize(text, cl.width, cl.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels (64 to 8192 each), not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (arg == "--replay") {
            if (!value(cl.replay)) return std::nullopt;
        } else if (arg == "--record") {
            if (!value(cl.record)) return std::nullopt;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace railsketch
