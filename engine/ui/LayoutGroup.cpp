/*
 * Supplies what the concrete layout groups share: the list of children to place, the alignment
 * offset and the placing itself. A group asks for LayoutChildren, computes its block, then calls
 * PlaceChild for each child.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// SetLayoutNow in the groups needs this object's own rectangle.
void LayoutGroup::Awake() { RectTransform::Of(gameObject()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf() || go->IsDestroyPending()) continue;
        if (RectTransform* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, const Vector2& topLeft, const Vector2& size) {
    const Vector2 pivot = child.pivot();
    child.SetAnchors(Vector2(0, 1), Vector2(0, 1));
    child.SetSizeDelta(size);
    // Layout counts down from the top, while anchored y grows upwards, hence the minus signs. Top
    // left (10, 20), size (100, 50) and pivot 0.5 give (60, -45).
    child.SetAnchoredPosition(Vector2(topLeft.x + size.x * pivot.x, -topLeft.y - size.y * (1.0f - pivot.y)));
}

float LayoutGroup::AlignmentOffset(int axis, float available, float required) const {
    const int index = static_cast<int>(childAlignment_);
    const int step = axis == 0 ? index % 3 : index / 3;  // 0 start, 1 middle, 2 end
    // With 300 available and 200 required, the steps give 0, 50 and 100. An oversized block gets a
    // negative offset unless it is aligned to the start.
    return (available - required) * 0.5f * static_cast<float>(step);
}

}  // namespace eng
