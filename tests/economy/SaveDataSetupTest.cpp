/*
 * Runs the first-launch save setup against the test store and compares the whole set of stored
 * keys, so an extra key fails a test just as a missing one does. A fresh install fixes the
 * defaults; later cases change or delete keys, run the setup again and check that only what was
 * missing is written back. The last case runs it over an empty asset folder, where the keys that
 * depend on the skin table are left out.
 */
#include "src/economy/SaveDataSetup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <map>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Keys = std::map<std::string, int>;

class SaveDataSetupTest : public economy_test::EconomyTest {
protected:
    // Every stored key with its integer value (the first-launch step writes only ints).
    Keys Stored() const {
        Keys keys;
        for (const eng::StoreEntry& e : store->Keys()) {
            EXPECT_EQ(e.type, eng::StoreValueType::Int) << e.key;
            keys[e.key] = std::stoi(e.value);
        }
        return keys;
    }

    static Keys FreshInstall() {
        Keys keys{{"SKINDATA", 1},  {"SCRATCH_ITEM", 0}, {"TOTAL_COIN", 0},      {"AGREE", 0},
                  {"STAGE_NUM", 1}, {"STORE_REVIEW", 0}, {"SELECT_SKIN_NUM", 1}, {"STAGE_SHOWNAME", 1}};
        // Skin 1 starts at 2 and skins 2 to 15 at 0; with the eight named keys that makes 23
        // entries.
        for (int id = 1; id <= 15; ++id) keys[std::to_string(id)] = id == 1 ? 2 : 0;
        return keys;
    }
};

TEST_F(SaveDataSetupTest, FreshInstallGetsEveryDefaultAndIsFlushed) {
    SaveDataSetup::ExistsSaveData();
    EXPECT_EQ(Stored(), FreshInstall());
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(SaveDataSetupTest, ASecondStartChangesNoKey) {
    SaveDataSetup::ExistsSaveData();
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 4321);
    eng::PlayerPrefs::SetInt("1", 1);
    eng::PlayerPrefs::SetInt("9", 2);
    eng::PlayerPrefs::SetInt("STAGE_SHOWNAME", 998);
    // Taken after the edits, so the second run has to keep values that differ from the defaults,
    // such as 4321 coins where a reset would give 0.
    const Keys before = Stored();
    SaveDataSetup::ExistsSaveData();
    EXPECT_EQ(Stored(), before);
}

struct DeletedKeyCase {
    std::string deleted;
    Keys changes;  // what differs from the played store after the restart
};

class DeletedKeyTest : public SaveDataSetupTest, public ::testing::WithParamInterface<DeletedKeyCase> {};

TEST_P(DeletedKeyTest, OnlyTheDeletedKeyComesBack) {
    SaveDataSetup::ExistsSaveData();
    const Keys played{{"TOTAL_COIN", 1200},   {"1", 1},         {"5", 2},           {"7", 1},
                      {"SELECT_SKIN_NUM", 5}, {"STAGE_NUM", 9}, {"SCRATCH_ITEM", 3}};
    for (const auto& [key, value] : played) eng::PlayerPrefs::SetInt(key, value);
    // The expectation is the played store with the case's changes laid over it. For SKINDATA,
    // skins 1, 5 and 7 go from 1, 2, 1 to 2, 0, 0, while SELECT_SKIN_NUM stays 5 and the marker
    // itself must return as 1.
    Keys expected = Stored();
    for (const auto& [key, value] : GetParam().changes) expected[key] = value;

    eng::PlayerPrefs::DeleteKey(GetParam().deleted);
    SaveDataSetup::ExistsSaveData();
    EXPECT_EQ(Stored(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Restart, DeletedKeyTest,
    ::testing::Values(DeletedKeyCase{"TOTAL_COIN", {{"TOTAL_COIN", 0}}},
                      // Skins start over; the selected number is not the marker's to reset.
                      DeletedKeyCase{"SKINDATA", {{"1", 2}, {"5", 0}, {"7", 0}}},
                      DeletedKeyCase{"STAGE_NUM", {{"STAGE_NUM", 1}}},
                      DeletedKeyCase{"SCRATCH_ITEM", {{"SCRATCH_ITEM", 0}}}),
    [](const auto& info) { return info.param.deleted; });

TEST_F(SaveDataSetupTest, WithoutTheSkinTableTheOtherKeysAreStillCreated) {
    test::TempDir empty;
    UseAssets(empty.Path());
    SaveDataSetup::ExistsSaveData();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "SelectSkinData not found"));
    Keys expected = FreshInstall();
    for (auto it = expected.begin(); it != expected.end();) {
        // The marker goes together with the numbered keys, so 16 of the 23 defaults drop out and
        // seven remain.
        const bool skinKey =
            it->first == "SKINDATA" || std::isdigit(static_cast<unsigned char>(it->first[0]));
        it = skinKey ? expected.erase(it) : std::next(it);
    }
    EXPECT_EQ(Stored(), expected);
}

}  // namespace
