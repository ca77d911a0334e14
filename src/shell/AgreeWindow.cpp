#include "src/shell/AgreeWindow.h"

#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/GlobalFunctionManager.h"

void AgreeWindow::LockButtons() {
    if (_ButtonManager && _ButtonManager->gameObject()->activeInHierarchy())
        _ButtonManager->StartRoutine(_ButtonManager->ButtonLockRoutine(ButtonManager::NO_BUTTON_SECOND));
}

void AgreeWindow::OnPushTermsofuse() {
    LockButtons();
    GlobalFunctionManager::OpenURL(ConstDefine::TermsOfUseUrl());
}

void AgreeWindow::OnPushPrivacyPolicy() {
    LockButtons();
    GlobalFunctionManager::OpenURL(ConstDefine::PrivacyPolicyUrl());
}

void AgreeWindow::OnPushAgree() {
    LockButtons();
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_AGREE, 1);
    eng::PlayerPrefs::Save();
}
