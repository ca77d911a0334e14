/*
 * Derives one selection state from the interactable flag, the canvas groups and two pointer flags,
 * then shows it on the target graphic or Animator. Pointer events only set a flag and call
 * RefreshState, which works out the state and passes it to ApplyState together with whether it
 * changed. Clearing hasLastState_ makes the next refresh count as a change, which matters for
 * triggers, as they fire only then.
 */
#include "engine/ui/Selectable.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::EffectAt(gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    // An explicitly set null stays null and does not fall back to the object's own graphic.
    return explicitTarget_ ? targetGraphic_.Get() : GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic gets its neutral look back; no later refresh would reach it, and it would
    // keep the tint or sprite of the last state.
    if (Graphic* old = targetGraphic(); old && old != graphic) {
        old->SetTintColor(Vector4(1, 1, 1, 1));
        if (auto* img = dynamic_cast<Image*>(old)) img->SetOverrideSprite(nullptr);
    }
    targetGraphic_ = Ref<Graphic>(graphic);
    explicitTarget_ = true;
    hasLastState_ = false;
    RefreshState();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic()); }

bool Selectable::IsPressed() const { return isActiveAndEnabled() && pointerInside_ && pointerDown_; }

// The order of the tests is the priority: disabled beats pressed, pressed beats highlighted. A
// finger that went down here and slid off gives Normal, and sliding back gives Pressed again.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    const SelectionState state = isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal;
    const bool changed = !hasLastState_ || state != lastState_;
    lastState_ = state;
    hasLastState_ = true;
    ApplyState(state, changed);
}

void Selectable::ApplyState(SelectionState state, bool fireTrigger) {
    Graphic* graphic = targetGraphic();
    switch (transition_) {
        case Transition::ColorTint: {
            if (!graphic) break;
            Vector4 c = colors_.normalColor;
            if (state == SelectionState::Highlighted) c = colors_.highlightedColor;
            if (state == SelectionState::Pressed) c = colors_.pressedColor;
            if (state == SelectionState::Disabled) c = colors_.disabledColor;
            // The multiplier scales alpha too: 0.5 turns opaque white into (0.5, 0.5, 0.5, 0.5).
            graphic->SetTintColor(c * colors_.colorMultiplier);
            break;
        }
        case Transition::SpriteSwap: {
            Image* img = image();
            if (!img) break;
            std::shared_ptr<Sprite> s;
            if (state == SelectionState::Highlighted) s = spriteState_.highlightedSprite;
            if (state == SelectionState::Pressed) s = spriteState_.pressedSprite;
            if (state == SelectionState::Disabled) s = spriteState_.disabledSprite;
            // Null in the normal state, or when the state has no sprite, which clears the override
            // of the state before.
            img->SetOverrideSprite(std::move(s));
            break;
        }
        case Transition::Animation: {
            if (!fireTrigger) break;
            Animator* animator = GetComponent<Animator>();
            if (!animator || !animator->isActiveAndEnabled()) break;
            const std::string* name = &triggers_.normalTrigger;
            if (state == SelectionState::Highlighted) name = &triggers_.highlightedTrigger;
            if (state == SelectionState::Pressed) name = &triggers_.pressedTrigger;
            if (state == SelectionState::Disabled) name = &triggers_.disabledTrigger;
            // Resets all four first, so a trigger still pending from an earlier state cannot
            // compete with the new one. Names that are empty or unknown to the animator are
            // skipped.
            for (const std::string* t : {&triggers_.normalTrigger, &triggers_.highlightedTrigger,
                                         &triggers_.pressedTrigger, &triggers_.disabledTrigger}) {
                if (!t->empty() && animator->HasParameter(*t)) animator->ResetTrigger(*t);
            }
            if (!name->empty() && animator->HasParameter(*name)) animator->SetTrigger(*name);
            break;
        }
        case Transition::None:
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    // Recorded even when not interactable, so a widget enabled while the finger still rests on it
    // turns to Pressed at the next refresh.
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::Awake() { RectTransform::Of(gameObject()); }

void Selectable::OnEnable() {
    Engine::Current().GetSystem<UiSystem>().RegisterSelectable(this);
    hasLastState_ = false;
    RefreshState();
}

void Selectable::OnDisable() {
    // Cleared here so that a press cut short by disabling doesn't show when the widget is enabled
    // again.
    pointerDown_ = false;
    pointerInside_ = false;
    // Engine and UI system are both looked up in a way that allows for their absence, unlike in
    // OnEnable, which needs them.
    if (Engine* e = Engine::TryCurrent()) {
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->UnregisterSelectable(this);
    }
    hasLastState_ = false;
    // Applied directly, so hasLastState_ stays false and enabling starts afresh.
    ApplyState(SelectionState::Normal, true);
}

}  // namespace eng
