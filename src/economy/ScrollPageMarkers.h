#pragma once

#include "engine/core/Core.h"

class ScrollRectControl;

// Lights the marker of the page a paging scroll view rests nearest to: its children,
// one per page in order, are images.
class ScrollPageMarkers : public eng::Component {
public:
    eng::Ref<ScrollRectControl> _ScrollRectControl;

    // The page lit by the last frame; -1 before the first.
    int LitPage() const { return litPage_; }

    void LateUpdate() override;

private:
    int litPage_ = -1;
};
