/*
 * Covers the game manager's life and its saved record: creation by the start-up hook, the single
 * instance, loading with defaults, and the events that write the record back. The fixture
 * registers the template, and Started runs the hook and one frame. The record is read during that
 * start, so tests that need stored values write them before calling Started. Later the tests
 * change members, trigger a save through a scene change, an application event or a direct call,
 * and read the store.
 */
#include "src/economy/GameManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "src/economy/GameManagerLoader.h"
#include "tests/economy/EconomyFixture.h"

namespace {

class GameManagerTest : public economy_test::EconomyTest {
protected:
    // The template has to be registered before the hook runs, because the loader creates nothing
    // without it. OtherScene is empty and only gives the tests an active scene to change to.
    void SetUp() override {
        EconomyTest::SetUp();
        GameManagerLoader::RegisterTemplate(engine->prefabs());
        engine->RegisterScene("OtherScene", [] {});
    }
    // A manager from the start-up hook that has had its first frame.
    GameManager* Started() {
        GameManagerLoader::CreateGameManager();
        Step();
        return GameManager::Instance();
    }
};

TEST_F(GameManagerTest, StartUpHookCreatesTheOnePersistentInstance) {
    GameManager* manager = Started();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name(), "GameManager");
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);

    // A second copy (a scene bringing its own) vanishes; the first stays in charge.
    auto* copyObject = eng::GameObject::Create("Copy");
    // The Ref turns false once the copy is destroyed, whereas a plain pointer would dangle after
    // the Step.
    eng::Ref<GameManager> copy(copyObject->AddComponent<GameManager>());
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameManager::Instance(), manager);

    engine->LoadSceneImmediate("OtherScene");
    EXPECT_EQ(GameManager::Instance(), manager);
}

TEST_F(GameManagerTest, LoaderWithoutTheTemplateLogsAndCreatesNothing) {
    eng::PrefabRegistry empty;
    // Assigning an empty registry drops the template that SetUp registered, so the hook finds
    // nothing to create from.
    engine->prefabs() = empty;
    GameManagerLoader::CreateGameManager();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Prefabs/System/GameManager"));
}

TEST_F(GameManagerTest, LoadsTheRecordOnCreationWithDefaultsForAbsentKeys) {
    // A stored 3 loads as true, so the flag does not have to be exactly 1.
    eng::PlayerPrefs::SetInt("Agree and Accept", 3);
    eng::PlayerPrefs::SetInt("Enable Sound", 0);
    GameManager* manager = Started();
    EXPECT_TRUE(manager->m_bIsAgreeAndAccept);
    EXPECT_EQ(manager->HaveCoins, 0);
    EXPECT_FALSE(manager->EnableSound);
    EXPECT_TRUE(manager->EnableVibration);
    EXPECT_EQ(manager->GamePlayCount, 0);
}

TEST_F(GameManagerTest, SavesAtEveryActiveSceneChangeUntilDestroyed) {
    GameManager* manager = Started();
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Have Coins"));  // not before the first change
    // The amount does not fit into 32 bits, so passing through an int anywhere on the way to the
    // stored text would change it.
    manager->HaveCoins = 5'000'000'000;
    manager->m_bIsAgreeAndAccept = true;
    manager->SetVibrationEnable(false);
    manager->GamePlayCount = 4;

    engine->LoadSceneImmediate("OtherScene");
    EXPECT_EQ(eng::PlayerPrefs::GetString("Have Coins"), "5000000000");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Agree and Accept", -1), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Enable Sound", -1), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Enable Vibration", -1), 0);
    // The play count was set to 4 above, yet the save writes no key of this name.
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("GamePlayCount"));
    // The scene change also flushes, so nothing is left pending in the store.
    EXPECT_FALSE(store->HasUnsavedChanges());

    eng::Destroy(manager->gameObject());
    Step();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    // With the store emptied, a scene-change handler that outlived the manager would give itself
    // away by writing keys again.
    eng::PlayerPrefs::DeleteAll();
    engine->LoadSceneImmediate("TestScene");
    EXPECT_TRUE(store->Keys().empty());
}

// Keys written without a flush (tickets, stage progress) reach storage when the app
// goes to the background, loses focus or quits; coming back does not flush.
TEST_F(GameManagerTest, PauseFocusLossAndQuitFlushEveryPendingKey) {
    struct Case {
        const char* what;
        std::function<void(eng::Engine&)> event;
        bool flushes;
    };
    // The events run in this order on one engine: resume and focus gained each undo the event
    // before them, and quit comes last.
    const std::vector<Case> cases = {
        {"pause", [](eng::Engine& e) { e.SetApplicationPause(true); }, true},
        {"resume", [](eng::Engine& e) { e.SetApplicationPause(false); }, false},
        {"focus lost", [](eng::Engine& e) { e.SetApplicationFocus(false); }, true},
        {"focus gained", [](eng::Engine& e) { e.SetApplicationFocus(true); }, false},
        {"quit", [](eng::Engine& e) { e.Quit(); }, true},
    };
    GameManager* manager = Started();
    ASSERT_NE(manager, nullptr);
    manager->HaveCoins = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a flushed store and then makes one key pending, so the unsaved
        // flag afterwards tells whether the event flushed.
        ASSERT_TRUE(store->Save());
        eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 2);
        c.event(*engine);
        EXPECT_EQ(store->HasUnsavedChanges(), !c.flushes);
        if (c.flushes) {
            // The manager writes its own record before the flush, so its coins reach the store
            // along with the pending key.
            EXPECT_EQ(eng::PlayerPrefs::GetString("Have Coins"), "42");
        }
    }
}

struct CoinsCase {
    std::string stored;
    int64_t loaded;
};

class HaveCoinsTest : public GameManagerTest, public ::testing::WithParamInterface<CoinsCase> {};

TEST_P(HaveCoinsTest, RoundTripsAs64BitDecimalText) {
    eng::PlayerPrefs::SetString("Have Coins", GetParam().stored);
    GameManager* manager = Started();
    EXPECT_EQ(manager->HaveCoins, GetParam().loaded);
    // The text written back must equal the text loaded, which shows that neither direction loses
    // digits or the sign.
    manager->Save();
    EXPECT_EQ(eng::PlayerPrefs::GetString("Have Coins"), GetParam().stored);
}

// 2147483648 is one more than a signed 32-bit integer holds, -4294967297 is one below minus two to
// the 32nd, and the last case is the largest 64-bit value.
INSTANTIATE_TEST_SUITE_P(Values, HaveCoinsTest,
                         ::testing::Values(CoinsCase{"0", 0}, CoinsCase{"2147483648", 2147483648LL},
                                           CoinsCase{"-4294967297", -4294967297LL},
                                           CoinsCase{"9223372036854775807", INT64_MAX}));

TEST_F(GameManagerTest, UnreadableCoinsLoadAsZeroWithAnError) {
    // The leading digits are not accepted as 12; text that is not a number as a whole counts as
    // unreadable.
    eng::PlayerPrefs::SetString("Have Coins", "12abc");
    GameManager* manager = Started();
    EXPECT_EQ(manager->HaveCoins, 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Have Coins"));
}

TEST_F(GameManagerTest, ClearDataKeepsTheStoreAndDeleteSaveDataEmptiesIt) {
    GameManager* manager = Started();
    manager->HaveCoins = 77;
    manager->SetSoundEnable(false);
    manager->Save();
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 500);

    // ClearData resets the members in memory only, so the 77 coins saved before are still in the
    // store.
    manager->ClearData();
    EXPECT_EQ(manager->HaveCoins, 0);
    EXPECT_TRUE(manager->EnableSound);
    EXPECT_EQ(eng::PlayerPrefs::GetString("Have Coins"), "77");

    manager->HaveCoins = 77;
    manager->SetSoundEnable(false);
    // DeleteSaveData resets the members too, but also removes every key, including TOTAL_COIN,
    // which was written here outside the manager's record.
    manager->DeleteSaveData();
    EXPECT_EQ(manager->HaveCoins, 0);
    EXPECT_TRUE(manager->EnableSound);
    EXPECT_TRUE(store->Keys().empty());
}

}  // namespace
