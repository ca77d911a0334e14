/*
 * Builds the demo tree from UiBuilder widgets and then anchors each one below a stretched
 * safe-area element. The title and badge hang from the top edge and the button stands on the
 * bottom edge, so the space between them absorbs differences in screen height. The returned struct
 * holds plain pointers, while the tap listener keeps its own Ref to the label and a shared
 * counter.
 */
#include "engine/ui/UiDemoScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace eng {

namespace {

std::shared_ptr<Sprite> MakeTrainBadge() {
    // A yellow disc with a dark ring, drawn here so the demo needs no image files.
    constexpr int kSize = 128;
    auto tex = std::make_shared<Texture>(kSize, kSize, "ui_demo_badge");
    const float half = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
            // With half = 64, alpha is 1 up to d = 63 and falls to 0 at d = 64, which softens the
            // rim over one pixel. The ring on the next line covers distances above 52.
            const float alpha = std::fmin(1.0f, std::fmax(0.0f, half - d));
            const Vector3 rgb = d > half - 12 ? Vector3(0.15f, 0.2f, 0.3f) : Vector3(1.0f, 0.82f, 0.2f);
            tex->SetPixel(x, y, Vector4(rgb, alpha));
        }
    }
    tex->MarkChanged();
    return Sprite::Create(tex);
}

}  // namespace

UiDemoObjects BuildUiDemoScene() {
    UiDemoObjects out;
    out.canvas = UiBuilder::CreateCanvas("UiDemoCanvas", Canvas::RenderMode::ScreenSpaceOverlay, 0.5f);
    out.canvas->SetSortingOrder(10);

    GameObject* safe = UiBuilder::CreateElement("SafeArea", out.canvas->transform());
    safe->GetComponent<RectTransform>()->StretchToParent();
    safe->AddComponent<SafeAreaFitter>();
    Transform* root = safe->transform();

    out.title = UiBuilder::CreateText("Title", root, "Railsketch", 64, Vector2(640, 100));
    out.title->SetFont(Font::DefaultBold());
    // CreateText sets a near-black colour, so white has to be set afterwards.
    out.title->SetColor(Vector4(1, 1, 1, 1));
    RectTransform* titleRt = out.title->rectTransform();
    titleRt->SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
    titleRt->SetPivot(Vector2(0.5f, 1));
    titleRt->SetAnchoredPosition(Vector2(0, -60));

    out.badge = UiBuilder::CreateImage("Badge", root, MakeTrainBadge(), Vector2(160, 160));
    out.badge->SetPreserveAspect(true);
    RectTransform* badgeRt = out.badge->rectTransform();
    badgeRt->SetAnchors(Vector2(0, 1), Vector2(0, 1));
    badgeRt->SetPivot(Vector2(0, 1));
    // The title starts 60 below the top and is 100 high, so it ends at 160; starting the badge at
    // 190 leaves a gap of 30.
    badgeRt->SetAnchoredPosition(Vector2(40, -190));

    // The empty label keeps CreateButton from adding its own text, since the label is created
    // below with its own size, font and handle.
    out.button = UiBuilder::CreateButton("TapButton", root, "", Vector2(420, 120));
    out.button->image()->SetColor(Vector4(0.2f, 0.55f, 0.95f, 1));
    RectTransform* buttonRt = out.button->GetComponent<RectTransform>();
    buttonRt->SetAnchors(Vector2(0.5f, 0), Vector2(0.5f, 0));
    buttonRt->SetPivot(Vector2(0.5f, 0));
    buttonRt->SetAnchoredPosition(Vector2(0, 120));

    out.buttonLabel =
        UiBuilder::CreateText("Label", out.button->transform(), "Tap me", 44, Vector2(420, 120));
    out.buttonLabel->SetFont(Font::DefaultBold());
    out.buttonLabel->SetColor(Vector4(1, 1, 1, 1));
    out.buttonLabel->rectTransform()->StretchToParent();

    // UiEvent::Invoke calls copies of its listeners, so a count stored by value in the lambda
    // would be lost with the copy. The shared pointer gives all copies one counter.
    auto taps = std::make_shared<int>(0);
    Ref<Text> label(out.buttonLabel);
    out.button->onClick.AddListener([taps, label] {
        *taps += 1;
        // The label can be gone while the button still exists; the tap is then counted but no text
        // is written.
        if (Text* t = label.Get())
            t->SetText("Tapped " + std::to_string(*taps) + (*taps == 1 ? " time" : " times"));
    });
    return out;
}

}  // namespace eng
