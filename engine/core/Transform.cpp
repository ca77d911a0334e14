/*
 * Places nodes of the scene tree in the world and keeps the tree's links in order. Only local
 * values and links are stored. Position, rotation and scale in the world are worked out by
 * climbing the parents at each call, while the world matrix is cached and rebuilt on demand. World
 * setters convert into the parent's space first, and changes to local values or to the parent end
 * in Invalidate, which the cached matrix relies on.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
// Scaling the rotation's columns gives rotation times scale, so a point is scaled, then rotated,
// then moved. The translation goes in last because it must stay unscaled.
Matrix4 Trs(const Vector3& p, const Quaternion& r, const Vector3& s) {
    Matrix4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.0f);
    return m;
}

// An axis whose divisor is almost zero yields 0, so a flattened scale gives no infinities or NaN.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return std::abs(y) < 1e-12f ? 0.0f : x / y; };
    return Vector3(div(a.x, b.x), div(a.y, b.y), div(a.z, b.z));
}
}  // namespace

// Stopping early is sound because localToWorldMatrix refreshes the parents before it clears a
// node's own flag, so no fresh node sits below a stale one.
void Transform::Invalidate() {
    if (worldStale_) return;
    worldStale_ = true;
    for (Transform* child : children_) child->Invalidate();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Invalidate();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Invalidate();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// A plain product per axis; shear from rotated, unevenly scaled parents is not represented.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Invalidate();
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    Invalidate();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4 Transform::localToWorldMatrix() const {
    if (worldStale_) {
        const Matrix4 local = Trs(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldStale_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Works from the local values up through the parents and leaves the cached matrix alone.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 local = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the outermost parent first, then this node's move, rotation and scale. For an unrotated
// root at x = 1 with scale 2, world x = 7 gives (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

// A local delta is turned by the world rotation but not scaled, so its length is kept.
void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion q = Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the node's own.
    if (worldSpace) {
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 dir = target - position();
    // A target at almost the same position gives no usable direction, so the rotation stays as it
    // is.
    if (glm::length(dir) > 1e-6f) SetRotation(LookRotation(dir, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // The index counts places after removal: moving A to 1 in A, B, C gives B, A, C.
    std::erase(list, this);
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A node counts as a child of itself, which also makes SetParent refuse a node as its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose must be read before the links change, since it is computed through the old
    // parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject* go = gameObject();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (newParent) {
        go->sceneHandle_ = 0;  // a child follows its root's scene
    }
    // A node that becomes a root takes over the scene handle of the parent it leaves, so this must
    // run before parent_ is replaced.
    if (!newParent && parent_) go->sceneHandle_ = parent_->gameObject()->sceneHandle();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    Invalidate();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        SetLocalScale(parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale);
    }
    go->RefreshActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view name) const {
    const Transform* node = this;
    while (true) {
        const size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name is taken for good; a later sibling of the same name
        // is not tried if the rest of the path fails.
        for (const Transform* child : node->children_) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Transform*>(next);
        node = next;
        name = name.substr(slash + 1);
    }
}

// A match deep under an earlier child wins over a direct child that comes later.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* t = child->FindDeep(name)) return t;
    }
    return nullptr;
}

}  // namespace eng
