// The game on a store it cannot write, as a player meets it: a data folder made
// read-only, a disk with no space left. The saved progress must still show and the
// file must stay as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unwritable.h"

namespace {

namespace fs = std::filesystem;

class UnwritableStoreTest : public ::testing::Test {
protected:
    // A player's store as the game leaves it, holding 104 coins and stage 5.
    void SetUp() override {
        fs::create_directories(data);
        ASSERT_EQ(test::RunGameBinary("--headless --frames 5 --data-dir " + data.string()), 0);
        eng::KeyValueStore store(file);
        store.SetInt("TOTAL_COIN", 104);
        store.SetInt("STAGE_NUM", 5);
        store.SetInt("STAGE_SHOWNAME", 5);
        ASSERT_TRUE(store.Save());
    }

    static std::string Listing(const fs::path& folder) {
        std::string names;
        for (const auto& entry : fs::directory_iterator(folder))
            names += entry.path().filename().string() + " ";
        return names;
    }

    test::TempDir dir;
    fs::path data = dir / "data";
    fs::path file = data / "prefs.db";
};

TEST_F(UnwritableStoreTest, DumpReadsAStoreInAReadOnlyFolder) {
    test::MakeReadOnlyForChild(data, true);
    const std::string dump = test::RunInChild([&] {
        if (!test::BecomeNobody()) return std::string("cannot drop root");
        std::string out;
        const int code = test::RunGameBinary("--dump-store --data-dir " + data.string(), &out, false);
        return "exit " + std::to_string(code) + "\n" + out;
    });
    test::MakeWritableAgain(data);
    EXPECT_EQ(dump.rfind("exit 0\n", 0), 0u) << dump;
    EXPECT_NE(dump.find("TOTAL_COIN\tint\t104\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("STAGE_NUM\tint\t5\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("SKINDATA\tint\t1\n"), std::string::npos) << dump;
}

// The game plays on and tells the player; nothing beside the file is left behind (a
// try on a full disk used to leave a 3-byte index), and the file is untouched.
TEST_F(UnwritableStoreTest, AFullDiskPlaysOnAndLeavesTheStoreAsItWas) {
    const std::string before = test::ReadFile(file);
    const std::string listing = Listing(data);
    const std::string run = test::RunInChild([&] {
        test::FileSizeLimit full(fs::file_size(file) / 2);
        std::string out;
        const int code = test::RunGameBinary("--headless --frames 240 --data-dir " + data.string(), &out);
        return "exit " + std::to_string(code) + "\n" + out;
    });
    EXPECT_EQ(run.rfind("exit 0\n", 0), 0u) << run;
    EXPECT_NE(run.find("SaveNotice: told the player progress cannot be saved right now"), std::string::npos)
        << run;
    EXPECT_EQ(Listing(data), listing);
    EXPECT_EQ(test::ReadFile(file), before);
    std::string dump;
    ASSERT_EQ(test::RunGameBinary("--dump-store --data-dir " + data.string(), &dump, false), 0);
    EXPECT_NE(dump.find("TOTAL_COIN\tint\t104\n"), std::string::npos) << dump;
}

}  // namespace
