/*
 * Gives a graphic access to its RectTransform and finds its canvas by walking up the parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        Canvas* c = t->gameObject()->GetComponent<Canvas>();
        // A disabled canvas is passed over, and the search goes on above it.
        if (c && c->enabled()) return c;
    }
    return nullptr;
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

}  // namespace eng
