/*
 * Checks a storage box that keeps one record per slot, and a holder of user data. Records go in as
 * unique_ptrs through DataStorage and come out as plain pointers through DataRetrieve, which the
 * tests cast back to the record's own type before reading it. Both classes offer a static
 * Instance(), and one test pins which copy it names when two are made. Expected messages are
 * looked up in the fixture's log.
 */
#include "src/economy/StorageDataSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/economy/UserDataManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using Slot = StorageDataSystem::eDataType;

// Says when the box lets go of it.
class TrackedData : public CoinGetStorageData {
public:
    explicit TrackedData(bool& destroyed) : destroyed_(destroyed) {}
    ~TrackedData() override { destroyed_ = true; }

private:
    // A reference to a flag in the test body, so the flag must outlive the record. The test has
    // the record replaced while the flag is still in scope.
    bool& destroyed_;
};

class StorageDataSystemTest : public test::EngineTest {
protected:
    StorageDataSystem* Box() {
        return eng::GameObject::Create("StorageDataSystem")->AddComponent<StorageDataSystem>();
    }
};

TEST_F(StorageDataSystemTest, AnEmptySlotLogsItsNameAndGivesNone) {
    StorageDataSystem* box = Box();
    EXPECT_EQ(box->DataRetrieve(Slot::COINGET_WINDOWDATA), nullptr);
    EXPECT_TRUE(log.Contains("COINGET_WINDOWDATAの保管されているデータはありません。nullを返します"));
    EXPECT_EQ(box->DataRetrieve(Slot::SampleStorageData), nullptr);
    EXPECT_TRUE(log.Contains("SampleStorageDataの保管されているデータはありません。nullを返します"));
}

TEST_F(StorageDataSystemTest, StoringAgainReplacesAndFreesTheOldRecord) {
    StorageDataSystem* box = Box();
    bool firstDestroyed = false;
    auto first = std::make_unique<TrackedData>(firstDestroyed);
    first->_GetCoinValue = 100;
    box->DataStorage(Slot::COINGET_WINDOWDATA, std::move(first));
    auto second = std::make_unique<CoinGetStorageData>();
    second->_GetCoinValue = 250;
    box->DataStorage(Slot::COINGET_WINDOWDATA, std::move(second));
    // Read straight after the second store with no Step() between, so the old record has to be
    // freed inside DataStorage and not at the end of a frame.
    EXPECT_TRUE(firstDestroyed);

    auto* coins = dynamic_cast<CoinGetStorageData*>(box->DataRetrieve(Slot::COINGET_WINDOWDATA));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->_GetCoinValue, 250);
    // Picking up does not empty the slot, and slots are kept apart.
    EXPECT_EQ(box->DataRetrieve(Slot::COINGET_WINDOWDATA), coins);
    EXPECT_EQ(box->DataRetrieve(Slot::OK_WINDOWDATA), nullptr);

    auto skin = std::make_unique<SkinGetWindowData>();
    skin->_SkinID = std::to_string(7);  // a literal here trips g++ 12's -Wrestrict
    box->DataStorage(Slot::OK_WINDOWDATA, std::move(skin));
    auto* window = dynamic_cast<SkinGetWindowData*>(box->DataRetrieve(Slot::OK_WINDOWDATA));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_SkinID, "7");
}

TEST_F(StorageDataSystemTest, SecondCopiesOfTheHoldersDestroyThemselves) {
    StorageDataSystem* box = Box();
    UserDataManager* users = eng::GameObject::Create("UserDataManager")->AddComponent<UserDataManager>();
    // Held by Ref because the Step() below is expected to destroy the copies: a Ref then tests
    // false, where a plain pointer would dangle.
    eng::Ref<StorageDataSystem> boxCopy(Box());
    eng::Ref<UserDataManager> usersCopy(
        eng::GameObject::Create("UserDataManager")->AddComponent<UserDataManager>());
    Step();
    EXPECT_FALSE(boxCopy);
    EXPECT_FALSE(usersCopy);
    EXPECT_EQ(StorageDataSystem::Instance(), box);
    EXPECT_EQ(UserDataManager::Instance(), users);
}

TEST_F(StorageDataSystemTest, UserDataIsNoneWithAnErrorUntilSet) {
    UserDataManager* users = eng::GameObject::Create("UserDataManager")->AddComponent<UserDataManager>();
    EXPECT_EQ(users->PlayerUserData(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "インスタンスが生成されていません。"));
    auto* data = eng::GameObject::Create("UserData")->AddComponent<UserData>();
    users->PlayerUserData(data);
    EXPECT_EQ(users->PlayerUserData(), data);
}

}  // namespace
