/*
 * Delays the later button of the review window and handles the rate button. Start hides the later
 * button and leaves it to a routine to bring back.
 */
#include "src/shell/Review.h"

#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/economy/GameManager.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/WindowSystem.h"

void Review::Start() {
    if (LaterButtonObj) LaterButtonObj->SetActive(false);
    StartRoutine(LaterButtonDispRoutine());
}

eng::Routine Review::LaterButtonDispRoutine() {
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    eng::Ref<Window::WindowBase> window = windows ? windows->GetCurrentTopWindow() : nullptr;
    while (window && !window->getIsWaiting_()) co_await eng::NextFrame{};
    // The delay counts from the moment the window is ready: if opening takes 0.5 s, the button
    // appears after about 2.5 s.
    co_await eng::WaitSeconds{LaterButtonDelay};
    if (LaterButtonObj) LaterButtonObj->SetActive(true);
}

void Review::OnClickRate() {
    // Stored and flushed before the store opens, so the choice is kept even if the player does not
    // come back.
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STORE_REVIEW, 1);
    eng::PlayerPrefs::Save();
    OnClickButtonLockFixedTime();
    if (GameManager* game = GameManager::Instance()) game->OpenURL(ConstDefine::StoreUrl());
    if (_OKWindowBase) _OKWindowBase->OnPushOKButton();
}

void Review::OnClickButtonLockFixedTime() {
    if (_ButtonManager) _ButtonManager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
}
