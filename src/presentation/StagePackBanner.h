#pragma once

#include "engine/core/Core.h"

namespace eng {
class CanvasGroup;
class Text;
}  // namespace eng

class DrawAreaManager;
class StageManager;

// The banner that opens a pack: on the pack's first stage it names the pack and what it
// is about while the player draws, and fades once every area is connected and the
// trains set off. It sits in the band the board is kept clear of, under the stage plate.
class StagePackBanner : public eng::Component {
public:
    static constexpr float FadeSeconds = 0.3f;

    eng::Ref<StageManager> _StageManager;
    eng::Ref<DrawAreaManager> _DrawAreaManager;
    eng::Ref<eng::GameObject> _BannerObj;
    eng::Ref<eng::CanvasGroup> _BannerGroup;
    eng::Ref<eng::Text> _TitleText;
    eng::Ref<eng::Text> _SubtitleText;
    // The stage plate, which the banner stands in for while it shows.
    eng::Ref<eng::GameObject> _PlateObj;

    // The stage's drawing begins (again, after a reset): shows the banner on a pack's
    // first stage.
    void StageStarted();
    // The clear or the crash: the banner goes with the rest of the overlay.
    void Hide();
    bool IsShown() const { return state_ == State::Shown; }

    void Update() override;

private:
    enum class State { Hidden, Shown, Leaving };
    void SetAlpha(float alpha);

    void ShowPlate();

    State state_ = State::Hidden;
    bool plateHidden_ = false;
    float alpha_ = 0;
};
