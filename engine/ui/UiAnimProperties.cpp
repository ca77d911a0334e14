/*
 * Binds property names to setters that take an object and one float. Each setter looks its target
 * up on the object at call time, so it holds no component pointer that could go stale. Colours,
 * vectors and scales are read whole, changed in one component and written back, which lets
 * separate curves drive the parts of one property independently.
 */
#include "engine/ui/UiAnimProperties.h"

#include <string>

#include "engine/anim/AnimPropertyRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// G has to offer color() and SetColor() with a Vector4. The position in kNames doubles as the
// vector index, so ".color.a" writes c[3].
template <class G>
void RegisterColor(const std::string& prefix) {
    for (int channel = 0; channel < 4; ++channel) {
        static constexpr const char* kNames[4] = {"r", "g", "b", "a"};
        AnimPropertyRegistry::Register(prefix + ".color." + kNames[channel],
                                       [channel](GameObject& go, float v) {
                                           if (G* g = go.GetComponent<G>()) {
                                               Vector4 c = g->color();
                                               c[channel] = v;
                                               g->SetColor(c);
                                           }
                                       });
    }
}

// The size flag picks sizeDelta over anchoredPosition, and axis 0 is x, 1 is y.
void RegisterRect(const std::string& name, int axis, bool size) {
    AnimPropertyRegistry::Register(name, [axis, size](GameObject& go, float v) {
        RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt) return;
        Vector2 p = size ? rt->sizeDelta() : rt->anchoredPosition();
        p[axis] = v;
        if (size) {
            rt->SetSizeDelta(p);
        } else {
            rt->SetAnchoredPosition(p);
        }
    });
}

}  // namespace

void UiAnimProperties::RegisterAll() {
    // The flag is shared by the whole process, so later calls return before registering anything
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    AnimPropertyRegistry::Register("CanvasGroup.alpha", [](GameObject& go, float v) {
        if (CanvasGroup* g = go.GetComponent<CanvasGroup>()) g->SetAlpha(v);
    });
    RegisterColor<Image>("Image");
    RegisterColor<Text>("Text");
    AnimPropertyRegistry::Register("Image.fillAmount", [](GameObject& go, float v) {
        if (Image* i = go.GetComponent<Image>()) i->SetFillAmount(v);
    });
    // Goes through SetValue, so an animated value is clamped and rounded like any other and fires
    // onValueChanged when it changes.
    AnimPropertyRegistry::Register("Slider.value", [](GameObject& go, float v) {
        if (Slider* s = go.GetComponent<Slider>()) s->SetValue(v);
    });
    // Curves carry floats, so the switch is a threshold; exactly 0.5 counts as off.
    AnimPropertyRegistry::Register("Button.interactable", [](GameObject& go, float v) {
        if (Button* b = go.GetComponent<Button>()) b->SetInteractable(v > 0.5f);
    });
    RegisterRect("RectTransform.anchoredPosition.x", 0, false);
    RegisterRect("RectTransform.anchoredPosition.y", 1, false);
    RegisterRect("RectTransform.sizeDelta.x", 0, true);
    RegisterRect("RectTransform.sizeDelta.y", 1, true);
    for (int axis = 0; axis < 3; ++axis) {
        static constexpr const char* kAxes[3] = {"x", "y", "z"};
        AnimPropertyRegistry::Register(std::string("RectTransform.localScale.") + kAxes[axis],
                                       [axis](GameObject& go, float v) {
                                           // Scale belongs to the transform, so no UI component is
                                           // looked up and objects without one can be scaled too.
                                           Vector3 s = go.transform()->localScale();
                                           s[axis] = v;
                                           go.transform()->SetLocalScale(s);
                                       });
    }
}

}  // namespace eng
