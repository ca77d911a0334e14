#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "src/board/StageIdeaData.h"
#include "src/board/StageIdeas.h"

namespace eng {
class CanvasGroup;
class Image;
class RectTransform;
struct Sprite;
class Text;
}  // namespace eng

class DrawAreaManager;
class StageManager;

// The card that explains the idea a stage brings in. It comes up as the stage's drawing
// begins, with rings pulsing on the tiles the idea is about, and goes when the player
// starts a line or taps it. A card put away stays away: the highest stage whose card the
// player has put away is stored, so retries and later rounds of the stages go straight
// to drawing. While it shows it stands in for the idle drawing hint.
class StageIdeaCard : public eng::Component {
public:
    static constexpr const char* SeenStageKey = "IDEA_CARD_SEEN";
    // Game seconds: after the start, before the card comes; the fades; how long the
    // card holds before a tap on it counts (the tap that started the stage may still
    // be lifting).
    static constexpr float ShowDelaySeconds = 0.4f;
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float TapGuardSeconds = 0.5f;
    static constexpr float PulseSeconds = 1.2f;

    eng::Ref<StageManager> _StageManager;
    eng::Ref<DrawAreaManager> _DrawAreaManager;
    eng::Ref<eng::GameObject> _CardObj;
    eng::Ref<eng::CanvasGroup> _CardGroup;
    eng::Ref<eng::Text> _TitleText;
    eng::Ref<eng::Text> _BodyText;
    // The rings go under this element, which fills the screen.
    eng::Ref<eng::RectTransform> _RingLayer;
    std::shared_ptr<eng::Sprite> _RingSprite;
    eng::Vector4 _RingColor{1.0f, 1.0f, 1.0f, 1.0f};

    // The stage's drawing begins: brings the card up if the stage has one not yet seen.
    void StageStarted();
    // A tap on the card.
    void OnPushCard();
    // Up or coming up: the card holds the drawing hint back meanwhile.
    bool IsShown() const { return state_ == State::Waiting || state_ == State::Shown; }
    // The card of the stage being played, or null.
    const StageIdeaData::Param* Card() const { return card_ ? &*card_ : nullptr; }
    const std::vector<StageIdeas::Focus>& Focus() const { return focus_; }
    // Rings on the screen, one per focus tile, each with its centre and diameter in
    // screen pixels (origin bottom left).
    struct Ring {
        eng::Vector2 screenCentre{0, 0};
        float screenDiameter = 0;
    };
    std::vector<Ring> Rings() const;

    void Update() override;
    void LateUpdate() override;

private:
    enum class State { Hidden, Waiting, Shown, Leaving };

    void PutAway();
    void ClearRings();
    void SetAlpha(float alpha);
    bool PlayerStartedDrawing() const;
    void PlaceRings();
    // World centre and half width of a focus tile.
    bool FocusOnBoard(const StageIdeas::Focus& focus, eng::Vector3& centre, float& half) const;

    State state_ = State::Hidden;
    std::optional<StageIdeaData::Param> card_;
    std::vector<StageIdeas::Focus> focus_;
    std::vector<eng::Ref<eng::Image>> rings_;
    int stage_ = 0;
    float clock_ = 0;  // seconds in the current state
    float alpha_ = 0;
};
