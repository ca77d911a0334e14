/*
 * Plays the title's intro and outro and keeps the buttons locked while they run. Each routine
 * starts its clip, locks, waits for the clip's end through GlobalFunctionManager and unlocks.
 * Locks do not nest, so another unlock during the wait frees the buttons early.
 */
#include "src/shell/GameContentsAnimManager.h"

#include <string>

#include "src/shell/ButtonManager.h"
#include "src/shell/GlobalFunctionManager.h"

bool GameContentsAnimManager::ApplicationStartFlg = false;

void GameContentsAnimManager::Start() { StartRoutine(TitleInAnimPlay()); }

eng::Routine GameContentsAnimManager::TitleInAnimPlay() {
    if (ApplicationStartFlg) co_return;
    // Set before the first wait, so a title that starts again while the intro is still playing
    // does not replay it.
    ApplicationStartFlg = true;
    AnimPlay(TitleAlphaZero);
    AnimPlay(TitleIn);
    if (_ButtonManager) _ButtonManager->ButtonLock();
    co_await GlobalFunctionManager::WaitEndAnimRoutine(GameContentsAnimator, std::string(TitleIn));
    if (_ButtonManager) _ButtonManager->ButtonUnLock();
}

eng::Routine GameContentsAnimManager::TitleOutAnimPlay() {
    if (_ButtonManager) _ButtonManager->ButtonLock();
    AnimPlay(TitleOut);
    // A hidden title does not animate, and waiting on it would never end.
    if (GameContentsAnimator && GameContentsAnimator->isActiveAndEnabled())
        co_await GlobalFunctionManager::WaitEndAnimRoutine(GameContentsAnimator, std::string(TitleOut));
    AnimPlay(TitleAlphaOne);
    if (_ButtonManager) _ButtonManager->ButtonUnLock();
}

void GameContentsAnimManager::AnimPlay(std::string_view animName) {
    if (GameContentsAnimator) GameContentsAnimator->Play(animName);
}
