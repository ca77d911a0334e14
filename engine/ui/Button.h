#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

// A selectable that fires onClick when a finger goes up over it after going down
// on it (and no drag took the touch over), while it is active and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // Fires onClick as a tap would; false (and nothing fired) when the button is
    // inactive or not interactable.
    bool Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace eng
