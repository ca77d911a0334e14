#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace railsketch {

struct CommandLine {
    bool headless = false;
    bool help = false;
    int frames = -1;               // -1: until the window closes
    std::optional<uint32_t> seed;  // none: see LaunchSeed
    std::string dataDir;           // empty: the user's data folder
    std::string assetsDir;         // empty: found next to the executable
    std::string screenshot;
    int width = 0;   // --size: the window, or the offscreen frame of a screenshot;
    int height = 0;  // 0 x 0: the game's own choice
    std::string replay;
    std::string record;
    bool dumpStore = false;
    bool stats = false;
    bool debug = false;                // the debug tools, whatever "Settings/Debug" says
    std::optional<int> stage;          // --stage: start on this stage (past the table: a made one)
    std::string scene = "TitleScene";  // --scene: "TitleScene" or "ScratchScene"
    std::string level;                 // --level: a stage's share code, played once it verifies
    // --date YYYY-MM-DD: the UTC day of the daily puzzle; without it a window takes today's
    // and a headless run has no daily (its frames must not depend on the clock).
    std::string date;
};

// The fixed seed of runs that must repeat (headless runs without --seed).
constexpr uint32_t kDefaultSeed = 20261222;

// The game's random seed: --seed when given; otherwise the fixed default for a headless
// run and a fresh one from `entropy` for a window, so every launch plays differently.
uint32_t LaunchSeed(const CommandLine& options, bool headless, uint32_t (*entropy)());
// A seed from the system's entropy source.
uint32_t EntropySeed();

// Parses the game's flags; none (and a message) for an unknown flag or a bad value.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
std::string UsageText();

}  // namespace railsketch
