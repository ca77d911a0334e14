#pragma once

#include <functional>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/ui/Image.h"
#include "src/shell/Window/OKWindowBase.h"

// The reward window of a newly owned skin. The screen that opens it puts the skin's
// picture into SkinImage; the opening animation calls SEPlay for the fanfare.
class SkinGetWindowBase : public OKWindowBase, public eng::AnimationEventReceiver {
public:
    using START_SETTING = std::function<void()>;

    eng::Ref<eng::Image> SkinImage;

    void SetWindowStartSetting(START_SETTING callback) { _StartSetting = std::move(callback); }
    eng::Image* _SkinImage() const { return SkinImage.Get(); }

    // Runs the start callback when the hand-over box holds a skin record.
    void WindowSetting() override;
    void SEPlay();

    void OnAnimationEvent(const eng::AnimationEvent& event) override;

private:
    START_SETTING _StartSetting;
};
