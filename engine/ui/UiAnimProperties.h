#pragma once

namespace eng {

// Registers the UI properties that animation curves may drive:
// "CanvasGroup.alpha", "Image.color.r/g/b/a", "Text.color.r/g/b/a",
// "Image.fillAmount", "Slider.value", "RectTransform.anchoredPosition.x/y",
// "RectTransform.sizeDelta.x/y", "RectTransform.localScale.x/y/z" and
// "Button.interactable" (> 0.5 is on). A curve on an object without the
// component changes nothing. Safe to call more than once; the UI system calls it
// when it is created, and an app that loads controllers earlier calls it first.
class UiAnimProperties {
public:
    static void RegisterAll();
};

}  // namespace eng
