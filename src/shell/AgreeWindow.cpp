/*
 * Opens the two legal documents and stores the player's consent in PlayerPrefs; each press first
 * asks ButtonManager for a timed button lock.
 */
#include "src/shell/AgreeWindow.h"

#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/LegalDocuments.h"

// The lock routine runs on ButtonManager, so it is skipped when that is unset or inactive, and the
// press still goes through.
void AgreeWindow::LockButtons() {
    if (_ButtonManager && _ButtonManager->gameObject()->activeInHierarchy())
        _ButtonManager->StartRoutine(_ButtonManager->ButtonLockRoutine(ButtonManager::NO_BUTTON_SECOND));
}

void AgreeWindow::OnPushTermsofuse() {
    LockButtons();
    LegalDocuments::Open(LegalDocuments::Kind::TermsOfUse);
}

void AgreeWindow::OnPushPrivacyPolicy() {
    LockButtons();
    LegalDocuments::Open(LegalDocuments::Kind::PrivacyPolicy);
}

void AgreeWindow::OnPushAgree() {
    LockButtons();
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_AGREE, 1);
    eng::PlayerPrefs::Save();
}
