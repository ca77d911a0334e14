/*
 * Turns the first entry of TouchManager's table into a compass direction, with a growing y as
 * north. TouchManager writes endPos when the finger lifts and wipes the ended entry in its next
 * Update, so a result belongs to the time between the two.
 */
#include "src/drawing/FlickControl.h"

#include <cmath>

#include "src/drawing/TouchManager.h"

eng::Ref<FlickControl> FlickControl::_Instance;

void FlickControl::Awake() { eng::ClaimPersistentInstance(this, _Instance); }

void FlickControl::OnDestroy() {
    if (_Instance == this) _Instance.Reset();
}

EnumDefine::eDirType FlickControl::GetFlickDirection(float threshold) const {
    using Dir = EnumDefine::eDirType;
    const TouchManager* touch = TouchManager::Instance();
    if (!touch) return Dir::None;
    const TouchManager::TouchStetas& first = touch->getTouchInfo()[0];
    const eng::Vector2 diff = first.endPos - first.startPos;
    // With a threshold of 50, a difference of (30, -80) is judged on y and gives S. Equal sizes
    // also go to the vertical branch, and a difference of exactly 50 gives None.
    if (std::fabs(diff.x) > std::fabs(diff.y)) {
        if (diff.x > threshold) {
            eng::Log::Info("東");
            return Dir::E;
        }
        if (diff.x < -threshold) {
            eng::Log::Info("西");
            return Dir::W;
        }
    } else {
        if (diff.y > threshold) {
            eng::Log::Info("北");
            return Dir::N;
        }
        if (diff.y < -threshold) {
            eng::Log::Info("南");
            return Dir::S;
        }
    }
    return Dir::None;
}
