/*
 * Checks three ways to keep buttons from being pressed: a lock over a manager's child buttons, a
 * lock by tag that logs its steps, and a single button that switches itself off after a click. The
 * locks remember the state a button had and give it back at the end, so the tests mix buttons that
 * start on, off and hidden. They drive the components directly and move time forward in frames of
 * a sixtieth of a second. Timed checks stop a little before and a little after the expected
 * moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiBuilder.h"
#include "src/shell/ButtonConfig.h"
#include "src/shell/ButtonExclusiveProcessing.h"
#include "src/shell/ButtonManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class ButtonLockTest : public test::EngineTest {
protected:
    // The parent may be null for a button that stands alone. The tag matters only to the exclusive
    // processing test, which picks buttons by it.
    eng::Button* MakeButton(const std::string& name, eng::Transform* parent,
                            const std::string& tag = "Untagged") {
        eng::Button* button = eng::UiBuilder::CreateButton(name, parent, name, eng::Vector2(100, 50));
        button->gameObject()->SetTag(tag);
        return button;
    }
    // Keeps the info texts in the order they were logged, so comparing the whole list also catches
    // a line that is extra or out of place.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const eng::LogEntry& e : log.Entries()) {
            if (e.level == eng::LogLevel::Info) out.push_back(e.text);
        }
        return out;
    }
};

TEST_F(ButtonLockTest, LockRestoresEachButtonsOwnStateAndCoversButtonsShownMeanwhile) {
    eng::GameObject* root = eng::GameObject::Create("Buttons");
    auto* manager = root->AddComponent<ButtonManager>();
    eng::Button* on = MakeButton("On", root->transform());
    eng::Button* off = MakeButton("Off", root->transform());
    eng::Button* hidden = MakeButton("Hidden", root->transform());
    off->SetInteractable(false);
    hidden->gameObject()->SetActive(false);

    manager->ButtonUnLock();  // without a lock: nothing
    EXPECT_TRUE(on->interactable());
    EXPECT_FALSE(off->interactable());

    manager->ButtonLock(on->gameObject());
    EXPECT_TRUE(manager->getButtonLockFlag_());
    // Only the two active buttons are recorded, On as true and Off as false; the hidden one is not
    // in the list yet.
    EXPECT_EQ(manager->ChildrenButtons_.size(), 2u);
    // The id is the pressed button's position in the recorded list. On is the first child, hence
    // 0; -1 means that no button was pressed.
    EXPECT_EQ(manager->getOnButtonListId_(), 0);
    EXPECT_FALSE(on->interactable());
    EXPECT_TRUE(hidden->interactable()) << "a hidden button is left as it is";

    // Shown while the lock holds: locked within the frame, before any touch reaches it.
    hidden->gameObject()->SetActive(true);
    // This frame lets the manager notice the new button, record its state as true and switch it
    // off, which makes the list three long.
    Step();
    EXPECT_FALSE(hidden->interactable());
    // Were this second lock to record again, it would store three buttons that are off, and the
    // unlock would leave them that way.
    manager->ButtonLock();  // ignored while locked
    EXPECT_EQ(manager->ChildrenButtons_.size(), 3u);

    manager->ButtonUnLock();
    EXPECT_FALSE(manager->getButtonLockFlag_());
    EXPECT_EQ(manager->getOnButtonListId_(), -1);
    EXPECT_TRUE(on->interactable());
    EXPECT_FALSE(off->interactable()) << "off before the lock, off after it";
    EXPECT_TRUE(hidden->interactable()) << "back to the state it was shown with";
    Step();
    EXPECT_EQ(manager->ChildrenButtons_.size(), 3u) << "nothing joins once unlocked";

    // The pressed button may be told to come back off.
    hidden->SetInteractable(true);
    manager->ButtonLock(on->gameObject());
    // The button is already off during the lock, so what changes is the state it will be given
    // back: false in place of the recorded true.
    manager->LastOnButtonActiveUpdate(false);
    manager->ButtonUnLock();
    EXPECT_FALSE(on->interactable());
    EXPECT_TRUE(hidden->interactable());

    // Without a pressed button there is nothing to change.
    manager->ButtonLock();
    manager->LastOnButtonActiveUpdate(false);
    manager->ButtonUnLock();
    EXPECT_TRUE(hidden->interactable());
}

TEST_F(ButtonLockTest, ALockOverNoButtonsStillEnds) {
    auto* manager = eng::GameObject::Create("Empty")->AddComponent<ButtonManager>();
    manager->ButtonLock();
    // The unlock has to clear the flag even with an empty list. If the flag stayed up, the next
    // lock would be ignored and the late button would remain pressable.
    manager->ButtonUnLock();
    EXPECT_FALSE(manager->getButtonLockFlag_());
    eng::Button* late = MakeButton("Late", manager->transform());
    manager->ButtonLock();
    EXPECT_FALSE(late->interactable()) << "a later lock takes the new button";
}

TEST_F(ButtonLockTest, TwoFixedTimeLocksPointThreeSecondsApartEndAtTheFirstOnesTime) {
    eng::GameObject* root = eng::GameObject::Create("Buttons");
    auto* manager = root->AddComponent<ButtonManager>();
    eng::Button* button = MakeButton("Start", root->transform());

    // The fixed time is 0.5 s. This lock starts at 0 and ends at 0.5 s; the routine started at 0.3
    // s reaches its own unlock at 0.8 s.
    manager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
    EXPECT_FALSE(button->interactable()) << "locked at once";
    Step(18);  // 0.3 s
    manager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
    EXPECT_TRUE(manager->getButtonLockFlag_());
    EXPECT_EQ(manager->PastButtonInteractableList_, std::vector<bool>{true})
        << "the second lock recorded nothing (it would have seen the button off)";

    Step(10);  // 0.467 s
    EXPECT_FALSE(button->interactable());
    // 18 + 10 + 3 frames make 31 / 60 = 0.517 s, just past the first lock's end.
    Step(3);  // 0.517 s
    EXPECT_FALSE(manager->getButtonLockFlag_());
    EXPECT_TRUE(button->interactable());

    // Switched off by its screen; the second routine's unlock at 0.8 s must not undo that.
    button->SetInteractable(false);
    // The second routine finds the flag already down and does nothing. Otherwise it would write
    // the recorded true back onto a button that was switched off in the meantime.
    Step(24);  // 0.917 s
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(manager->getButtonLockFlag_());
}

TEST_F(ButtonLockTest, FixedTimeLocksRunOnGameTime) {
    eng::GameObject* root = eng::GameObject::Create("Buttons");
    auto* manager = root->AddComponent<ButtonManager>();
    eng::Button* button = MakeButton("Start", root->transform());
    eng::Time::SetTimeScale(5);
    // One frame passes first, so the frames counted after the lock run at the new speed.
    Step();
    manager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
    // 7 / 60 s times 5 is 0.583 s of game time, past the 0.5 s lock. Measured in real time the
    // lock would still hold.
    Step(7);  // 0.117 real s, 0.58 game s
    EXPECT_TRUE(button->interactable());

    eng::Time::SetTimeScale(0);
    Step();
    manager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
    // Two real seconds, four times the lock's length, yet no game time is gained at scale 0.
    Step(120);
    EXPECT_FALSE(button->interactable()) << "a paused game keeps its lock";
}

TEST_F(ButtonLockTest, ExclusiveProcessingLocksAndRecoversByTagWithALineForEveryStep) {
    eng::GameObject* root = eng::GameObject::Create("Scratch");
    auto* exclusive = root->AddComponent<ButtonExclusiveProcessing>();
    eng::Button* a = MakeButton("A", root->transform(), "A");
    eng::Button* b = MakeButton("B", root->transform(), "B");
    eng::Button* c = MakeButton("C", root->transform(), "C");
    // The starting states are A on, B off and C on but inactive, so Setup has to remember true,
    // false, true.
    c->gameObject()->SetActive(false);
    b->SetInteractable(false);

    exclusive->Recover();  // before any Setup: silent
    EXPECT_TRUE(Lines().empty());

    exclusive->Setup();
    ASSERT_TRUE(exclusive->managedButtons());
    EXPECT_EQ(exclusive->managedButtons()->size(), 3u) << "inactive buttons are managed too";
    exclusive->Lock(std::vector<std::string>{"A", "C"});
    EXPECT_FALSE(a->interactable());
    EXPECT_FALSE(c->interactable());
    // Only A gets its state back. C stays off from the lock, which the Reboot below depends on.
    exclusive->Recover(std::vector<std::string>{"A"});
    EXPECT_TRUE(a->interactable());
    EXPECT_FALSE(c->interactable());

    // Reboot takes the current state as the one to come back to.
    exclusive->Reboot(std::vector<std::string>{"C"});
    // An empty list is not the same as no argument: it selects no button and logs "Lock()", while
    // the call without one takes the whole set and logs "Lock(All)".
    exclusive->Lock(std::vector<std::string>{});  // matches nothing
    EXPECT_TRUE(a->interactable());
    exclusive->Lock();
    exclusive->Recover();
    EXPECT_TRUE(a->interactable());
    EXPECT_FALSE(b->interactable());
    // C started on, but Reboot replaced its remembered true by the false it had at that moment, so
    // a full recover leaves it off.
    EXPECT_FALSE(c->interactable());

    // A new Setup first gives the old set its states, then takes only the tagged ones.
    exclusive->Lock();
    exclusive->Setup(std::vector<std::string>{"A", "B"});
    EXPECT_TRUE(a->interactable());
    EXPECT_EQ(exclusive->managedButtons()->size(), 2u);
    // The states follow the order of the managed buttons: A on, B off. C is no longer in the set.
    EXPECT_EQ(exclusive->rememberedStates(), (std::vector<bool>{true, false}));

    // The last Recover(All) is written by the second Setup itself, before its own line. The
    // Recover made before the first Setup left none.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "ButtonExclusiveProcessing:Setup",
                           "ButtonExclusiveProcessing:Lock(A, C)",
                           "ButtonExclusiveProcessing:Recover(A)",
                           "ButtonExclusiveProcessing:Reboot(C)",
                           "ButtonExclusiveProcessing:Lock()",
                           "ButtonExclusiveProcessing:Lock(All)",
                           "ButtonExclusiveProcessing:Recover(All)",
                           "ButtonExclusiveProcessing:Lock(All)",
                           "ButtonExclusiveProcessing:Recover(All)",
                           "ButtonExclusiveProcessing:Setup(A, B)",
                       }));
}

TEST_F(ButtonLockTest, ButtonConfigInstallsItsEventAndComesBackAfterItsGameTime) {
    eng::Button* button = nullptr;
    ButtonConfig* config = nullptr;
    int clicks = 0;
    auto lockSprite = eng::UiBuilder::RoundedRectSprite(16, 4);
    auto unlockSprite = eng::UiBuilder::RoundedRectSprite(16, 6);
    {
        // The component gets its fields and listeners inside this scope; the press below relies on
        // the configured event being installed once it has closed.
        eng::Engine::BuildScope scope;
        button = MakeButton("Again", nullptr);
        button->onClick.AddListener([&] { clicks += 100; });  // replaced by the configured event
        config = button->gameObject()->AddComponent<ButtonConfig>();
        config->AgainClickTime = 1.0f;
        config->_BackgroundImage = button->image();
        config->_LockSprite = lockSprite;
        config->_UnlockSprite = unlockSprite;
        config->buttonEvent.AddListener([&] {
            EXPECT_TRUE(button->interactable()) << "the configured listeners run first";
            ++clicks;
        });
    }
    EXPECT_EQ(config->GetButton(), button);
    ASSERT_TRUE(button->Press());
    // 101 would mean that the old listener survived next to the configured one.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->image()->sprite(), lockSprite);

    // Paused: game time stands still, so it stays off.
    eng::Time::SetTimeScale(0);
    Step(120);
    EXPECT_FALSE(button->interactable());
    // Back at speed 1 it comes on once one second of game time has gathered.
    eng::Time::SetTimeScale(1);
    // 59 frames are 0.983 s, just short of the configured second; three more make 1.033 s. The
    // paused frames before have added nothing.
    Step(59);
    EXPECT_FALSE(button->interactable());
    Step(3);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(button->image()->sprite(), unlockSprite);
    // The counter goes back to zero, so the next press waits its full time again.
    EXPECT_EQ(config->nowTime, 0.0f);
}

TEST_F(ButtonLockTest, ButtonConfigWithoutDoubleClicksStaysOffUntilAskedBack) {
    eng::Button* button = nullptr;
    ButtonConfig* config = nullptr;
    {
        eng::Engine::BuildScope scope;
        button = MakeButton("Once", nullptr);
        config = button->gameObject()->AddComponent<ButtonConfig>();
        config->NoDoubleClick = true;
        config->AgainClickTime = 0.2f;  // ignored with NoDoubleClick
    }
    button->Press();
    // The 0.2 s would be over after 12 frames, so 120 leave no doubt that it is ignored.
    Step(120);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(button->Press());
    // This only places a request; the component acts on it during the next frame and then clears
    // it.
    config->_ButtonInteractable(true);
    Step();
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(config->_ButtonInteractable()) << "the request is used up";

    // Unlike the request above, these two calls take effect at once, with no frame in between.
    config->OnClickInteractableOff();
    EXPECT_FALSE(button->interactable());
    config->OnClickInteractableOn();
    EXPECT_TRUE(button->interactable());
    config->OnClickDebug();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "ボタン押下"));
}

}  // namespace
