/*
 * Runs the options screen from its opening animation to the return to the title. OptionInit shows
 * the screen and points the shared back button at this object; pressing it plays the closing
 * animation, and OptionEndAnim hides the screen and tells the title flow afterwards. Windows
 * opened from the menu take its place, and their close callback brings it back. Linked objects are
 * tested before use, so a part that is not set is skipped.
 */
#include "src/shell/OptionManager.h"

#include <string>

#include "src/common/ConstDefine.h"
#include "src/media/AudioManager.h"
#include "src/media/SoundButton.h"
#include "src/media/VibrationButton.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/CommonDispUIManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/LegalDocuments.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/WindowSystem.h"

namespace {

void PlaySe(AudioManager::SEList se) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(se);
}

}  // namespace

void OptionManager::Awake() {
    if (!_Animator) _Animator = GetComponent<eng::Animator>();
}

void OptionManager::OptionInit() {
    if (_Option_B_BG) _Option_B_BG->SetActive(true);
    if (_Option_Menu_BG) _Option_Menu_BG->SetActive(true);
    if (_CommonManager) {
        _CommonManager->BackButtonSettingActive(true);
        // The shared button keeps this callback, so it holds a Ref that is tested at the press:
        // once this screen is destroyed, a press does nothing.
        eng::Ref<OptionManager> self(this);
        _CommonManager->BackButtonEventSetting([self] {
            if (self) self->OnPushBackButton();
        });
    }
    if (_Animator) _Animator->Play(InAnimation);
}

void OptionManager::OnPushSoundButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SwitchVolume();
    // After the switch, so the click is heard only when sound has just come on.
    PlaySe(AudioManager::SEList::puyon1);
    if (_SoundButton) _SoundButton->OnButtonSound();
}

void OptionManager::OnPushVibration() {
    PlaySe(AudioManager::SEList::puyon1);
    if (_VibrationButton) _VibrationButton->OnButtonVibration();
}

void OptionManager::OnPushTermsofuse() {
    PlaySe(AudioManager::SEList::puyon1);
    const LegalDocuments::Outcome shown = LegalDocuments::Open(LegalDocuments::Kind::TermsOfUse);
    // The three remaining outcomes mean the bundled text is up in a window, so the menu gives way.
    // After OpenedPage or NothingShown there is no such window, and a hidden menu would have
    // nothing to bring it back.
    if (shown != LegalDocuments::Outcome::OpenedPage && shown != LegalDocuments::Outcome::NothingShown)
        StandInForMenu();
}

void OptionManager::OnPushPrivacyPolicy() {
    PlaySe(AudioManager::SEList::puyon1);
    const LegalDocuments::Outcome shown = LegalDocuments::Open(LegalDocuments::Kind::PrivacyPolicy);
    if (shown != LegalDocuments::Outcome::OpenedPage && shown != LegalDocuments::Outcome::NothingShown)
        StandInForMenu();
}

// Works on whatever window is on top at the moment of the call, so the caller must open its window
// first.
void OptionManager::StandInForMenu() {
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    Window::WindowBase* top = windows ? windows->GetCurrentTopWindow() : nullptr;
    if (auto* window = top ? top->GetComponent<OKWindowBase>() : nullptr) {
        eng::Ref<OptionManager> self(this);
        // Closing the window comes back to the options it was opened from.
        window->SetWindowCloseFunc([self] {
            if (self) self->DispOptionContent(true);
        });
    }
    DispOptionContent(false);
}

void OptionManager::OnPushCredit() {
    PlaySe(AudioManager::SEList::puyon1);
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    // Returns before the menu is hidden, so the player keeps the options when no window can be
    // shown.
    if (!windows) {
        eng::Log::Error("WindowSystemがありません: Popup_Text_Credit");
        return;
    }
    windows->WindowShow(Window::WindowSystem::eWindowListId::Popup_Text_Credit, false);
    StandInForMenu();
    // Started after WindowShow because the routine, too, finds its window by asking for the top
    // one.
    StartRoutine(ButtonLockRoutine());
}

void OptionManager::OnPushBackButton() {
    PlaySe(AudioManager::SEList::cancel2);
    // Switched off before the closing animation starts, so that a second press does not start the
    // closing again.
    if (_CommonManager) _CommonManager->BackButtonSettingActive(false);
    if (GameFlowManager* flow = GameFlowManager::Instance())
        flow->CurrentGameScene(GameFlowManager::eGameScene::TITLE);
    if (_Animator) _Animator->Play(OutAnimation);
    StartRoutine(OptionEndAnim());
}

// Switches the menu part alone; _Option_B_BG stays as it is while a window stands in, until
// OptionEndAnim turns it off.
void OptionManager::DispOptionContent(bool dispFlag) {
    if (_Option_Menu_BG) _Option_Menu_BG->SetActive(dispFlag);
}

eng::Routine OptionManager::ButtonLockRoutine() {
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    // Held as a Ref because it is used across frames, in which the window may be destroyed.
    eng::Ref<Window::WindowBase> window = windows ? windows->GetCurrentTopWindow() : nullptr;
    // The buttons stay locked until the window reports that it is waiting, or is gone. With no
    // window the loop is skipped and the unlock follows at once.
    if (_ButtonManager) _ButtonManager->ButtonLock();
    // A window that vanished counts as no longer opening.
    while (window && !window->getIsWaiting_()) co_await eng::NextFrame{};
    eng::Log::Info(std::string("クレジットウィンドウ待機: ") +
                   (window && window->getIsWaiting_() ? "true" : "false"));
    if (_ButtonManager) _ButtonManager->ButtonUnLock();
}

eng::Routine OptionManager::OptionEndAnim() {
    // This wait also returns when the animator or state is missing or its time limit passes, so a
    // broken animation does not keep the options on screen.
    co_await GlobalFunctionManager::WaitEndAnimRoutine(_Animator, std::string(OutAnimation));
    if (_Option_B_BG) _Option_B_BG->SetActive(false);
    if (_Option_Menu_BG) _Option_Menu_BG->SetActive(false);
    if (_TitleSceneFlowManager) _TitleSceneFlowManager->OnPushDispScreen(GameFlowManager::eGameScene::TITLE);
}
