/*
 * Moves an object along a path by distance. Whichever update callback matches the mode advances
 * the clamped position and then poses the transform from it; without a path, both steps do
 * nothing.
 */
#include "engine/path/PathCart.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace eng {

void PathCart::SetPosition(float distance) {
    const SmoothPath* p = path();
    // With no path there is no upper limit yet; the next Advance with one clamps to its length.
    position_ = p ? p->ClampUnit(distance) : (distance > 0.0f ? distance : 0.0f);
}

bool PathCart::ReachedEnd() const {
    const SmoothPath* p = path();
    return !p || position() >= p->PathLength();
}

void PathCart::PlaceOnPath() {
    const SmoothPath* p = path();
    if (!p) return;
    Vector3 worldPosition;
    Quaternion worldRotation;
    p->EvaluatePoseAtUnit(position(), worldPosition, worldRotation);
    transform()->SetPositionAndRotation(worldPosition, worldRotation);
}

void PathCart::Update() {
    if (updateMode_ == CartUpdateMode::Update) Advance(Engine::Current().time().delta);
}

void PathCart::FixedUpdate() {
    if (updateMode_ == CartUpdateMode::FixedUpdate) Advance(Engine::kFixedDeltaTime);
}

void PathCart::Advance(double deltaTime) {
    const SmoothPath* p = path();
    if (!p) return;
    // At position 0.01 and speed -2, a 0.02 s step gives -0.03, which clamps to 0.
    position_ = std::clamp(position_ + static_cast<double>(speed_) * deltaTime, 0.0,
                           static_cast<double>(p->PathLength()));
    PlaceOnPath();
}

}  // namespace eng
