/*
 * Makes sure a mask's object has a RectTransform, adding one if needed.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"

namespace eng {

void Mask::Awake() { RectTransform::Of(gameObject()); }

}  // namespace eng
