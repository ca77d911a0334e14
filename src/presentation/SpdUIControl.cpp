/*
 * Shows one object per speed type and swaps them while the indicator is scaled away. UpdateSpdUI
 * starts a routine that hides, exchanges the objects and shows again, with _IsSwitchSpdUI held
 * throughout to turn other requests away. InitSetting clears _IsHideFlg, and playing HideScaleDown
 * sets it.
 */
#include "src/presentation/SpdUIControl.h"

#include "src/shell/GlobalFunctionManager.h"

const char* SpdUIControl::AnimName(eSpdAnimType anim) {
    switch (anim) {
        case eSpdAnimType::ScaleZeroWait:
            return "ScaleZeroWait";
        case eSpdAnimType::ShowScaleUp:
            return "ShowScaleUp";
        case eSpdAnimType::HideScaleDown:
            return "HideScaleDown";
        case eSpdAnimType::None:
            break;
    }
    return nullptr;
}

void SpdUIControl::Start() { SwitchSpdUI(eSpdType::Spd_0); }

void SpdUIControl::InitSetting() {
    _IsHideFlg = false;
    SwitchSpdUI(eSpdType::Spd_0);
    PlayAnim(eSpdAnimType::ScaleZeroWait);
}

void SpdUIControl::GameStart() {
    if (_SpdAnim) _SpdAnim->SetTrigger("tri_Show");
}

void SpdUIControl::SwitchSpdUI(eSpdType setSpd) {
    // Entries of other types go off in the same pass; a type with no entry, such as None, leaves
    // them all off.
    for (const SpdUIData& data : _SpdUIDataArray) {
        if (eng::GameObject* object = data.GetSpdUIObj()) object->SetActive(data.GetSpdType() == setSpd);
    }
    _CurrentSpdType = setSpd;
}

void SpdUIControl::UpdateSpdUI(eSpdType setSpd) {
    if (_IsSwitchSpdUI || setSpd == _CurrentSpdType) return;
    // Set before the routine starts, since _CurrentSpdType changes only after the hide animation
    // and could not stop a second request.
    _IsSwitchSpdUI = true;
    StartRoutine(SwitchAnimRoutine(setSpd));
}

eng::Routine SpdUIControl::SwitchAnimRoutine(eSpdType setSpd) {
    if (_SpdAnim) {
        _SpdAnim->SetTrigger("tri_Hide");
        co_await GlobalFunctionManager::WaitEndAnimRoutine(_SpdAnim, "HideScaleDown");
    }
    // Hidden for the end of the stage: stay hidden and take no further swap.
    if (_IsHideFlg) co_return;
    SwitchSpdUI(setSpd);
    if (_SpdAnim) _SpdAnim->SetTrigger("tri_Show");
    _IsSwitchSpdUI = false;
    co_await eng::NextFrame{};
}

void SpdUIControl::PlayAnim(eSpdAnimType anim) {
    const char* name = AnimName(anim);
    if (!name) return;
    if (_SpdAnim) _SpdAnim->Play(name);
    if (anim == eSpdAnimType::HideScaleDown) _IsHideFlg = true;
}

void SpdUIControl::Reset() {
    // The stopped routine never reaches its own clearing of this flag, so without this line later
    // swaps would be refused.
    _IsSwitchSpdUI = false;
    _CurrentSpdType = eSpdType::None;
    StopAllRoutines();
    SwitchSpdUI(eSpdType::Spd_0);
    PlayAnim(eSpdAnimType::ShowScaleUp);
}
