#pragma once

#include "engine/core/Component.h"

namespace eng {

class GameObject;

// Fades and gates a whole UI subtree. Alpha multiplies into every graphic below
// (nested groups multiply); interactable false switches off every selectable below;
// blocksRaycasts false makes every graphic below transparent to touches, so they
// fall through to what lies behind. A group with ignoreParentGroups starts afresh.
class CanvasGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined effect of every enabled group on the object and its parents.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const GameObject* go);
    // Folds the groups of one object into the effect inherited from its parent.
    static Effect Combine(const Effect& parent, const GameObject* go);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace eng
