/*
 * Lines children up along one main axis and aligns them separately on the cross axis. The vertical
 * flag only selects which vector index is main (0 for x, 1 for y), so one body of code serves rows
 * and columns. SetLayoutNow measures the children, settles the gap, then moves a cursor along the
 * main axis.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    Vector2 size(0, 0);
    const std::vector<RectTransform*> children = LayoutChildren();
    for (const RectTransform* c : children) {
        const Vector2 s = c->rect().size();
        size[main] += s[main];
        size[cross] = std::max(size[cross], s[cross]);
    }
    // The empty check matters because size() - 1 is unsigned and would wrap around for no
    // children.
    if (!children.empty()) size[main] += spacing_ * static_cast<float>(children.size() - 1);
    return size + Vector2(padding().horizontal(), padding().vertical());
}

void HorizontalOrVerticalLayoutGroup::SetLayoutNow() {
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const Vector2 available = self->rect().size() - Vector2(padding().horizontal(), padding().vertical());
    std::vector<Vector2> sizes;
    float total = 0;
    // Sizes are measured before placing, since PlaceChild replaces the anchors and a stretched
    // child would lose its size with them.
    for (const RectTransform* c : children) {
        sizes.push_back(c->rect().size());
        total += sizes.back()[main];
    }
    float gap = spacing_;
    const float count = static_cast<float>(children.size());
    // Free space is shared among the gaps, never below spacing_: three children of 100 in 400 get
    // (400 - 300) / 2 = 50. A single child has no gap, and the check avoids dividing by zero.
    if (forceExpand_ && children.size() > 1)
        gap = std::max(spacing_, (available[main] - total) / (count - 1));
    const float required = total + gap * (count - 1);
    float cursor = AlignmentOffset(main, available[main], required);
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 topLeft(padding().left, padding().top);
        topLeft[main] += cursor;
        topLeft[cross] += AlignmentOffset(cross, available[cross], sizes[i][cross]);
        PlaceChild(*children[i], topLeft, sizes[i]);
        cursor += sizes[i][main] + gap;
    }
}

}  // namespace eng
