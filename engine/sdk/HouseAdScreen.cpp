/*
 * Builds and updates the two overlay canvases that house ads are drawn on. Ensure has to succeed
 * first: it stores the owner's callbacks and builds the canvases, with both ad views and the card
 * inactive. After that, SetAdView, ShowCard and HideCard only move, recolour, relabel or toggle
 * what was built, and before that they have nothing to act on. Clicks travel the other way, from a
 * button through a weak pointer to the shared Callbacks object and on to the owner.
 */
#include "engine/sdk/HouseAdScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace eng::sdk {

namespace {

// Sizes in canvas units of the 720 x 1280 design (two units per density point).
const Vector2 kBannerSize{640, 100};
// At two units per density point this is 300 by 250 points, and the banner above is 320 by 50.
const Vector2 kMRecSize{600, 500};
// Leaves 40 units free at each side and 140 above and below in the 720 by 1280 design.
const Vector2 kCardSize{640, 1000};

const Vector4 kInk{0.13f, 0.16f, 0.22f, 1};
const Vector4 kStripColor{0.99f, 0.78f, 0.24f, 1};
const Vector4 kSkyColor{0.55f, 0.80f, 0.95f, 1};
const Vector4 kGrassColor{0.45f, 0.74f, 0.38f, 1};
const Vector4 kRailColor{0.36f, 0.33f, 0.35f, 1};
const Vector4 kSleeperColor{0.55f, 0.38f, 0.22f, 1};
const Vector4 kPaper{0.98f, 0.97f, 0.93f, 1};
const Vector4 kEarnedColor{0.16f, 0.55f, 0.22f, 1};

// Relies on CreateCanvas having attached a CanvasScaler. The sorting order decides what covers
// what: the card's 30100 puts it above the ad views' 30000.
Canvas* MakeCanvas(const std::string& name, Transform* parent, int sortingOrder) {
    Canvas* canvas = UiBuilder::CreateCanvas(name, Canvas::RenderMode::ScreenSpaceOverlay, 0.0f, parent);
    // The whole design stays on screen whatever the window's shape.
    canvas->GetComponent<CanvasScaler>()->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

// The font is touched only for bold text, so other labels keep the one CreateText gave them.
Text* MakeText(const std::string& name, Transform* parent, const std::string& text, int size,
               const Vector2& box, bool bold = false, const Vector4& color = kInk) {
    Text* label = UiBuilder::CreateText(name, parent, text, size, box);
    if (bold) label->SetFont(Font::DefaultBold());
    label->SetColor(color);
    return label;
}

// Column and row of a position: 0 left/bottom, 0.5 centre, 1 right/top.
Vector2 AnchorOf(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return {0, 1};
        case AdViewPosition::TopCenter:
            return {0.5f, 1};
        case AdViewPosition::TopRight:
            return {1, 1};
        case AdViewPosition::Centered:
            return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft:
            return {0, 0.5f};
        case AdViewPosition::CenterRight:
            return {1, 0.5f};
        case AdViewPosition::BottomLeft:
            return {0, 0};
        case AdViewPosition::BottomCenter:
            return {0.5f, 0};
        case AdViewPosition::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the cases above, which is then treated as centred.
    return {0.5f, 0.5f};
}

// A centred top or bottom banner spans the width with its background colour;
// anywhere else the view is just the ad's own size.
void PlaceView(RectTransform* rt, AdViewPosition position, const Vector2& size, bool spanWidth) {
    const Vector2 a = AnchorOf(position);
    // Both tests are needed: x of 0.5 picks the centre column, and y other than 0.5 rules out the
    // middle of the screen. TopCenter (0.5, 1) spans, while TopLeft (0, 1) and Centered (0.5, 0.5)
    // do not.
    const bool span = spanWidth && a.x == 0.5f && a.y != 0.5f;
    // With anchors at x 0 and 1 the width follows the parent, and the size delta is added to it,
    // hence the zero width below. Without a span both anchors meet in one point and the size delta
    // is the full size.
    rt->SetAnchors(Vector2(span ? 0.0f : a.x, a.y), Vector2(span ? 1.0f : a.x, a.y));
    // Using the anchor as pivot makes the view sit flush with its edge at offset zero. For
    // BottomRight, the view's own bottom right corner lands on the parent's.
    rt->SetPivot(a);
    rt->SetSizeDelta(Vector2(span ? 0.0f : size.x, size.y));
    rt->SetAnchoredPosition(Vector2(0, 0));
}

// A stretch of track: two rails over sleepers, across the picture.
void AddTrack(Transform* parent, float y) {
    for (int i = 0; i < 9; ++i) {
        Image* sleeper = UiBuilder::CreateImage("Sleeper", parent, nullptr, Vector2(22, 74), kSleeperColor);
        sleeper->SetRaycastTarget(false);
        // Nine sleepers 60 units apart run from x -240 to 240, centred on the picture. Each is 22
        // wide, so they cover -251 to 251 and the 540 wide rails stick out 19 units at either end.
        sleeper->rectTransform()->SetAnchoredPosition(Vector2(-240.0f + 60.0f * static_cast<float>(i), y));
    }
    // The rails are added after the sleepers so that they lie over them, 22 units either side of
    // the track's centre line.
    for (float offset : {-22.0f, 22.0f}) {
        Image* rail = UiBuilder::CreateImage("Rail", parent, nullptr, Vector2(540, 9), kRailColor);
        rail->SetRaycastTarget(false);
        rail->rectTransform()->SetAnchoredPosition(Vector2(0, y + offset));
    }
}

}  // namespace

HouseAdScreen::~HouseAdScreen() {
    // Whatever is still on screen goes with the SDK that drew it.
    if (viewCanvas_) Destroy(viewCanvas_->gameObject());
    if (cardCanvas_) Destroy(cardCanvas_->gameObject());
}

// Made on first use and then shared by the banner strip, the MREC, the card, its picture and the
// play button. It outlives a rebuild of the canvases.
std::shared_ptr<Sprite> HouseAdScreen::Rounded() {
    if (!rounded_) rounded_ = UiBuilder::RoundedRectSprite(64, 20);
    return rounded_;
}

// Both canvases must be there; one alone counts as not built, which makes Ensure start over.
bool HouseAdScreen::built() const { return viewCanvas_ && cardCanvas_; }

// The new callbacks are moved into the existing Callbacks object, not into a new one, because the
// buttons hold weak pointers to that object. This happens before the built check, so a repeated
// call still updates what the buttons call without rebuilding anything.
bool HouseAdScreen::Ensure(Transform* parent, Callbacks callbacks) {
    *callbacks_ = std::move(callbacks);
    if (built()) return true;
    if (!parent) return false;
    // Half a screen left over from an earlier engine is rebuilt whole.
    if (viewCanvas_) Destroy(viewCanvas_->gameObject());
    if (cardCanvas_) Destroy(cardCanvas_->gameObject());
    BuildAdViews(parent);
    BuildCard(parent);
    return built();
}

// The ad views sit under a safe-area element, so their edge positions are relative to the fitted
// area and not to the whole window. Each view is switched on and off by itself, while the canvas
// stays active.
void HouseAdScreen::BuildAdViews(Transform* parent) {
    Canvas* canvas = MakeCanvas("HouseAdViews", parent, kAdViewSortingOrder);
    viewCanvas_ = canvas;
    GameObject* safe = UiBuilder::CreateElement("SafeArea", canvas->transform());
    safe->GetComponent<RectTransform>()->StretchToParent();
    safe->AddComponent<SafeAreaFitter>();

    // The banner has two layers: this outer image is what PlaceView stretches and SetAdView
    // colours, and the clickable strip inside keeps its 640 units. It starts fully transparent.
    Image* back =
        UiBuilder::CreateImage("Banner", safe->transform(), nullptr, kBannerSize, Vector4(0, 0, 0, 0));
    bannerBack_ = back;
    Button* strip = UiBuilder::CreateButton("BannerAd", back->transform(), "", kBannerSize, Rounded());
    strip->image()->SetColor(kStripColor);
    // The listener captures a weak pointer and not the screen itself. It also checks the function,
    // since an owner may leave a callback empty.
    strip->onClick.AddListener([cb = std::weak_ptr<Callbacks>(callbacks_)] {
        if (auto c = cb.lock(); c && c->onAdViewClick) c->onAdViewClick(AdFormat::Banner);
    });
    // The badge is 56 wide around x -276, so it ends at -248. The text below is 540 wide around 30
    // and begins at -240, which leaves 8 units between them.
    MakeText("Badge", strip->transform(), "Ad", 22, Vector2(56, 34), true, kInk)
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(-276, 26));
    // Kept clear of the badge, on one line.
    MakeText("Text", strip->transform(), "Railsketch \u2014 draw the line!", 30, Vector2(540, 90), true)
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(30, 0));
    back->gameObject()->SetActive(false);

    Button* mrec = UiBuilder::CreateButton("MRec", safe->transform(), "", kMRecSize, Rounded());
    mrec->image()->SetColor(kSkyColor);
    mrec->onClick.AddListener([cb = std::weak_ptr<Callbacks>(callbacks_)] {
        if (auto c = cb.lock(); c && c->onAdViewClick) c->onAdViewClick(AdFormat::MRec);
    });
    // Keeps the button's image, since its rect and its game object are all that SetAdView needs.
    mrec_ = mrec->image();
    Transform* m = mrec->transform();
    MakeText("Headline", m, "Railsketch", 64, Vector2(560, 90), true)
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, 170));
    Image* grass = UiBuilder::CreateImage("Grass", m, nullptr, Vector2(600, 170), kGrassColor);
    // The scenery takes no raycasts, so a touch on it goes to the ad's own image.
    grass->SetRaycastTarget(false);
    grass->rectTransform()->SetAnchoredPosition(Vector2(0, 10));
    // Uses the same y as the grass. The sleepers reach 37 units up and down from there, well
    // inside the grass's 85.
    AddTrack(m, 10);
    MakeText("Body", m, "Draw the rails. Bring every train home.", 30, Vector2(560, 80))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, -120));
    MakeText("Badge", m, "Ad", 24, Vector2(60, 36), true)
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(-250, 215));
    mrec->gameObject()->SetActive(false);
}

// Everything hangs under one canvas that is left inactive at the end, so the card appears and
// disappears by toggling that single object. The labels that differ between formats are created
// empty and filled by ShowCard.
void HouseAdScreen::BuildCard(Transform* parent) {
    Canvas* canvas = MakeCanvas("HouseAdCard", parent, kCardSortingOrder);
    cardCanvas_ = canvas;
    // The backdrop takes every touch the card does not, so nothing below reacts.
    Image* backdrop = UiBuilder::CreateImage("Backdrop", canvas->transform(), nullptr, Vector2(0, 0),
                                             Vector4(0.04f, 0.05f, 0.08f, 0.92f));
    // Stretching replaces the zero size given above, so the backdrop covers the whole canvas.
    // Unlike the scenery it keeps its raycast target, which is what lets it stop touches.
    backdrop->rectTransform()->StretchToParent();

    Image* card = UiBuilder::CreateImage("Card", canvas->transform(), Rounded(), kCardSize, kPaper);
    card_ = card->gameObject();
    Transform* c = card->transform();

    MakeText("Badge", c, "Ad \u00b7 Railsketch", 26, Vector2(300, 44), true, Vector4(0.45f, 0.47f, 0.52f, 1))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(-170, 450));
    // Right-aligned up to the close button's edge, never under it.
    Text* countdown = MakeText("Countdown", c, "", 28, Vector2(300, 60), true);
    countdown->SetAlignment(TextAnchor::MiddleRight);
    // The box is 300 wide around x 62, so its right edge is at 212. The close button is 88 wide
    // around 272 and begins at 228, leaving a gap of 16.
    countdown->rectTransform()->SetAnchoredPosition(Vector2(62, 450));
    countdown_ = countdown;

    Button* close =
        UiBuilder::CreateButton("Close", c, "\u00d7", Vector2(88, 88), UiBuilder::RoundedRectSprite(64, 32));
    close->image()->SetColor(kInk);
    // The label gets the ink colour's opposite, as dark text would be lost on the ink-coloured
    // button.
    if (Text* x = close->gameObject()->GetComponentInChildren<Text>()) x->SetColor(Vector4(1, 1, 1, 1));
    close->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(272, 432));
    close->onClick.AddListener([cb = std::weak_ptr<Callbacks>(callbacks_)] {
        if (auto c = cb.lock(); c && c->onClose) c->onClose();
    });
    close_ = close;

    Image* art = UiBuilder::CreateImage("Art", c, Rounded(), Vector2(560, 460), kSkyColor);
    art->SetRaycastTarget(false);
    art->rectTransform()->SetAnchoredPosition(Vector2(0, 140));
    Image* grass = UiBuilder::CreateImage("Grass", art->transform(), nullptr, Vector2(560, 200), kGrassColor);
    grass->SetRaycastTarget(false);
    grass->rectTransform()->SetAnchoredPosition(Vector2(0, -110));
    // The picture's children are placed relative to the picture's centre and not the card's, so
    // this track falls within the grass centred at -110.
    AddTrack(art->transform(), -100);
    Image* sun = UiBuilder::CreateImage("Sun", art->transform(), UiBuilder::RoundedRectSprite(64, 32),
                                        Vector2(90, 90), Vector4(1.0f, 0.86f, 0.35f, 1));
    sun->SetRaycastTarget(false);
    sun->rectTransform()->SetAnchoredPosition(Vector2(180, 140));

    Text* headline = MakeText("Headline", c, "Railsketch", 72, Vector2(560, 100), true);
    headline->rectTransform()->SetAnchoredPosition(Vector2(0, -160));
    headline_ = headline;
    Text* body = MakeText("Body", c, "", 34, Vector2(560, 110));
    body->rectTransform()->SetAnchoredPosition(Vector2(0, -262));
    body_ = body;

    Button* play = UiBuilder::CreateButton("Play", c, "Play now", Vector2(380, 100), Rounded());
    play->image()->SetColor(kStripColor);
    play->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(0, -400));
    play->onClick.AddListener([cb = std::weak_ptr<Callbacks>(callbacks_)] {
        if (auto c = cb.lock(); c && c->onCardClick) c->onCardClick();
    });
    play_ = play;

    canvas->gameObject()->SetActive(false);
}

// The SDK calls this on every refresh, so it has to be cheap and repeatable: the active flag is
// written only when it changes. Formats other than banner and MREC are ignored.
void HouseAdScreen::SetAdView(AdFormat format, bool visible, AdViewPosition position,
                              const Vector4& background) {
    if (!built()) return;
    if (format == AdFormat::Banner && bannerBack_) {
        GameObject* go = bannerBack_->gameObject();
        if (visible) {
            // Position and colour are set before the object is activated, so the view does not
            // appear at its former place first. A hidden view keeps its old ones until it is next
            // shown.
            PlaceView(bannerBack_->rectTransform(), position, kBannerSize, true);
            bannerBack_->SetColor(background);
        }
        if (go->activeSelf() != visible) go->SetActive(visible);
    } else if (format == AdFormat::MRec && mrec_) {
        GameObject* go = mrec_->gameObject();
        if (visible) PlaceView(mrec_->rectTransform(), position, kMRecSize, false);
        if (go->activeSelf() != visible) go->SetActive(visible);
    }
}

// May be called each frame while the card is up, to move the countdown on. Any format other than
// Rewarded gets the interstitial text.
void HouseAdScreen::ShowCard(AdFormat format, const std::string& countdown, bool closable,
                             bool rewardEarned) {
    if (!built()) return;
    GameObject* root = cardCanvas_->gameObject();
    // The canvas is activated before its contents are filled in; the close button's own flag is
    // compared with activeSelf below, which does not depend on the parent.
    if (!root->activeSelf()) root->SetActive(true);
    const bool rewarded = format == AdFormat::Rewarded;
    if (body_) {
        body_->SetText(rewarded ? "Watch to the end to earn your reward."
                                : "Draw the rails. Bring every train home.");
    }
    if (countdown_) {
        countdown_->SetText(countdown);
        // Set on each call, so the green of an earned reward does not carry over to the next card.
        countdown_->SetColor(rewardEarned ? kEarnedColor : kInk);
    }
    if (close_ && close_->gameObject()->activeSelf() != closable) close_->gameObject()->SetActive(closable);
}

void HouseAdScreen::HideCard() {
    // Does nothing when the card was not built or is already hidden, so it can be called on every
    // refresh.
    if (cardCanvas_ && cardCanvas_->gameObject()->activeSelf()) cardCanvas_->gameObject()->SetActive(false);
}

// Asks for the active state in the hierarchy, so an inactive parent also makes a view count as not
// visible.
bool HouseAdScreen::IsAdViewVisible(AdFormat format) const {
    if (format == AdFormat::Banner) return bannerBack_ && bannerBack_->gameObject()->activeInHierarchy();
    if (format == AdFormat::MRec) return mrec_ && mrec_->gameObject()->activeInHierarchy();
    return false;
}

// The card has no active flag of its own that changes; the canvas's flag stands for it.
bool HouseAdScreen::IsCardVisible() const { return cardCanvas_ && cardCanvas_->gameObject()->activeSelf(); }

// Null for a full-screen format as well as before the views are built.
RectTransform* HouseAdScreen::adViewRect(AdFormat format) const {
    if (format == AdFormat::Banner) return bannerBack_ ? bannerBack_->rectTransform() : nullptr;
    if (format == AdFormat::MRec) return mrec_ ? mrec_->rectTransform() : nullptr;
    return nullptr;
}

}  // namespace eng::sdk
