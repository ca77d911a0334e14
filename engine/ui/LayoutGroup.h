#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Base of the components that place their active children. A child is placed by
// anchoring it to the group's top-left corner and setting its position and size;
// its pivot is kept. The UI system lays groups out every frame (before touches and
// before drawing), parents before children; SetLayoutNow does it at once.
class LayoutGroup : public Component {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    // Where the block of children sits when it is smaller than the free space.
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // Places the children now.
    virtual void SetLayoutNow() = 0;
    // The size the children need, padding included.
    virtual Vector2 PreferredSize() const = 0;

    // The active children with a RectTransform, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

    void Awake() override;

protected:
    // Places one child's rectangle with its top-left corner at `topLeft` (measured
    // right and down from the group's top-left corner) and the given size.
    static void PlaceChild(RectTransform& child, const Vector2& topLeft, const Vector2& size);
    // Offset of a block of `required` size inside `available`, per childAlignment, on one axis.
    float AlignmentOffset(int axis, float available, float required) const;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace eng
