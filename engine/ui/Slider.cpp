/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle. Value and
 * range changes funnel through Set, which clamps, stores, updates the visuals and then notifies.
 * Pointer input takes the opposite path: UpdateDrag turns a screen point into a fraction of the
 * track and hands it to SetNormalizedValue, which ends in Set again. A press has to precede its
 * drags, because OnPointerDown sets the grab offset that UpdateDrag subtracts.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace eng {

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reverse() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // Passing the old value through Set clamps it to the new range, so this can fire
    // onValueChanged: 0.2 becomes 0.5 when the minimum rises to 0.5.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // std::clamp needs its bounds in order, so they are sorted here and a minimum above the
    // maximum still works.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    float out = std::clamp(v, lo, hi);
    if (wholeNumbers_) out = std::round(out);
    return out;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the value is unchanged, since the range may have moved: value 1 sits at 0.5
    // with maximum 2 but at 0.25 with maximum 4.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range has no position to report, and dividing by it would give NaN or infinity.
    if (std::abs(maxValue_ - minValue_) < 1e-6f) return 0.0f;
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(v)); }

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 min(0, 0), max(1, 1);
        if (reverse()) {
            // A reversed fill grows from the far end: at 0.25 it spans 0.75 to 1 instead of 0 to
            // 0.25.
            min[a] = 1.0f - n;
        } else {
            max[a] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 min(0, 0), max(1, 1);
        // Equal anchors pin the handle to one point along the axis, while across it the anchors
        // still span the parent.
        min[a] = max[a] = reverse() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

bool Slider::MayDrag() const { return isActiveAndEnabled() && IsInteractable(); }

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* clickRect = nullptr;
    if (RectTransform* h = handleRect_.Get()) clickRect = h->parentRect();
    if (!clickRect)
        if (RectTransform* f = fillRect_.Get()) clickRect = f->parentRect();
    if (!clickRect) return;
    const Rect r = clickRect->rect();
    const int a = axis();
    if (r.size()[a] <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, eventData.position,
                                                                  eventData.pressEventCamera, local))
        return;
    // Maps the handle's centre rather than the finger. On a track from -100 to 100, a finger at 50
    // with offset 10 gives (40 + 100) / 200 = 0.7.
    local -= dragOffset_;
    const float t = Clamp01((local[a] - r.min()[a]) / r.size()[a]);
    SetNormalizedValue(reverse() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!MayDrag()) return;
    // Clears the offset of an earlier grab, so a press beside the handle maps the finger position
    // itself.
    dragOffset_ = Vector2(0, 0);
    RectTransform* handle = handleRect_.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position,
                                                                     eventData.pressEventCamera)) {
        // Grabbing the handle keeps it under the finger instead of jumping to it.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position,
                                                                     eventData.pressEventCamera, local))
            dragOffset_ = local - handle->rect().center();
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (MayDrag()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace eng
