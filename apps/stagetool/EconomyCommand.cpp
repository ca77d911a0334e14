/*
 * Simulates many players going through the game's economy, once without ads and once with them,
 * and prints a report comparing the two. The numbers come from the asset folder through
 * EconomyModel::Read(), and the exit status tells whether the pacing has problems. With --spots it
 * lists positions for one stage instead.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Log.h"
#include "src/stagekit/EconomyModel.h"

namespace stagetool {

namespace {
constexpr int kMaxPlayers = 100000;
}  // namespace

int Economy(const Invocation& invocation) {
    int players = 2000;
    uint64_t seed = 1;
    for (size_t i = 0; i < invocation.args.size(); ++i) {
        const std::string& arg = invocation.args[i];
        // An option that lacks its value matches no branch below and ends in the usage message.
        const bool hasValue = i + 1 < invocation.args.size();
        // Handled on the spot: the command returns from here, so arguments after the stage name
        // are not read and no simulation runs.
        if (arg == "--spots" && hasValue) {
            const int stage = StageNumber(invocation.args[++i]);
            std::string error;
            eng::Log::SetEchoToStderr(false);
            const auto spots = EconomyModel::FreeRouteSpots(invocation.assets, stage, error);
            if (!error.empty()) {
                std::fprintf(stderr, "stagetool economy: %s\n", error.c_str());
                return kProblems;
            }
            for (const auto& p : spots) std::printf("%g %g %g\n", p[0], p[1], p[2]);
            return kOk;
        }
        if (arg == "--players" && hasValue) {
            const std::string& value = invocation.args[++i];
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            // "12x" stops at the x and is refused. Empty text parses as 0 and fails the lower
            // bound, and a number too big for long is clamped to its maximum and fails the upper
            // one.
            if (!end || *end != '\0' || n < 1 || n > kMaxPlayers) {
                std::fprintf(stderr, "stagetool economy: --players takes 1 to %d, not '%s'\n", kMaxPlayers,
                             value.c_str());
                return kUsage;
            }
            players = static_cast<int>(n);
        } else if (arg == "--seed" && hasValue) {
            const std::string& value = invocation.args[++i];
            char* end = nullptr;
            const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
            // strtoull takes a minus sign and wraps, so "-1" would become the largest seed; the
            // sign is refused here. Empty text would pass as 0 without its own test.
            if (!end || *end != '\0' || value.empty() || value[0] == '-') {
                std::fprintf(stderr, "stagetool economy: --seed takes a whole number, not '%s'\n",
                             value.c_str());
                return kUsage;
            }
            seed = n;
        } else {
            std::fprintf(stderr, "usage: stagetool economy [--assets DIR] [--players N] [--seed S]\n");
            return kUsage;
        }
    }
    std::string error;
    const std::optional<EconomyModel::Inputs> inputs = EconomyModel::Read(invocation.assets, error);
    if (!inputs) {
        std::fprintf(stderr, "stagetool economy: %s\n", error.c_str());
        return kProblems;
    }
    // The two players differ in the ads flag alone, and both runs get the same head count and
    // seed, so the report compares like with like.
    EconomyModel::Player plain, ads;
    ads.ads = true;
    const EconomyModel::Run withoutAds = EconomyModel::Simulate(*inputs, plain, players, seed);
    const EconomyModel::Run withAds = EconomyModel::Simulate(*inputs, ads, players, seed);
    std::fputs(EconomyModel::Report(*inputs, withoutAds, withAds).c_str(), stdout);
    return EconomyModel::PacingProblems(*inputs, withoutAds, withAds).empty() ? kOk : kProblems;
}

}  // namespace stagetool
