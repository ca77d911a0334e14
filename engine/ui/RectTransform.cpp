/*
 * Turns anchors, pivot, size delta and anchored position into a local rectangle and a Transform
 * position. SyncSelf does this for one object and relies on the parent's rect_ being fresh, so
 * EnsureLayout runs it from the topmost ancestor down and UpdateLayoutTree carries on through the
 * descendants. Setters sync first, change their fields, then sync again. The layout state is
 * mutable, so even const getters such as rect() may move the Transform.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace eng {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    RectTransform* rt = go->GetComponent<RectTransform>();
    return rt ? rt : go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    const Transform* t = transform();
    if (!t || !t->parent()) return nullptr;
    return t->parent()->gameObject()->GetComponent<RectTransform>();
}

Rect RectTransform::ParentRectNoSync() const {
    const RectTransform* p = parentRect();
    // Without a parent rectangle the anchors act on an empty one, so they all fall on the parent's
    // origin.
    return p ? p->rect_ : Rect{};
}

Vector2 RectTransform::ParentAnchorReference(const Rect& parent) const {
    const Vector2 aMin = parent.min() + anchorMin_ * parent.size();
    const Vector2 aMax = parent.min() + anchorMax_ * parent.size();
    return aMin + (aMax - aMin) * pivot_;
}

void RectTransform::SyncSelf() const {
    Transform* t = transform();
    if (!t) return;
    // A driven root gets its rectangle from the canvas, so anchors and size delta are not applied
    // here.
    if (drivingCanvas_ && drivingCanvas_->DrivesRootRect()) {
        drivingCanvas_->DriveRoot(*this);
        return;
    }
    const Rect parent = ParentRectNoSync();
    const Vector2 aMin = parent.min() + anchorMin_ * parent.size();
    const Vector2 aMax = parent.min() + anchorMax_ * parent.size();
    // A parent 200 wide with anchors 0..1 and a size delta of -20 gives a width of 180. With pivot
    // 0.5 the rectangle then starts at x = -90, because its origin is the pivot.
    const Vector2 size = (aMax - aMin) + sizeDelta_;
    rect_ = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};

    const Vector2 reference = aMin + (aMax - aMin) * pivot_;
    const Vector3 local = t->localPosition();
    // An exact comparison works because lastWritten_ holds the very value written before. On the
    // first sync written_ is false, so the Transform's old position is overwritten and not taken
    // over.
    if (written_ && (local.x != lastWritten_.x || local.y != lastWritten_.y)) {
        // Someone moved the Transform (a curve, SetParent keeping the world pose, game code).
        anchoredPosition_ = Vector2(local.x, local.y) - reference;
    }
    const Vector2 wanted = reference + anchoredPosition_;
    // When only the parent's rectangle changed, the anchored position is kept and the Transform
    // follows the new reference point. z passes through untouched.
    if (!written_ || wanted.x != local.x || wanted.y != local.y)
        t->SetLocalPosition(Vector3(wanted, local.z));
    lastWritten_ = wanted;
    written_ = true;
}

void RectTransform::ApplyDriven(const Vector2& size) const {
    rect_ = Rect{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    // The canvas placed the Transform itself; remember it so it is not taken as an edit.
    const Vector3 local = transform()->localPosition();
    lastWritten_ = Vector2(local.x, local.y);
    written_ = true;
}

void RectTransform::EnsureLayout() const {
    // Ancestors first: a rectangle depends only on its parent's.
    std::vector<const RectTransform*> chain;
    // The chain ends at the first parent without a RectTransform; rectangles above such a gap have
    // no effect on this one.
    for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncSelf();
}

void RectTransform::UpdateLayoutTree() const {
    EnsureLayout();
    std::vector<const Transform*> stack;
    for (Transform* child : transform()->children()) stack.push_back(child);
    // Depth-first with parents before children; each child reads its parent's fresh rect.
    std::vector<const Transform*> order;
    // A node is listed before its children are pushed. Siblings come out in reverse, which does no
    // harm since they do not depend on each other. Objects without a RectTransform are still
    // walked through to reach those below.
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        order.push_back(t);
        for (Transform* child : t->children()) stack.push_back(child);
    }
    for (const Transform* t : order) {
        if (const auto* r = t->gameObject()->GetComponent<RectTransform>()) r->SyncSelf();
    }
}

Vector2 RectTransform::anchoredPosition() const {
    EnsureLayout();
    return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    // Takes over any pending move of the Transform while the old anchors still hold; measured
    // against the new ones it would give a different anchored position.
    EnsureLayout();
    anchorMin_ = v;
    UpdateLayoutTree();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    EnsureLayout();
    anchorMax_ = v;
    UpdateLayoutTree();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    EnsureLayout();
    anchorMin_ = min;
    anchorMax_ = max;
    UpdateLayoutTree();
}

void RectTransform::SetPivot(const Vector2& v) {
    EnsureLayout();
    pivot_ = v;
    UpdateLayoutTree();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    EnsureLayout();
    anchoredPosition_ = v;
    // Moving the object leaves its own rect_ unchanged, and children depend on nothing else of it,
    // so the descendants need no update.
    SyncSelf();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    EnsureLayout();
    sizeDelta_ = v;
    UpdateLayoutTree();
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    EnsureLayout();
    // Moves the lower left corner and holds the upper right one. With anchored position 50, size
    // delta 100 and pivot 0.5 the offset is 0; setting 10 gives size delta 90 and position 55, so
    // the far corner stays at 55 + 45 = 100.
    const Vector2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1, 1) - pivot_);
    UpdateLayoutTree();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    EnsureLayout();
    const Vector2 offset = v - (anchoredPosition_ + sizeDelta_ * (Vector2(1, 1) - pivot_));
    sizeDelta_ += offset;
    // The pivot moves by its own share of the growth, which keeps the lower left corner in place.
    anchoredPosition_ += offset * pivot_;
    UpdateLayoutTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    EnsureLayout();
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRectNoSync();
    // The anchors already provide part of the size: in a parent of 200 with anchors 0.25..0.75
    // that is 100, so a size of 150 needs a size delta of 50.
    sizeDelta_[i] = size - parent.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    UpdateLayoutTree();
}

void RectTransform::StretchToParent() {
    EnsureLayout();
    anchorMin_ = Vector2(0, 0);
    anchorMax_ = Vector2(1, 1);
    sizeDelta_ = Vector2(0, 0);
    // Position 0 centres nothing by itself: with a zero size delta the pivot sits on its own point
    // of the anchor rectangle, so any pivot gives a full cover.
    anchoredPosition_ = Vector2(0, 0);
    UpdateLayoutTree();
}

Rect RectTransform::rect() const {
    EnsureLayout();
    return rect_;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // The corners come first because rect() may still move Transforms, and the matrix must be read
    // after that.
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4 m = transform()->localToWorldMatrix();
    for (Vector3& c : corners) c = Vector3(m * Vector4(c, 1.0f));
    return corners;
}

Vector3 RectTransform::GetWorldPosition() const {
    EnsureLayout();
    return transform()->position();
}

}  // namespace eng
