/*
 * Takes a preferred size from the content on the same object and writes it to the RectTransform,
 * leaving unconstrained axes alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

void ContentSizeFitter::Awake() { RectTransform::Of(gameObject()); }

void ContentSizeFitter::SetLayoutNow() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vector2 preferred = rt->rect().size();
    // An enabled layout group wins over a text, and a disabled one is passed over. With neither,
    // nothing is resized.
    if (const LayoutGroup* group = GetComponent<LayoutGroup>(); group && group->enabled()) {
        preferred = group->PreferredSize();
    } else if (const Text* text = GetComponent<Text>()) {
        preferred = Vector2(text->preferredWidth(), text->preferredHeight());
    } else {
        return;
    }
    // Both sizes were read before either axis changes, so a height that depends on the width
    // reflects the old width.
    if (horizontal_ == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (vertical_ == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace eng
