/*
 * Runs the vibration manager against a backend that only records, so each request can be read back
 * as a number in a list. A manager follows the stored on/off choice, and the first one in a test
 * needs a frame before its requests reach the device. The options button works on the same stored
 * text: it shows one of two objects, and a press changes the text and the manager together. The
 * last test checks that the other callers simply pass their requests on to the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/RecordingVibration.h"
#include "engine/platform/Vibration.h"
#include "src/media/CallVibrationEvent.h"
#include "src/media/VibrationButton.h"
#include "src/media/VibrationManager.h"
#include "src/media/VibrationTest.h"
#include "tests/media/MediaFixture.h"

namespace {

using Long = VibrationManager::eVIBRATION_LONG;

class VibrationManagerTest : public media_test::MediaTest {
protected:
    void SetUp() override {
        media_test::MediaTest::SetUp();
        device = std::make_shared<eng::RecordingVibration>();
        // The fixture keeps its own share of the device, so the tests can read the requests while
        // the engine uses it.
        eng::Vibration::SetBackend(device);
    }
    void TearDown() override {
        // The backend is set through a static call and would otherwise still be there for the next
        // test.
        eng::Vibration::SetBackend(nullptr);
        device.reset();
        media_test::MediaTest::TearDown();
    }
    // A manager that has had its first frame, so it holds the vibrator.
    VibrationManager* ReadyManager() {
        // Instance() creates the manager when the scene has none, so no test has to build one.
        VibrationManager* manager = VibrationManager::Instance();
        Step();
        return manager;
    }
    VibrationButton* ShownButton() {
        // Each call makes a new pair and overwrites these pointers, so later checks look at the
        // latest button only.
        on = eng::GameObject::Create("On");
        off = eng::GameObject::Create("Off");
        auto* object = eng::GameObject::Create("VibrationButton");
        // The object stays inactive while the button is added and wired, so what the button does
        // on being shown happens at SetActive(true), with both objects already set.
        object->SetActive(false);
        auto* button = object->AddComponent<VibrationButton>();
        button->_OnButtonObj = on;
        button->_OffButtonObj = off;
        object->SetActive(true);
        return button;
    }

    std::shared_ptr<eng::RecordingVibration> device;
    // These belong to the engine and are null until ShownButton has run.
    eng::GameObject* on = nullptr;
    eng::GameObject* off = nullptr;
};

// Every scene makes its own manager: each must take the stored switch at once, not only
// once the options screen has been opened.
TEST_F(VibrationManagerTest, ANewManagerTakesTheStoredSwitch) {
    const struct {
        const char* stored;  // null: nothing stored
        bool vibrates;
    } cases[] = {{"false", false}, {"true", true}, {nullptr, true}, {"maybe", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored) eng::PlayerPrefs::SetString("Vibration_State", c.stored);
        else eng::PlayerPrefs::DeleteKey("Vibration_State");
        // Without this, the requests of the earlier cases would be counted again.
        device->Clear();
        VibrationManager* manager = ReadyManager();
        EXPECT_EQ(manager->getVibrationFlag_(), c.vibrates);
        manager->CallNativeVibration(Long::SHOOT);
        EXPECT_EQ(device->Requests().size(), c.vibrates ? 1u : 0u);
        // The old manager has to be gone before the next case, or Instance() would return it with
        // its old switch. The step lets the destruction take effect.
        eng::Destroy(manager->gameObject());
        Step();
    }
}

TEST_F(VibrationManagerTest, LengthsAndTheEmptyVibratorBeforeTheFirstFrame) {
    VibrationManager* manager = VibrationManager::Instance();
    EXPECT_EQ(manager->gameObject()->name(), "VibrationManager");
    manager->CallNativeVibration(Long::LONG);  // no first frame yet: no vibrator
    EXPECT_TRUE(device->Requests().empty());
    Step();
    for (Long l : {Long::NONE, Long::SHOOT, Long::MIDDLE, Long::LONG}) manager->CallNativeVibration(l);
    // NONE is not silent: it asks for 30 like SHOOT. The request made before the first frame is
    // dropped, not sent later.
    EXPECT_EQ(device->Requests(), (std::vector<int64_t>{30, 30, 60, 400}));
}

TEST_F(VibrationManagerTest, SwitchedOffOnTheOptionsScreenStoresFalseAndLogsInsteadOfVibrating) {
    VibrationManager* manager = ReadyManager();
    VibrationButton* button = ShownButton();  // nothing stored: on
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    button->OnButtonVibration();
    EXPECT_FALSE(manager->getVibrationFlag_());
    EXPECT_EQ(eng::PlayerPrefs::GetString("Vibration_State"), "false");
    // The press also saves, so the choice does not wait for a later save.
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());

    manager->CallNativeVibration(Long::LONG);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "振動オフ"));
    EXPECT_TRUE(device->Requests().empty());

    button->OnButtonVibration();
    manager->CallNativeVibration(Long::LONG);
    // Only the request made after the second press is listed; the one made while switched off was
    // not kept for later.
    EXPECT_EQ(device->Requests(), std::vector<int64_t>{400});
}

TEST_F(VibrationManagerTest, StoredChoiceIsAppliedWhenTheButtonIsShown) {
    eng::PlayerPrefs::SetString("Vibration_State", "false");
    VibrationManager* manager = ReadyManager();
    ShownButton();
    EXPECT_FALSE(manager->getVibrationFlag_());
    EXPECT_TRUE(off->activeSelf());

    eng::PlayerPrefs::SetString("Vibration_State", "maybe");
    // The switch is off from the first half, so it is turned on by hand. If the button took the
    // unknown text for "false", the check below would notice.
    manager->SetVibrationFlagOnOff(true);
    ShownButton();
    EXPECT_TRUE(manager->getVibrationFlag_());  // left as it was
    EXPECT_EQ(eng::PlayerPrefs::GetString("Vibration_State"), "maybe");
}

TEST_F(VibrationManagerTest, AfterASceneChangeANewManagerStartsOn) {
    VibrationManager* first = ReadyManager();
    // Changes this manager alone; the stored choice is untouched, so the next manager starts on.
    first->SetVibrationFlagOnOff(false);
    EXPECT_EQ(VibrationManager::Instance(), first);
    engine->LoadSceneImmediate("TestScene");
    VibrationManager* second = VibrationManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->getVibrationFlag_());
    // The vibrator taken by the first manager outlives it.
    second->CallNativeVibration(Long::MIDDLE);
    // The second manager got through without a Step of its own, unlike the early request in the
    // lengths test.
    EXPECT_EQ(device->Requests(), std::vector<int64_t>{60});
}

TEST_F(VibrationManagerTest, AnimationEventsAndTheTestScreenForwardToTheManager) {
    ReadyManager();
    auto* object = eng::GameObject::Create("Screen");
    object->AddComponent<CallVibrationEvent>()->CallVibration(Long::MIDDLE);
    auto* screen = object->AddComponent<VibrationTest>();
    screen->OnButtonVibrationShoot();
    screen->OnButtonVibrationMiddle();
    screen->OnButtonVibrationLong();
    // The first 60 comes from the animation event component; 30, 60 and 400 are the screen's
    // buttons in the order pressed.
    EXPECT_EQ(device->Requests(), (std::vector<int64_t>{60, 30, 60, 400}));
}

}  // namespace
