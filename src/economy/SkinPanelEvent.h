#pragma once

#include "engine/core/Core.h"
#include "engine/ui/EventInterfaces.h"

class SkinPanel;

// Sits on the touchable face of a skin tile and hands its taps to the tile. A tile
// whose TouchBlock lies over the face never gets here.
class SkinPanelEvent : public eng::Component, public eng::IPointerClickHandler {
public:
    eng::Ref<SkinPanel> _SkinPanel;

    void OnPointerClick(eng::PointerEventData& eventData) override;
};
