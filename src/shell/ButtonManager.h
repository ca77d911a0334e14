#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

// Sits on the root of a group of buttons and switches every active one off for a
// while, and any shown while the lock holds, then gives each the state it had before.
// Locks do not nest: a lock while locked is ignored, and the first unlock ends it
// whoever started it.
class ButtonManager : public eng::Component {
public:
    // The lock time every caller of the fixed-time lock uses.
    static constexpr float NO_BUTTON_SECOND = 0.5f;

    // The buttons found under the manager at the last lock, and the state each had
    // before it, in the same order.
    std::vector<eng::Ref<eng::Button>> ChildrenButtons_;
    std::vector<bool> PastButtonInteractableList_;

    bool getButtonLockFlag_() const { return ButtonLockFlag_; }
    int getOnButtonListId_() const { return OnButtonListId_; }

    // Switches off every button on an active object under this one; `SetOnButtonObj`
    // is the object of the button that caused the lock, or null.
    void ButtonLock(eng::GameObject* SetOnButtonObj = nullptr);
    // Gives every button of the last lock its remembered state (by index, so one
    // that went inactive meanwhile is restored too).
    void ButtonUnLock();
    // The state the pressed button gets back at the next unlock.
    void LastOnButtonActiveUpdate(bool SetInteractable);
    // Locks now and unlocks after `second` seconds of game time; returns at once.
    void ButtonLockFixedTime(float second);
    eng::Routine ButtonLockRoutine(float second);

    void LateUpdate() override;

private:
    bool ButtonLockFlag_ = false;
    int OnButtonListId_ = -1;
};
