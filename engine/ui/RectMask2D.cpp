/*
 * Waking adds a RectTransform if missing, giving the mask its rectangle.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"

namespace eng {

void RectMask2D::Awake() { RectTransform::Of(gameObject()); }

}  // namespace eng
