/*
 * Maps the arrow's animation states to clip names and passes play, colour and visibility requests
 * on to the animator or sprite, skipping a request when its reference is empty.
 */
#include "src/presentation/TrainStartArrowData.h"

const char* TrainStartArrowData::AnimName(eAnimType anim) {
    switch (anim) {
        case eAnimType::wait:
            return "wait";
        case eAnimType::In_Object:
            return "In_Object";
        case eAnimType::Out_Object:
            return "Out_Object";
        case eAnimType::ScaleZeroWait_Object:
            return "ScaleZeroWait_Object";
        // None has no clip: it ends in the null return below, which makes PlayAnim do nothing.
        case eAnimType::None:
            break;
    }
    return nullptr;
}

void TrainStartArrowData::PlayAnim(eAnimType anim) {
    const char* name = AnimName(anim);
    if (name && _MyAnim) _MyAnim->Play(name);
}

void TrainStartArrowData::ChangeSprColor(const eng::Vector4& colour) {
    if (_SprStartArrow) _SprStartArrow->color = colour;
}

void TrainStartArrowData::ShowHideGameObj(bool show) {
    if (_SprStartArrow) _SprStartArrow->gameObject()->SetActive(show);
}
