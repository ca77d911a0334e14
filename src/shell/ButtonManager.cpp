#include "src/shell/ButtonManager.h"

#include <algorithm>

void ButtonManager::ButtonLock(eng::GameObject* SetOnButtonObj) {
    if (ButtonLockFlag_) return;
    const std::vector<eng::Button*> found = gameObject()->GetComponentsInChildren<eng::Button>(false);
    ChildrenButtons_.assign(found.begin(), found.end());
    PastButtonInteractableList_.clear();
    for (size_t i = 0; i < found.size(); ++i) {
        eng::Button* button = found[i];
        PastButtonInteractableList_.push_back(button->interactable());
        if (SetOnButtonObj && button->gameObject() == SetOnButtonObj) OnButtonListId_ = static_cast<int>(i);
        button->SetInteractable(false);
    }
    ButtonLockFlag_ = true;
}

void ButtonManager::LateUpdate() {
    if (!ButtonLockFlag_) return;
    // A button shown while the lock holds (a "no thanks" that appears on a timer) joins
    // the lock before the next frame's touches can reach it, and gets back the state it
    // was shown with.
    for (eng::Button* button : gameObject()->GetComponentsInChildren<eng::Button>(false)) {
        const bool known = std::any_of(ChildrenButtons_.begin(), ChildrenButtons_.end(),
                                       [button](const eng::Ref<eng::Button>& ref) { return ref.Get() == button; });
        if (known) continue;
        ChildrenButtons_.emplace_back(button);
        PastButtonInteractableList_.push_back(button->interactable());
        button->SetInteractable(false);
    }
}

void ButtonManager::ButtonUnLock() {
    // A lock that found no buttons is still a lock: ending it must clear the flag, or
    // the manager would refuse every later lock.
    if (!ButtonLockFlag_) return;
    for (size_t i = 0; i < ChildrenButtons_.size() && i < PastButtonInteractableList_.size(); ++i) {
        // A button destroyed since the lock has nothing left to restore.
        if (eng::Button* button = ChildrenButtons_[i].Get())
            button->SetInteractable(PastButtonInteractableList_[i]);
    }
    PastButtonInteractableList_.clear();
    ButtonLockFlag_ = false;
    OnButtonListId_ = -1;
}

void ButtonManager::LastOnButtonActiveUpdate(bool SetInteractable) {
    if (OnButtonListId_ < 0 || OnButtonListId_ >= static_cast<int>(PastButtonInteractableList_.size()))
        return;
    PastButtonInteractableList_[static_cast<size_t>(OnButtonListId_)] = SetInteractable;
}

void ButtonManager::ButtonLockFixedTime(float second) { StartRoutine(ButtonLockRoutine(second)); }

eng::Routine ButtonManager::ButtonLockRoutine(float second) {
    ButtonLock(nullptr);
    co_await eng::WaitSeconds{second};
    ButtonUnLock();
}
