#include "src/content/UiKit.h"

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "src/shell/DispNumberImage.h"

namespace UiKit {

std::shared_ptr<eng::Sprite> Sprite(const std::string& path) { return eng::SpriteLibrary::Load(path); }

std::shared_ptr<eng::Sprite> Sliced(const std::string& path, float border) {
    std::shared_ptr<eng::Sprite> plain = Sprite(path);
    if (!plain) return nullptr;
    auto sliced = std::make_shared<eng::Sprite>(*plain);
    sliced->border = eng::Vector4(border, border, border, border);
    return sliced;
}

void Place(eng::GameObject* element, eng::Vector2 anchor, eng::Vector2 pivot, eng::Vector2 position) {
    eng::RectTransform* rect = eng::RectTransform::Of(element);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
}

void Place(eng::Component* element, eng::Vector2 anchor, eng::Vector2 pivot, eng::Vector2 position) {
    Place(element->gameObject(), anchor, pivot, position);
}

eng::Image* Picture(const std::string& name, eng::Transform* parent, std::shared_ptr<eng::Sprite> sprite,
                    eng::Vector2 size, eng::Vector4 color) {
    eng::Image* image = eng::UiBuilder::CreateImage(name, parent, std::move(sprite), size, color);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

eng::Text* Label(const std::string& name, eng::Transform* parent, const std::string& text, int size,
                 eng::Vector2 box, eng::Vector4 color, eng::TextAnchor align) {
    eng::Text* label = eng::UiBuilder::CreateText(name, parent, text, size, box);
    label->SetFont(eng::Font::DefaultBold());
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetRaycastTarget(false);
    return label;
}

eng::GameObject* Stretched(const std::string& name, eng::Transform* parent) {
    eng::GameObject* element = eng::UiBuilder::CreateElement(name, parent);
    eng::RectTransform::Of(element)->StretchToParent();
    return element;
}

eng::Animator* AnimatorOn(eng::GameObject* element, const std::string& controller) {
    auto* animator = element->AddComponent<eng::Animator>();
    animator->LoadController("Anim/" + controller);
    return animator;
}

DispNumberImage* BuildStageNumber(eng::Transform* parent, const StageNumberLook& look) {
    eng::Image* panel =
        eng::UiBuilder::CreateImage("StageNumber", parent, Sliced("Image/UI/panel_dark", 40), look.panel);
    panel->SetRaycastTarget(false);
    Place(panel, {0.5f, 1}, {0.5f, 1}, {0, -look.top});
    eng::Text* caption = Label("StageText", panel->transform(), "STAGE", look.captionSize, look.captionBox);
    Place(caption, {0, 0.5f}, {0, 0.5f}, {look.captionInset, 0});

    auto* number = panel->gameObject()->AddComponent<DispNumberImage>();
    for (int digit = 0; digit <= 9; ++digit)
        number->SpriteArray.push_back(Sprite("Image/Digits/" + std::to_string(digit)));
    // Hidden higher digits leave the number flush right.
    for (int p = 0; p < 3; ++p) {
        eng::Image* image =
            Picture("Digit_" + std::to_string(p), panel->transform(), number->SpriteArray[0], look.digit);
        Place(image, {1, 0.5f}, {1, 0.5f}, {-look.digitInset - look.digit.x * static_cast<float>(p), 0});
        number->DispNumObjList.emplace_back(image);
    }
    return number;
}

}  // namespace UiKit
