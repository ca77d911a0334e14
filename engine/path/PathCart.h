#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/path/SmoothPath.h"

namespace eng {

// When a cart moves: every frame on the frame's game time, or every physics step.
enum class CartUpdateMode { Update, FixedUpdate };

// Carries its object along a SmoothPath: each update it advances its position by
// speed × game time, clamps it to [0, PathLength()] (it waits at the end) and puts
// the object at the path's position and orientation there.
class PathCart final : public Component {
public:
    SmoothPath* path() const { return path_.Get(); }
    void SetPath(Ref<SmoothPath> path) { path_ = std::move(path); }

    // Distance from the path's beginning, in the path's units. Setting it clamps to
    // the path's current length; the object moves at the next update.
    float position() const { return static_cast<float>(position_); }
    void SetPosition(float distance);

    // Distance units per second of game time; negative runs backwards to the beginning.
    float speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }

    CartUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(CartUpdateMode mode) { updateMode_ = mode; }

    // True once the cart stands at the end of its path (or there is no path to run).
    bool ReachedEnd() const;

    // Puts the object at the path's pose for the current position now.
    void PlaceOnPath();

    void Update() override;
    void FixedUpdate() override;

private:
    void Advance(double deltaTime);

    Ref<SmoothPath> path_;
    // Summed in double on the engine's double clock, so that length / speed seconds
    // of frames land on the end exactly rather than a rounding short of it.
    double position_ = 0.0;
    float speed_ = 0.0f;
    CartUpdateMode updateMode_ = CartUpdateMode::Update;
};

}  // namespace eng
