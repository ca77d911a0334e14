/*
 * Taps and direct calls share Press, so both pass the same checks.
 */
#include "engine/ui/Button.h"

namespace eng {

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) { Press(); }

}  // namespace eng
