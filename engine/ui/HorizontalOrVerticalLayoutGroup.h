#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Places the children in a row (left to right) or a column (top to bottom), each
// with its own size, `spacing` apart. With childForceExpand along the main axis the
// gaps grow so the row fills the group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool childForceExpand() const { return forceExpand_; }
    void SetChildForceExpand(bool v) { forceExpand_ = v; }
    bool isVertical() const { return vertical_; }

    void SetLayoutNow() override;
    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    float spacing_ = 0;
    bool forceExpand_ = false;
};

}  // namespace eng
