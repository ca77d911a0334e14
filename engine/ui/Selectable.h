#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventInterfaces.h"

namespace eng {

class Graphic;
class Image;

// Colours of the states of a selectable; each multiplies the target graphic.
struct ColorBlock {
    Vector4 normalColor{1, 1, 1, 1};
    Vector4 highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Vector4 pressedColor{0.784f, 0.784f, 0.784f, 1};
    Vector4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
};

// Sprites shown on the target image in a state (none keeps the image's own).
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

// Triggers set on the object's Animator when the state changes.
struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string disabledTrigger = "Disabled";
};

// Base of the widgets a finger operates (buttons, sliders). Its state (normal,
// highlighted while the finger is over it, pressed while the finger that went down
// on it is over it, disabled when not interactable) shows on its target graphic
// as a colour tint, a sprite swap or an animator trigger. A widget that is not
// interactable (itself or through a canvas group) still takes the press, so it
// swallows touches, but it reacts to none.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    // Takes effect at once, also for the look.
    void SetInteractable(bool interactable);
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    const SpriteState& spriteState() const { return spriteState_; }
    void SetSpriteState(const SpriteState& state) { spriteState_ = state; }
    const AnimationTriggers& animationTriggers() const { return triggers_; }
    void SetAnimationTriggers(const AnimationTriggers& t) { triggers_ = t; }

    // The graphic that shows the state; by default the first graphic on the object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Image* image() const;

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // True while the finger that pressed it is down and over it.
    bool IsPressed() const;

    // Applies the look of the current state when it changed (colour and sprite are
    // applied always, triggers only on a change). The UI system calls it every frame.
    void RefreshState();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyState(SelectionState state, bool fireTrigger);

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    AnimationTriggers triggers_;
    Ref<Graphic> targetGraphic_;
    bool explicitTarget_ = false;  // else the object's first graphic, looked up when needed
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    SelectionState lastState_ = SelectionState::Normal;
    bool hasLastState_ = false;
};

}  // namespace eng
