/*
 * Checks where a launch gets its seed: a given --seed wins with or without a window, a plain
 * window launch calls the generator it is handed, and a headless one uses kDefaultSeed. Counting
 * serves as that generator, and its counter g_next is shared by the tests, so they compare against
 * its current value rather than a fixed one.
 */
#include <gtest/gtest.h>

#include <set>

#include "apps/railsketch/CommandLine.h"

namespace {

using railsketch::CommandLine;
using railsketch::LaunchSeed;

uint32_t g_next = 100;
uint32_t Counting() { return g_next++; }

CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "railsketch");
    std::string error;
    const auto options = railsketch::ParseCommandLine(static_cast<int>(args.size()), const_cast<char**>(args.data()), error);
    EXPECT_TRUE(options) << error;
    return options.value_or(CommandLine{});
}

TEST(LaunchSeedTest, AWindowLaunchDrawsAFreshSeedUnlessOneIsGiven) {
    const CommandLine plain = Parse({});
    std::set<uint32_t> seeds;
    for (int i = 0; i < 3; ++i) seeds.insert(LaunchSeed(plain, false, Counting));
    EXPECT_EQ(seeds.size(), 3u);
    EXPECT_EQ(seeds.count(railsketch::kDefaultSeed), 0u);

    const CommandLine given = Parse({"--seed", "7"});
    EXPECT_EQ(LaunchSeed(given, false, Counting), 7u);
    EXPECT_EQ(LaunchSeed(given, true, Counting), 7u);
    // Zero is a seed like the others and must not be taken for "none given".
    EXPECT_EQ(LaunchSeed(Parse({"--seed", "0"}), false, Counting), 0u);
}

TEST(LaunchSeedTest, HeadlessRunsKeepTheFixedSeed) {
    const uint32_t before = g_next;
    EXPECT_EQ(LaunchSeed(Parse({"--headless"}), true, Counting), railsketch::kDefaultSeed);
    // An unmoved counter shows that the generator was never called.
    EXPECT_EQ(g_next, before);

    std::string error;
    const char* bad[] = {"railsketch", "--seed", "seven"};
    EXPECT_FALSE(railsketch::ParseCommandLine(3, const_cast<char**>(bad), error));
    EXPECT_NE(error.find("--seed"), std::string::npos);
}

}  // namespace
