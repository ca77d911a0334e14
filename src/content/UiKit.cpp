/*
 * Builds UI pieces in code and returns the component or handle a screen needs to drive them.
 * Sprite, Sliced, Place, Picture and Label are the base; the stage number, button, digit row, coin
 * counter and ticket functions combine them, then wire the finished images and texts into the
 * component that displays the value. Components receive their references through public fields, so
 * the parts must exist before they are assigned. BuildScreen and BuildEffectScreen supply the
 * canvases, and the elements are then parented under the transforms they return.
 */
#include "src/content/UiKit.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "src/common/GameLayers.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScratchItem.h"
#include "src/shell/DispNumberImage.h"

namespace UiKit {

std::shared_ptr<eng::Sprite> Sprite(const std::string& path) { return eng::SpriteLibrary::Load(path); }

// The same border width goes on all four sides. Every call makes a new sprite, so changing the
// result affects no other panel of that path. Callers hand the result straight to an image, null
// included.
std::shared_ptr<eng::Sprite> Sliced(const std::string& path, float border) {
    std::shared_ptr<eng::Sprite> plain = Sprite(path);
    if (!plain) return nullptr;
    auto sliced = std::make_shared<eng::Sprite>(*plain);
    sliced->border = eng::Vector4(border, border, border, border);
    return sliced;
}

// Both anchors share one point, so the element keeps its own size instead of stretching with the
// parent. The position runs from that point to the pivot, with y upwards: anchor and pivot {0, 1}
// with {24, -24} put the top left corner 24 right of and 24 below the parent's top left.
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

// For holders that must follow the parent's size; use CreateElement with a size where the element
// should keep its own.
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

// The result is nested canvas, SafeArea, DesignArea. The returned safeArea is the innermost box,
// not the fitted element, so positions under it are measured in a 720 by 1280 space.
Screen BuildScreen(const std::string& canvasName, int sortingOrder) {
    Screen screen;
    screen.canvas =
        eng::UiBuilder::CreateCanvas(canvasName, eng::Canvas::RenderMode::ScreenSpaceOverlay, 0.0f);
    screen.canvas->SetSortingOrder(sortingOrder);
    // Expand lets the canvas grow past the design in one direction but never shrink below it: a
    // square window gives 1280 by 1280 units, with the design box in the middle.
    screen.canvas->GetComponent<eng::CanvasScaler>()->SetScreenMatchMode(
        eng::CanvasScaler::ScreenMatchMode::Expand);
    eng::GameObject* safe = Stretched("SafeArea", screen.canvas->transform());
    safe->AddComponent<eng::SafeAreaFitter>();
    // The cameras show the 9:16 design with bars beside or above it; the screen's
    // elements keep to the same box so that they sit on the picture, not on the bars.
    eng::GameObject* design = eng::UiBuilder::CreateElement("DesignArea", safe->transform(), kDesignSize);
    Place(design, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    screen.safeArea = design->transform();
    return screen;
}

// The camera is made first because the canvas needs it as its world camera. Both go under the
// given root, so they share its lifetime and active state.
EffectScreen BuildEffectScreen(eng::Transform* root, const std::string& cameraName,
                               const std::string& canvasName, eng::Vector3 cameraPosition,
                               float planeDistance, int sortingOrder) {
    EffectScreen out;
    eng::GameObject* cameraObject = eng::GameObject::Create(cameraName, root);
    cameraObject->transform()->SetPosition(cameraPosition);
    out.camera = cameraObject->AddComponent<eng::Camera>();
    // A higher depth draws later, and clearing depth alone keeps the picture already drawn by
    // cameras of lower depth, so the effects land on top of it.
    out.camera->depth = 10;
    out.camera->clearFlags = eng::CameraClearFlags::DepthOnly;
    // The layer number is turned into a one-bit mask. An object left on another layer stays
    // invisible to this camera, even when it stands in front of it.
    out.camera->cullingMask = 1 << GameLayers::Particle2D;
    // The plane distance passed in has to lie between these two clip planes, or the canvas is cut
    // away; kEffectPlaneDistance, at 10, does.
    out.camera->nearClipPlane = 0.1f;
    out.camera->farClipPlane = 50.0f;
    out.canvas =
        eng::UiBuilder::CreateCanvas(canvasName, eng::Canvas::RenderMode::ScreenSpaceCamera, 0.0f, root);
    out.canvas->SetWorldCamera(out.camera);
    out.canvas->SetPlaneDistance(planeDistance);
    out.canvas->SetSortingOrder(sortingOrder);
    return out;
}

// The caption hangs from the panel's left edge and the digits from its right, so widening the
// panel opens the space between them and moves neither off its edge.
DispNumberImage* BuildStageNumber(eng::Transform* parent, const StageNumberLook& look) {
    eng::Image* panel =
        eng::UiBuilder::CreateImage("StageNumber", parent, Sliced("Image/UI/panel_dark", 40), look.panel);
    panel->SetRaycastTarget(false);
    Place(panel, {0.5f, 1}, {0.5f, 1}, {0, -look.top});
    eng::Text* caption = Label("StageText", panel->transform(), "STAGE", look.captionSize, look.captionBox);
    Place(caption, {0, 0.5f}, {0, 0.5f}, {look.captionInset, 0});
    // Wide enough for "STAGE" and three digits side by side (numbers go up to 999).
    constexpr float kGap = 10.0f;
    // With a caption inset of 20, a caption 130 wide, digits 40 wide and a digit inset of 20, this
    // is 20 + 130 + 10 + 120 + 20 = 300. A panel of 280 would grow to 300, while one of 320 stays
    // as it is. The anchor at the top centre spreads the growth evenly to both sides.
    const float needed = look.captionInset + std::max(caption->preferredWidth(), 0.0f) + kGap +
                         3.0f * look.digit.x + look.digitInset;
    if (needed > look.panel.x) panel->rectTransform()->SetSizeDelta(eng::Vector2(needed, look.panel.y));

    auto* number = panel->gameObject()->AddComponent<DispNumberImage>();
    // The sprite's index is the digit it shows, so the order matters. The array is filled before
    // the digit images are made because they start out with entry 0.
    for (int digit = 0; digit <= 9; ++digit)
        number->SpriteArray.push_back(Sprite("Image/Digits/" + std::to_string(digit)));
    // Hidden higher digits leave the number flush right.
    for (int p = 0; p < 3; ++p) {
        // Place p counts from the ones. With digits 40 wide and an inset of 20, the right edges
        // stand at -20, -60 and -100.
        eng::Image* image =
            Picture("Digit_" + std::to_string(p), panel->transform(), number->SpriteArray[0], look.digit);
        Place(image, {1, 0.5f}, {1, 0.5f}, {-look.digitInset - look.digit.x * static_cast<float>(p), 0});
        number->DispNumObjList.emplace_back(image);
    }
    return number;
}

// A rounded button with a bold label.
eng::Button* TextButton(const std::string& name, eng::Transform* parent, const std::string& text,
                        const std::string& look, eng::Vector2 size, int fontSize) {
    // The button's own text stays empty; the label is added as a child so that it gets the kit's
    // bold font and the colour chosen for the face.
    eng::Button* button =
        eng::UiBuilder::CreateButton(name, parent, "", size, Sliced("Image/UI/" + look, 44));
    // White washes out on the light grey face; navy reads on it.
    eng::Text* label =
        Label("Label", button->transform(), text, fontSize, size, look == "button_grey" ? kInk : kWhite);
    // Stretching first makes the offsets below margins from the button's edges: 16 at the sides,
    // 10 at the bottom, 2 at the top. On a button 100 high the text box runs from 10 to 98, which
    // lifts its centre from 50 to 54.
    label->rectTransform()->StretchToParent();
    label->rectTransform()->SetOffsetMin(eng::Vector2(16, 10));
    label->rectTransform()->SetOffsetMax(eng::Vector2(-16, -2));
    return button;
}

// A square button showing an icon.
eng::Button* SquareButton(const std::string& name, eng::Transform* parent, const std::string& look,
                          const std::string& icon, float size) {
    // The icon takes 74% of the side, so a button of 100 gets an icon of 74. Being a Picture, it
    // does not catch the touch meant for the button.
    eng::Button* button = eng::UiBuilder::CreateButton(name, parent, "", eng::Vector2(size, size),
                                                       Sliced("Image/UI/" + look, 40));
    if (!icon.empty()) Picture("Icon", button->transform(), Sprite(icon), eng::Vector2(size, size) * 0.74f);
    return button;
}

// Unlike BuildStageNumber, which gives each digit a fixed place, this leaves placing to the layout
// group, so the alignment decides where the remaining digits stand once some are hidden.
DispNumberImage* DigitRow(const std::string& name, eng::Transform* parent, int count, eng::Vector2 digit,
                          eng::TextAnchor align, eng::Vector4 tint) {
    eng::GameObject* holder = eng::UiBuilder::CreateElement(
        name, parent, eng::Vector2(digit.x * static_cast<float>(count), digit.y));
    auto* row = holder->AddComponent<eng::HorizontalLayoutGroup>();
    row->SetChildAlignment(align);
    // Without this the visible digits would be spread over the whole holder instead of standing
    // side by side.
    row->SetChildForceExpand(false);
    auto* number = holder->AddComponent<DispNumberImage>();
    for (int d = 0; d <= 9; ++d) number->SpriteArray.push_back(Sprite("Image/Digits/" + std::to_string(d)));
    // Sized up front because the loop fills the list from its end: for a count of 3 it creates
    // Digit_2, Digit_1 and Digit_0, left to right in the layout, while index 0 still holds the
    // ones.
    number->DispNumObjList.resize(static_cast<size_t>(count));
    for (int p = count - 1; p >= 0; --p) {
        number->DispNumObjList[static_cast<size_t>(p)] =
            Picture("Digit_" + std::to_string(p), holder->transform(), number->SpriteArray[0], digit, tint);
    }
    return number;
}

// Across the 320 wide panel the coin covers 10 to 90 and the text 100 to 310. The left alignment
// keeps the first digit beside the coin as the total grows.
CounterAnimController* BuildCoinCounter(eng::Transform* parent) {
    eng::Image* panel = eng::UiBuilder::CreateImage("CoinCounter", parent, Sliced("Image/UI/panel_dark", 40),
                                                    eng::Vector2(320, 96));
    panel->SetRaycastTarget(false);
    Place(panel, {0, 1}, {0, 1}, {24, -24});
    eng::Image* coin =
        Picture("CoinIcon", panel->transform(), Sprite("Image/Icons/coin"), eng::Vector2(80, 80));
    Place(coin, {0, 0.5f}, {0, 0.5f}, {10, 0});
    eng::Text* text = Label("CoinText", panel->transform(), "0", 52, eng::Vector2(210, 90), kWhite,
                            eng::TextAnchor::MiddleLeft);
    Place(text, {0, 0.5f}, {0, 0.5f}, {100, 0});
    // Has to come before the counter is wired below, which fetches this animator from the text.
    AnimatorOn(text->gameObject(), "CounterScaleUp");

    auto* counter = panel->gameObject()->AddComponent<CounterAnimController>();
    counter->m_mFontAssets = {eng::Font::DefaultBold(), eng::Font::DefaultBold()};
    counter->m_cText = text;
    counter->m_cAnimator = text->GetComponent<eng::Animator>();
    return counter;
}

// The two lists are filled in the same pass, so index i means the same slot in ScratchItemsArray
// and in ParticleArray.
ScratchItem* BuildTickets(eng::Transform* parent) {
    eng::Image* panel = eng::UiBuilder::CreateImage("ScratchItem", parent, Sliced("Image/UI/panel_dark", 40),
                                                    eng::Vector2(276, 96));
    panel->SetRaycastTarget(false);
    Place(panel, {1, 1}, {1, 1}, {-24, -24});
    auto* tickets = panel->gameObject()->AddComponent<ScratchItem>();
    tickets->NonScratchSprite = Sprite("Image/UI/slot");
    tickets->GetScratchSprite = Sprite("Image/Icons/ticket");
    for (int i = 0; i < 3; ++i) {
        eng::Image* slot = Picture("Slot_" + std::to_string(i), panel->transform(), tickets->NonScratchSprite,
                                   eng::Vector2(76, 76));
        // The slots start at 14, 100 and 186. The last ends at 262, leaving 14 at the right of the
        // 276 wide panel to match the left; another slot would need a wider panel.
        Place(slot, {0, 0.5f}, {0, 0.5f}, {14.0f + 86.0f * static_cast<float>(i), 0});
        tickets->ScratchItemsArray.emplace_back(slot);
        eng::Image* sparkle =
            Picture("Sparkle", slot->transform(), Sprite("Image/Particles/spark"), eng::Vector2(90, 90));
        // Hidden from the start, so a freshly built panel shows three empty slots without
        // sparkles.
        sparkle->gameObject()->SetActive(false);
        tickets->ParticleArray.emplace_back(sparkle->gameObject());
    }
    return tickets;
}

}  // namespace UiKit
