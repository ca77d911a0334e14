/*
 * Turns a display size into one positive, finite scale factor, using the constant scale when the
 * mode or a non-positive size rules out the ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

float CanvasScaler::ComputeScaleFactor(const Vector2& displaySize) const {
    float factor = constantScale_;
    if (scaleMode_ == ScaleMode::ScaleWithScreenSize && referenceResolution_.x > 0 &&
        referenceResolution_.y > 0 && displaySize.x > 0 && displaySize.y > 0) {
        const float wRatio = displaySize.x / referenceResolution_.x;
        const float hRatio = displaySize.y / referenceResolution_.y;
        switch (matchMode_) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // Blending in log space keeps 0.5 the geometric mean of both ratios.
                const float logWidth = std::log2(wRatio);
                const float logHeight = std::log2(hRatio);
                // With ratios 2 and 1 and match_ at 0.5 this is exp2(1 - 0.5), about 1.41.
                factor = std::exp2(logWidth + (logHeight - logWidth) * match_);
                break;
            }
            case ScreenMatchMode::Expand:
                // Dividing by the smaller ratio leaves the canvas at least as large as the
                // reference on both axes; the larger one, in Shrink, leaves it no larger.
                factor = std::min(wRatio, hRatio);
                break;
            case ScreenMatchMode::Shrink:
                factor = std::max(wRatio, hRatio);
                break;
        }
    }
    return factor > 0 && std::isfinite(factor) ? factor : 1.0f;
}

}  // namespace eng
