/*
 * Widgets are assembled as small trees of game objects. CreateElement is the base step: it makes
 * the object, copies the parent's layer and sets the size; CreateImage and CreateText add one
 * graphic to such an element, and the button, slider and scroll view are composed from those.
 * RoundedRectSprite draws the default look pixel by pixel into a new texture on each call, so
 * callers wanting many equal widgets can pass one shared sprite to CreateButton instead.
 */
#include "engine/ui/UiBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {

Canvas* UiBuilder::CreateCanvas(const std::string& name, Canvas::RenderMode mode, float match,
                                Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(5);  // "UI"
    RectTransform::Of(go);
    CanvasScaler* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(match);
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(mode);
    return canvas;
}

GameObject* UiBuilder::CreateElement(const std::string& name, Transform* parent, const Vector2& size) {
    GameObject* go = GameObject::Create(name, parent);
    // The layer is copied once, at creation, so elements built below a canvas from CreateCanvas
    // end up on layer 5 as well. Without a parent the object keeps the layer it was created with.
    if (parent) go->SetLayer(parent->gameObject()->layer());
    RectTransform* rt = RectTransform::Of(go);
    rt->SetSizeDelta(size);
    return go;
}

Image* UiBuilder::CreateImage(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite,
                              const Vector2& size, const Vector4& color) {
    GameObject* go = CreateElement(name, parent, size);
    Image* image = go->AddComponent<Image>();
    // One positive border is enough to switch to sliced drawing, which keeps the corners
    // unstretched. The check has to come before the SetSprite call below, because the move leaves
    // this pointer empty.
    if (sprite &&
        (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0)) {
        image->SetType(Image::Type::Sliced);
    }
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    return image;
}

Text* UiBuilder::CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                            const Vector2& size) {
    GameObject* go = CreateElement(name, parent, size);
    Text* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Vector4(0.1f, 0.1f, 0.1f, 1));
    // UiRaycaster skips graphics that are not raycast targets, so a touch on a label reaches the
    // graphic behind it, such as a button's image.
    label->SetRaycastTarget(false);
    return label;
}

Button* UiBuilder::CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                const Vector2& size, std::shared_ptr<Sprite> sprite) {
    Image* image = CreateImage(name, parent, sprite ? sprite : RoundedRectSprite(), size);
    Button* button = image->gameObject()->AddComponent<Button>();
    // An empty label creates no text child at all, which lets a caller add its own.
    if (!label.empty()) {
        // The font takes 40% of the button's height, but at least 12: a height of 120 gives 48,
        // while a height of 20 gives 8 and is raised to 12.
        const int fontSize = std::max(12, static_cast<int>(std::lround(size.y * 0.4f)));
        Text* text = CreateText("Text", image->transform(), label, fontSize, size);
        text->rectTransform()->StretchToParent();
    }
    return button;
}

Slider* UiBuilder::CreateSlider(const std::string& name, Transform* parent, const Vector2& size) {
    Image* background =
        CreateImage(name, parent, RoundedRectSprite(32, 12), size, Vector4(0.8f, 0.8f, 0.8f, 1));
    GameObject* go = background->gameObject();
    Slider* slider = go->AddComponent<Slider>();

    GameObject* fillArea = CreateElement("Fill Area", go->transform());
    fillArea->GetComponent<RectTransform>()->StretchToParent();
    Image* fill = CreateImage("Fill", fillArea->transform(), RoundedRectSprite(32, 12), Vector2(0, 0),
                              Vector4(0.25f, 0.6f, 1.0f, 1));
    // The fill lies over the background, so it must let touches through to the object that carries
    // the Slider.
    fill->SetRaycastTarget(false);

    GameObject* handleArea = CreateElement("Handle Slide Area", go->transform());
    handleArea->GetComponent<RectTransform>()->StretchToParent();
    // The handle is as wide as the slider is high. Radius 31 in a 64 pixel sprite leaves a middle
    // strip of 2 pixels to stretch, so the ends stay round.
    Image* handle =
        CreateImage("Handle", handleArea->transform(), RoundedRectSprite(64, 31), Vector2(size.y, 0));
    slider->SetTargetGraphic(handle);
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    // Both size deltas are written again after the slider has received the rectangles, so these
    // values stand whatever the setters above did to them.
    fill->rectTransform()->SetSizeDelta(Vector2(0, 0));
    handle->rectTransform()->SetSizeDelta(Vector2(size.y, 0));
    return slider;
}

ScrollRect* UiBuilder::CreateScrollView(const std::string& name, Transform* parent, const Vector2& size,
                                        const Vector2& contentSize) {
    Image* frame = CreateImage(name, parent, nullptr, size, Vector4(1, 1, 1, 0.2f));
    GameObject* go = frame->gameObject();
    ScrollRect* scroll = go->AddComponent<ScrollRect>();

    GameObject* viewport = CreateElement("Viewport", go->transform());
    viewport->GetComponent<RectTransform>()->StretchToParent();
    viewport->AddComponent<RectMask2D>();

    GameObject* content = CreateElement("Content", viewport->transform(), contentSize);
    RectTransform* crt = content->GetComponent<RectTransform>();
    // With both anchors and the pivot on the top left corner, the size delta is the content's real
    // size and position (0, 0) puts its corner on the viewport's corner.
    crt->SetAnchors(Vector2(0, 1), Vector2(0, 1));
    crt->SetPivot(Vector2(0, 1));
    crt->SetAnchoredPosition(Vector2(0, 0));

    scroll->SetViewport(viewport->GetComponent<RectTransform>());
    scroll->SetContent(crt);
    return scroll;
}

std::shared_ptr<Sprite> UiBuilder::RoundedRectSprite(int size, int radius) {
    // The size is raised first so that size / 2 is at least 2; std::clamp needs its upper bound
    // not to fall below its lower bound of 1.
    size = std::max(size, 4);
    radius = std::clamp(radius, 1, size / 2);
    auto tex = std::make_shared<Texture>(size, size, "ui_rounded_rect");
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded corner, with one pixel of soft edge.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // (cx, cy) is the nearest point of the inner rectangle that lies one radius inside the
            // edges. Along a straight edge one difference is zero, so the same formula serves
            // edges and corners.
            const float cx = std::clamp(px, r, static_cast<float>(size) - r);
            const float cy = std::clamp(py, r, static_cast<float>(size) - r);
            const float d = std::hypot(px - cx, py - cy);
            // For size 64 and radius 24, pixel (0, 32) has d = 23.5 and alpha 1, while the corner
            // pixel (0, 0) has d of about 33.2 and is clamped to 0.
            const float alpha = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            tex->SetPixel(x, y, Vector4(1, 1, 1, alpha));
        }
    }
    tex->MarkChanged();
    std::shared_ptr<Sprite> sprite = Sprite::Create(tex);
    const float b = static_cast<float>(radius);
    // Borders as wide as the radius keep the whole curve inside the corner pieces, and they make
    // CreateImage choose sliced drawing.
    sprite->border = Vector4(b, b, b, b);
    sprite->name = "ui_rounded_rect";
    return sprite;
}

}  // namespace eng
