/*
 * Starts the game twice on one data directory and checks the store it leaves behind. Each pass
 * plays 30 headless frames, then runs the binary again to dump the store as text, which is parsed
 * into a map from key to type and value. The first map is checked against the expected defaults,
 * the second against the first, so the order of the two passes matters.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

std::string RunGame(const std::string& args, int* code) {
    std::string text;
    *code = test::RunGameBinary(args, &text, false);
    return text;
}

struct Entry {
    std::string type;
    std::string value;
    // Compares type as well as value, so an int 0 and a string "0" differ.
    bool operator==(const Entry&) const = default;
};

// Parses "KEY<TAB>int|string<TAB>VALUE" lines and checks they come sorted by key.
std::map<std::string, Entry> ParseDump(const std::string& text) {
    std::map<std::string, Entry> out;
    std::istringstream lines(text);
    std::string line, previous;
    while (std::getline(lines, line)) {
        const size_t a = line.find('\t');
        // With no first tab, b becomes npos too, so the one check below catches a line missing
        // either tab.
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        EXPECT_NE(b, std::string::npos) << line;
        if (b == std::string::npos) continue;
        const std::string key = line.substr(0, a);
        // Strictly less, so a repeated key fails as well as a misplaced one.
        EXPECT_LT(previous, key) << "not sorted at " << key;
        previous = key;
        // For "AGREE<TAB>int<TAB>0", a is 5 and b is 9, giving type "int" from 3 characters at 6
        // and value "0" from 10 on.
        out[key] = Entry{line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    }
    return out;
}

class FirstLaunchStoreTest : public ::testing::Test {
protected:
    // Every call uses the same directory, so a second call starts on what the first one stored.
    std::map<std::string, Entry> PlayAndDump() {
        int code = 0;
        RunGame("--headless --frames 30 --data-dir " + dir.Path().string(), &code);
        EXPECT_EQ(code, 0);
        const std::string dump = RunGame("--dump-store --data-dir " + dir.Path().string(), &code);
        EXPECT_EQ(code, 0);
        return ParseDump(dump);
    }
    test::TempDir dir;
};

TEST_F(FirstLaunchStoreTest, AFreshStartWritesTheDefaultsAndASecondStartKeepsThem) {
    const auto first = PlayAndDump();
    const std::map<std::string, std::string> ints = {
        {"SKINDATA", "1"},       {"1", "2"},         {"SCRATCH_ITEM", "0"}, {"TOTAL_COIN", "0"},
        {"AGREE", "0"},          {"STAGE_NUM", "1"}, {"STORE_REVIEW", "0"}, {"SELECT_SKIN_NUM", "1"},
        {"STAGE_SHOWNAME", "1"},
    };
    for (const auto& [key, value] : ints) {
        ASSERT_TRUE(first.count(key)) << key;
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces.
        EXPECT_EQ(first.at(key), (Entry{"int", value})) << key;
    }
    // Every other skin starts locked; the table ships 15 skins.
    for (int id = 2; id <= 15; ++id) {
        const std::string key = std::to_string(id);
        ASSERT_TRUE(first.count(key)) << key;
        EXPECT_EQ(first.at(key), (Entry{"int", "0"})) << key;
    }
    EXPECT_FALSE(first.count("16"));
    // The main game's first frame starts the countdown until tickets show.
    ASSERT_TRUE(first.count("SHOWSCRATCHCNT"));
    EXPECT_EQ(first.at("SHOWSCRATCHCNT").type, "int");
    const int countdown = std::stoi(first.at("SHOWSCRATCHCNT").value);
    EXPECT_GE(countdown, 3);
    EXPECT_LE(countdown, 5);

    const auto second = PlayAndDump();
    const std::vector<std::string> gameManagerKeys = {"Agree and Accept", "Have Coins", "Enable Sound",
                                                      "Enable Vibration"};
    // Takes the map by value, so erasing leaves the caller's copy whole; erasing an absent key
    // does nothing.
    auto withoutRecord = [&](std::map<std::string, Entry> keys) {
        for (const std::string& key : gameManagerKeys) keys.erase(key);
        return keys;
    };
    // Compares whole maps, so a key added, dropped or changed by the second start fails, the
    // countdown included.
    EXPECT_EQ(withoutRecord(first), withoutRecord(second));
}

}  // namespace
