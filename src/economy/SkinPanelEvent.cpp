/*
 * Passes a click on to the linked tile, if any.
 */
#include "src/economy/SkinPanelEvent.h"

#include "src/economy/SkinPanel.h"

void SkinPanelEvent::OnPointerClick(eng::PointerEventData& /*eventData*/) {
    if (SkinPanel* panel = _SkinPanel.Get()) panel->SkinSelectEvent();
}
