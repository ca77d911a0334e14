/*
 * Turns enum values into the animator's state and trigger names and hands them over. None, or a
 * number outside the cases, falls through to a null name, and both play calls then leave the
 * animator alone. RunCameraChange uses AnimName too, so renaming a state here affects the view
 * button as well.
 */
#include "src/presentation/ResetButtonAnimCtrl.h"

const char* ResetButtonAnimCtrl::AnimName(eAnimType anim) {
    switch (anim) {
        case eAnimType::HideScaleDown:
            return "HideScaleDown";
        case eAnimType::ScaleZeroWait:
            return "ScaleZeroWait";
        case eAnimType::ShowScaleUp:
            return "ShowScaleUp";
        case eAnimType::Wait:
            return "Wait";
        case eAnimType::None:
            break;
    }
    return nullptr;
}

const char* ResetButtonAnimCtrl::TriggerName(eAnimTrrigerType trigger) {
    switch (trigger) {
        case eAnimTrrigerType::tri_Show:
            return "tri_Show";
        case eAnimTrrigerType::tri_Hide:
            return "tri_Hide";
        case eAnimTrrigerType::None:
            break;
    }
    return nullptr;
}

void ResetButtonAnimCtrl::PlayAnim(eAnimType anim) {
    const char* name = AnimName(anim);
    if (name && _ResetButtonAnim) _ResetButtonAnim->Play(name);
}

void ResetButtonAnimCtrl::SetAnimTrigger(eAnimTrrigerType trigger) {
    const char* name = TriggerName(trigger);
    if (name && _ResetButtonAnim) _ResetButtonAnim->SetTrigger(name);
}
