/*
 * Moves the content's anchored position in answer to drags, inertia and direct calls. Content and
 * viewport are both measured in the viewport's local space and cached as bounds, which have to be
 * refreshed before an offset is calculated from them. The drag handlers place the content while a
 * finger holds it; LateUpdate then measures the finger's speed, or glides and springs back once it
 * is released. At its end LateUpdate compares the outcome with the previous snapshot and notifies
 * listeners of a difference.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace eng {

namespace {

// Critically damped spring: moves towards the target without oscillating and carries its speed
// over in `velocity`. The decay factor approximates exp(-x), which holds up at long frames. From 0
// to 100 at rest, with smoothTime 0.1 and a step of 0.05, x is 1, decay about 0.368 and the result
// about 26.3.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTarget = target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = (current - change) + (change + temp) * decay;
    // Reaching or passing the target ends the movement there; the velocity becomes zero because
    // output now equals the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

// Shrinks an overshoot so that it resists more the further it goes and stays below the view size.
// Pulling 100 past the edge of a 200 view shows (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Awake() { RectTransform::Of(gameObject()); }

// Drops drag and glide so that the view is at rest when enabled again. The snapshot stays, so a
// change made meanwhile is still reported.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0, 0);
}

void ScrollRect::UpdateBounds() const {
    const RectTransform* view = viewport();
    const RectTransform* content = content_.Get();
    if (!view) return;
    const Rect vr = view->rect();
    viewBounds_ = Bounds2{vr.min(), vr.max()};
    if (!content) {
        contentBounds_ = Bounds2{};
        return;
    }
    const Transform* viewTransform = view->transform();
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Taking the extremes of all corners gives an upright box even for rotated or scaled content.
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 p = viewTransform->InverseTransformPoint(corner);
        lo = glm::min(lo, Vector2(p.x, p.y));
        hi = glm::max(hi, Vector2(p.x, p.y));
    }
    // Content smaller than the view behaves as if it were the view's size, kept at its pivot.
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    const Vector2 excess = viewBounds_.size() - size;
    const Vector2 pivot = content->pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0) {
            // Grows the box away from the pivot. Content from 0 to 40 in a view of 100 with pivot
            // 1 has an excess of 60: the centre goes from 20 to -10 and the box becomes -60 to 40,
            // so its top edge stays.
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    }
    contentBounds_ = Bounds2{center - size * 0.5f, center + size * 0.5f};
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    UpdateBounds();
    const float contentSize = contentBounds_.size()[axis];
    const float viewSize = viewBounds_.size()[axis];
    // Nothing is hidden, so there is no range to divide by; the answer is one end or the other.
    if (contentSize <= viewSize + 1e-4f)
        return viewBounds_.min[axis] > contentBounds_.min[axis] ? 1.0f : 0.0f;
    // A view from 0 to 100 over content from -50 to 250 gives 50 / 200 = 0.25. Overshooting
    // content gives values outside 0 to 1.
    return (viewBounds_.min[axis] - contentBounds_.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content || !viewport()) return;
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // The inverse of NormalizedOnAxis: 0.25 with 200 hidden puts the content's low edge 50 below
    // the view's. The value is not clamped.
    const float contentMin = viewBounds_.min[axis] - value * hidden;
    Vector2 position = content->anchoredPosition();
    const float target = position[axis] + contentMin - contentBounds_.min[axis];
    // Up to 0.01 away counts as already there, and position and velocity stay as they are.
    if (std::abs(position[axis] - target) > 0.01f) {
        position[axis] = target;
        content->SetAnchoredPosition(position);
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    SetNormalizedOnAxis(v.x, 0);
    SetNormalizedOnAxis(v.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }

float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

// Returns the shift that would bring the content back to cover the view after moving by `delta`.
// Content at 20 to 320 over a view of 0 to 100 gives -20. UpdateBounds makes the content at least
// as large as the view, so apart from rounding only one side per axis can show a gap.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0, 0);
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta;
    Vector2 max = contentBounds_.max + delta;
    if (horizontal_) {
        const float minOffset = viewBounds_.min.x - min.x;
        const float maxOffset = viewBounds_.max.x - max.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        const float minOffset = viewBounds_.min.y - min.y;
        const float maxOffset = viewBounds_.max.y - max.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Vector2 current = content->anchoredPosition();
    // A locked axis keeps its current value, whatever the caller worked out for it.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* content = content_.Get()) prevPosition_ = content->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) { velocity_ = Vector2(0, 0); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewport();
    if (!isActiveAndEnabled() || !view || !content_) return;
    UpdateBounds();
    // Stays zero if the ray misses the viewport's plane.
    pointerStartLocal_ = Vector2(0, 0);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                             eventData.pressEventCamera, pointerStartLocal_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewport();
    if (!dragging_ || !isActiveAndEnabled() || !view || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                  eventData.pressEventCamera, local))
        return;
    UpdateBounds();
    // Measured from the start of the drag rather than the last event, so rounding and rubber
    // resistance don't add up.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The bounds describe the content where it is now, so the delta has to be relative to that and
    // not to the start of the drag.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        for (int a = 0; a < 2; ++a) {
            // The offset has just put the content back at the edge; this gives back the damped
            // part of the overshoot.
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewBounds_.size()[a]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content || !viewport()) return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0, 0));
    if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        const Vector2 start = content->anchoredPosition();
        Vector2 position = start;
        for (int a = 0; a < 2; ++a) {
            if (movementType_ == MovementType::Elastic && offset[a] != 0) {
                // A copy, because SmoothDamp changes the speed it is given.
                float speed = velocity_[a];
                position[a] = SmoothDamp(start[a], start[a] + offset[a], speed, elasticity_, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia_) {
                // The rate is the share of speed left after one second, whatever the frame length:
                // 1000 at a rate of 0.135 falls to 135.
                velocity_[a] *= std::pow(decelerationRate_, dt);
                // The decay alone would never reach zero, so slow glides are cut off here.
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        // Covers the overshoot that was there before as well as this frame's step.
        if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - start);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        const Vector2 fresh = (content->anchoredPosition() - prevPosition_) / dt;
        // Blends in the newest speed gradually, 20% at a frame of 0.02 s, so one uneven frame
        // before release doesn't decide the glide. The cap keeps long frames from overshooting the
        // measured speed.
        velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    UpdateBounds();
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        content->anchoredPosition() != prevPosition_) {
        // The first pass only records a starting point.
        const bool notify = hasPrev_;
        // Taken before the listeners run, so content they move is seen as a change in the next
        // frame.
        UpdatePrevData();
        if (notify) onValueChanged.Invoke(normalizedPosition());
    }
}

}  // namespace eng
