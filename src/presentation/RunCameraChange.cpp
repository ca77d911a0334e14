/*
 * Plays states through the reset button's name table; the cast needs both enums to keep equal
 * numbers.
 */
#include "src/presentation/RunCameraChange.h"

#include "src/presentation/ResetButtonAnimCtrl.h"

void RunCameraChange::PlayAnim(eAnimType anim) {
    // Both buttons share their state names.
    const char* name = ResetButtonAnimCtrl::AnimName(static_cast<ResetButtonAnimCtrl::eAnimType>(anim));
    if (name && _MyAnim) _MyAnim->Play(name);
}
