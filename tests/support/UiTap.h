#pragma once

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace test {

// A finger down and up on the middle of a UI element, calling `step` to run a frame
// after each, as a player's tap arrives.
template <class StepFrame>
void TapCentre(eng::Component* element, StepFrame&& step) {
    const eng::Vector2 at =
        eng::RectTransformUtility::GetScreenCenter(*element->GetComponent<eng::RectTransform>());
    eng::Input::InjectTouch(eng::TouchPhase::Began, at);
    step();
    eng::Input::InjectTouch(eng::TouchPhase::Ended, at);
    step();
}

}  // namespace test
