/*
 * Folds group settings from the topmost parent down to the object, each result feeding the next
 * Combine.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

CanvasGroup::Effect CanvasGroup::Combine(const Effect& parent, const GameObject* go) {
    Effect out = parent;
    if (!go) return out;
    for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Drops everything gathered so far, including earlier groups on this same object, before
        // this group's own values apply.
        if (g->ignoreParentGroups_) out = Effect{};
        out.alpha *= g->alpha_;
        out.interactable = out.interactable && g->interactable_;
        out.blocksRaycasts = out.blocksRaycasts && g->blocksRaycasts_;
    }
    return out;
}

CanvasGroup::Effect CanvasGroup::EffectAt(const GameObject* go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        chain.push_back(t->gameObject());
    Effect effect;
    // The chain was gathered child first, so it is walked backwards; a group that ignores its
    // parents must reset only what lies above it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) effect = Combine(effect, *it);
    return effect;
}

}  // namespace eng
