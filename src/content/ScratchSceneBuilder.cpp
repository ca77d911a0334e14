/*
 * Builds the scratch card scene in code and connects it to one ScratchManager. Build() makes the
 * camera and canvas, then the manager on a root object, then the controls below that root; the
 * helpers for the grand prize and the odds window take the manager and write their objects into
 * its fields. Sibling order is drawing order, so what is made later lies above and gets touches
 * first. Panel taps go to the panel's own ScratchPanel, while the other buttons call the manager
 * through Bind. The layer is set last, because it has to reach the finished tree.
 */
#include "src/content/ScratchSceneBuilder.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimProperties.h"
#include "engine/ui/UiBuilder.h"
#include "src/common/GameLayers.h"
#include "src/common/SceneObjectExtensions.h"
#include "src/content/UiKit.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScratchItem.h"
#include "src/economy/ScratchManager.h"
#include "src/economy/ScratchPanel.h"
#include "src/shell/ButtonExclusiveProcessing.h"

namespace {

using namespace UiKit;
using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

// Far from anything of another scene, so no other camera sees it.
const Vector3 kCameraPosition{0, -9000, 0};
// A step of 190 leaves 14 between panels of 176. Three of them span 2 * 190 + 176 = 556, which
// leaves 25 on either side inside the card of 606; a change to either value has to keep that sum
// below the card's size.
constexpr float kPanelSize = 176.0f;
constexpr float kPanelStep = 190.0f;
// Shared by the icon templates, the panels' ItemRoot and the grand prize's RewardIcon, so an icon
// fits its holder without scaling.
constexpr float kIconSize = 140.0f;
const Vector4 kPaperInk{0.16f, 0.21f, 0.36f, 1};

// Connects a click to a member function of the manager. The listener holds a Ref and tests it at
// each click, so a click does nothing once the Ref no longer yields a manager.
void Bind(eng::Button* button, ScratchManager* owner, void (ScratchManager::*fn)()) {
    eng::Ref<ScratchManager> target(owner);
    button->onClick.AddListener([target, fn] {
        if (target) (target.Get()->*fn)();
    });
}

// A sliced background from Image/UI/. It is no raycast target, so touches pass through it to
// whatever lies below; a caller that wants it to stop touches has to switch that on again.
eng::Image* Panel(const std::string& name, eng::Transform* parent, const std::string& look, Vector2 size,
                  float border = 40) {
    eng::Image* panel = eng::UiBuilder::CreateImage(name, parent, Sliced("Image/UI/" + look, border), size);
    panel->SetRaycastTarget(false);
    return panel;
}

// ---- prize icons (templates the lottery copies) -------------------------------------

eng::GameObject* IconRoot(const std::string& name) {
    // Made without a parent, since this is the root of a template. Centre anchors and a centre
    // pivot put a copy in the middle of whatever holder it is placed under.
    eng::GameObject* root = eng::UiBuilder::CreateElement(name, nullptr, Vector2(kIconSize, kIconSize));
    Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    return root;
}

// A picture over a "+N" label; the lottery writes the label.
eng::GameObject* BuildAmountIcon(const std::string& name, const std::string& picture,
                                 const std::string& unit) {
    // In the icon's 140 units of height the picture of 96, raised by 22, reaches from -26 to 70,
    // and the label of 48 at -44 from -68 to -20. They share 6 units, where the label wins because
    // it is made second.
    eng::GameObject* root = IconRoot(name);
    Picture("Picture", root->transform(), Sprite(picture), Vector2(96, 96))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, 22));
    eng::Text* amount = Label("Amount", root->transform(), "+0", 40, Vector2(150, 48), kPaperInk);
    amount->rectTransform()->SetAnchoredPosition(Vector2(0, -44));
    // The unit has the same offset of 22 as the picture, so it is written across the picture's
    // middle. Coins pass no unit and get no such label.
    if (!unit.empty()) {
        Label("Unit", root->transform(), unit, 22, Vector2(80, 28), Vector4(0.85f, 0.45f, 0.05f, 1))
            ->rectTransform()
            ->SetAnchoredPosition(Vector2(0, 22));
    }
    return root;
}

// Builds the skin prize from two layers: the glow comes first and so lies behind the skin. At 170
// it reaches 15 beyond the icon's 140 on each side but still fits the panel of 176.
eng::GameObject* BuildSkinIcon() {
    eng::GameObject* root = IconRoot("SkinIcon");
    Picture("Glow", root->transform(), Sprite("Image/UI/burst"), Vector2(170, 170),
            Vector4(1, 0.86f, 0.35f, 0.9f));
    Picture("SkinImage", root->transform(), Sprite("Image/skin_chara_001"), Vector2(130, 130));
    return root;
}

// ---- the card ---------------------------------------------------------------------

eng::Image* CoatBand(const std::string& name, eng::Transform* parent, const std::string& sprite, float y,
                     int origin) {
    // One strip of the coating. Its height of 54 equals the distance between the y values that
    // BuildPanel passes (54, 0 and -54), so the three strips meet without a gap; changing one
    // number means changing the other.
    eng::Image* band =
        eng::UiBuilder::CreateImage(name, parent, Sprite(sprite), Vector2(kPanelSize - 12, 54));
    // A filled image shows just the part given by its fill amount, which shrinks towards the fill
    // origin. The origin is therefore the side where the coat disappears last: with the origin on
    // the right, the wipe runs from left to right.
    band->SetType(eng::Image::Type::Filled);
    band->SetFillMethod(eng::Image::FillMethod::Horizontal);
    band->SetFillOrigin(origin);
    band->SetRaycastTarget(false);
    band->rectTransform()->SetAnchoredPosition(Vector2(0, y));
    return band;
}

// One panel: the prize under a coating of three bands that the "Scratch" state wipes
// away one after another, a coin scratching along the edge of the wipe.
ScratchPanel* BuildPanel(int index, eng::Transform* card, eng::Transform* particleNodes, eng::Button*& out) {
    // Turns the index into a place in a grid of three columns around the card's centre, with y
    // pointing up. Index 0 gives column 0, row 0 and (-190, 190), the upper left; index 5 gives
    // column 2, row 1 and (190, 0). The rows are centred for indices 0 to 8; a higher index would
    // land below the third row.
    const int column = index % 3;
    const int row = index / 3;
    const Vector2 at(kPanelStep * static_cast<float>(column - 1), kPanelStep * static_cast<float>(1 - row));

    eng::GameObject* root = eng::UiBuilder::CreateElement("Panel_" + std::to_string(index), card,
                                                          Vector2(kPanelSize, kPanelSize));
    Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, at);
    Panel("Paper", root->transform(), "panel_blue", Vector2(kPanelSize, kPanelSize), 44)
        ->rectTransform()
        ->StretchToParent();
    // The order from here on is the order of the layers: paper, prize, coating, coin, button. If
    // the prize were made after the coating, it would be visible before the scratch.
    eng::GameObject* itemRoot =
        eng::UiBuilder::CreateElement("ItemRoot", root->transform(), Vector2(kIconSize, kIconSize));
    eng::GameObject* coating =
        eng::UiBuilder::CreateElement("Coating", root->transform(), Vector2(kPanelSize, kPanelSize));
    // The wipe runs left to right, back, and left to right again.
    CoatBand("Coat_0", coating->transform(), "Image/UI/scratch_coat", 54, eng::Image::kOriginRightOrTop);
    CoatBand("Coat_1", coating->transform(), "Image/UI/scratch_coat_star", 0,
             eng::Image::kOriginLeftOrBottom);
    CoatBand("Coat_2", coating->transform(), "Image/UI/scratch_coat", -54, eng::Image::kOriginRightOrTop);
    eng::Image* scratcher =
        Picture("Scratcher", root->transform(), Sprite("Image/Icons/coin"), Vector2(74, 74));
    // The coin starts hidden, so an untouched panel shows nothing but its coating.
    scratcher->gameObject()->SetActive(false);

    // The button is stretched over the panel and made last, so it takes the tap for the whole
    // area. Its image has alpha 0: it has to be there to be hit, but must not cover the coating.
    out = eng::UiBuilder::CreateButton("Button", root->transform(), "", Vector2(kPanelSize, kPanelSize));
    eng::RectTransform::Of(out->gameObject())->StretchToParent();
    out->gameObject()->SetTag(std::string(ScratchManager::_TAG_PANELS));
    out->image()->SetColor(Vector4(1, 1, 1, 0));
    // With this transition the button's states are played through an Animator on the button's own
    // object. That is why the button gets one of its own, apart from the "ScratchPanel" animator
    // on the root that plays the wipe.
    out->SetTransition(eng::Selectable::Transition::Animation);
    eng::Animator* buttonAnim = AnimatorOn(out->gameObject(), "ScratchPanelButton");

    // The component sits on the panel's root next to its animator. The tap reaches it directly
    // through Scrutch(), so the manager is not involved in the listener.
    auto* panel = root->AddComponent<ScratchPanel>();
    panel->m_cItemRootTF = itemRoot->transform();
    panel->m_cPanelAnimator = AnimatorOn(root, "ScratchPanel");
    panel->m_cButtonAnimator = buttonAnim;
    eng::Ref<ScratchPanel> target(panel);
    out->onClick.AddListener([target] {
        if (target) target->Scrutch();
    });

    // An effect position for this panel, kept under a separate parent. The same `at` fits both
    // because Build() stretches the two parents over the same card, so they share a centre; the
    // nodes' parent comes second, which puts its contents above all panels.
    eng::GameObject* node = eng::UiBuilder::CreateElement("PanelParticle_" + std::to_string(index),
                                                          particleNodes, Vector2(10, 10));
    Place(node, {0.5f, 0.5f}, {0.5f, 0.5f}, at);
    return panel;
}

// Builds the box at the top, its centre 320 below the root's upper edge. Glow and prize holder
// share the point (130, 0) right of the caption, and the tilted badge is made last so that it
// overlaps the lower part of the prize. The manager receives the empty holder, not a finished
// icon.
eng::GameObject* BuildGrandPrize(eng::Transform* root, ScratchManager* manager) {
    eng::Image* box = Panel("GrandPrize", root, "panel_dark", Vector2(500, 160));
    Place(box, {0.5f, 1}, {0.5f, 0.5f}, {0, -320});
    eng::Image* glow = Picture("Glow", box->transform(), Sprite("Image/UI/burst"), Vector2(220, 220),
                               Vector4(1, 0.9f, 0.5f, 0.55f));
    Place(glow, {0.5f, 0.5f}, {0.5f, 0.5f}, {130, 0});
    eng::Text* caption =
        Label("Caption", box->transform(), "GRAND\nPRIZE", 44, Vector2(240, 150), Vector4(1, 0.9f, 0.45f, 1));
    Place(caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {-120, 0});
    eng::GameObject* icon =
        eng::UiBuilder::CreateElement("RewardIcon", box->transform(), Vector2(kIconSize, kIconSize));
    Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {130, 0});
    eng::Image* got = Panel("RewardGetIcon", box->transform(), "panel_title", Vector2(190, 70), 30);
    Place(got, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, -50});
    got->transform()->SetLocalEulerAngles(Vector3(0, 0, 12));
    Label("Text", got->transform(), "GOT IT!", 34, Vector2(180, 60))->rectTransform()->StretchToParent();
    manager->m_oRewardIconParent = icon;
    manager->m_oRewardGetIcon = got->gameObject();
    return box->gameObject();
}

// Builds the odds window closed and stores it, with its still empty text, in the manager. The
// shade is a raycast target, so the controls below it cannot be pressed while the window is open.
// The close button is returned instead of being bound here, because Build() binds all manager
// buttons in one place.
eng::Button* BuildOddsWindow(eng::Transform* root, ScratchManager* manager) {
    eng::GameObject* window = Stretched("OddsWindow", root);
    eng::Image* shade = eng::UiBuilder::CreateImage("Shade", window->transform(), nullptr, Vector2(0, 0),
                                                    Vector4(0.03f, 0.05f, 0.12f, 0.75f));
    shade->rectTransform()->StretchToParent();
    shade->SetRaycastTarget(true);
    eng::Image* frame = Panel("Frame", window->transform(), "panel_window", Vector2(640, 820), 48);
    Place(frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    eng::Image* header = Panel("Header", frame->transform(), "panel_title", Vector2(400, 110));
    Place(header, {0.5f, 1}, {0.5f, 0.5f}, {0, 0});
    Label("Caption", header->transform(), "ODDS", 58, Vector2(380, 100))->rectTransform()->StretchToParent();
    // The text hangs from its upper edge, 80 below the frame's top, which clears the header's
    // lower half of 55. Its 600 units end at 680, and the OK button begins at 820 - 80 - 55 = 685,
    // so a taller text box would run into the button.
    eng::Text* text = Label("OddsText", frame->transform(), "", 28, Vector2(560, 600), kPaperInk,
                            eng::TextAnchor::UpperLeft);
    Place(text, {0.5f, 1}, {0.5f, 1}, {0, -80});
    eng::Button* close =
        TextButton("OddsCloseButton", frame->transform(), "OK", "button_blue", Vector2(260, 110), 48);
    Place(close, {0.5f, 0}, {0.5f, 0.5f}, {0, 80});
    window->SetActive(false);
    manager->m_oOddsWindow = window;
    manager->m_cOddsText = text;
    return close;
}

}  // namespace

// Builds into the active scene and returns plain pointers to what it made. The manager comes
// before the parts that report to it, and the odds window after the other controls of the root, so
// that it covers them when open.
ScratchSceneBuilder::Objects ScratchSceneBuilder::Build() {
    eng::UiAnimProperties::RegisterAll();
    Objects out;
    // Held until Build() returns, so creation and wiring fall inside the same scope.
    eng::Engine::BuildScope scope;

    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(kCameraPosition);
    out.camera = cameraObject->AddComponent<eng::Camera>();
    out.camera->backgroundColor = Vector4(0.07f, 0.10f, 0.2f, 1);
    // The GameLayers values are layer numbers, so each is shifted into its own bit. ScratchScene
    // has to be among them: the last step below moves the whole canvas to that layer, and without
    // its bit the camera would draw none of it.
    out.camera->cullingMask = (1 << GameLayers::ScratchScene) | (1 << GameLayers::ScratchSceneEffect) |
                              (1 << GameLayers::Particle2D) | (1 << GameLayers::PopupEffect) |
                              (1 << GameLayers::MainGameUIHigh);
    // The canvas stands kEffectPlaneDistance in front of this camera, so that distance has to stay
    // between the two clip planes.
    out.camera->nearClipPlane = 0.1f;
    out.camera->farClipPlane = 50.0f;

    out.canvas =
        eng::UiBuilder::CreateCanvas("ScratchCanvas", eng::Canvas::RenderMode::ScreenSpaceCamera, 0.0f);
    out.canvas->SetWorldCamera(out.camera);
    out.canvas->SetPlaneDistance(kEffectPlaneDistance);
    out.canvas->SetSortingOrder(kCanvasSortingOrder);
    // With Expand the canvas is never smaller than its reference size in either direction. The
    // design box fits into tall and wide windows alike, and the surplus is filled by the stretched
    // background and shade.
    out.canvas->GetComponent<eng::CanvasScaler>()->SetScreenMatchMode(
        eng::CanvasScaler::ScreenMatchMode::Expand);

    // The stage as the results left it fills the window; the card keeps to the design box.
    eng::Image* background = eng::UiBuilder::CreateImage("BackgroundImage", out.canvas->transform(), nullptr,
                                                         Vector2(0, 0), Vector4(0.19f, 0.30f, 0.47f, 1));
    background->rectTransform()->StretchToParent();
    background->SetRaycastTarget(false);
    eng::Image* shade = eng::UiBuilder::CreateImage("Shade", out.canvas->transform(), nullptr, Vector2(0, 0),
                                                    Vector4(0.04f, 0.06f, 0.16f, 0.6f));
    shade->rectTransform()->StretchToParent();
    shade->SetRaycastTarget(true);
    // Background and shade hang on the canvas itself and run to the window's edges; just the
    // controls go under the safe area.
    eng::GameObject* safeArea = Stretched("SafeArea", out.canvas->transform());
    safeArea->AddComponent<eng::SafeAreaFitter>();
    eng::GameObject* root =
        eng::UiBuilder::CreateElement("ScratchManager", safeArea->transform(), kDesignSize);
    Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});

    // Added to the root before its children exist, since the calls below fill its fields one after
    // another.
    auto* manager = root->AddComponent<ScratchManager>();
    root->AddComponent<ButtonExclusiveProcessing>();
    out.manager = manager;
    manager->BackgroundImage = background;
    manager->m_cMainCamera = out.camera;

    // ---- top bar: coins and tickets ---------------------------------------------------
    CounterAnimController* counter = BuildCoinCounter(root->transform());
    manager->m_cCoinCounter = counter;
    // Looks for the icon inside the counter and falls back to the counter itself, so the manager
    // gets a usable node even if the icon has been renamed.
    eng::Transform* coinIcon = counter->transform()->Find("CoinIcon");
    manager->m_oCoinPerticleNode = coinIcon ? coinIcon->gameObject() : counter->gameObject();
    ScratchItem* tickets = BuildTickets(root->transform());
    manager->m_cScratchItem = tickets;
    manager->m_oItemParentAnim = AnimatorOn(tickets->gameObject(), "ScratchEmpty");

    eng::Image* header = Panel("Header", root->transform(), "panel_title", Vector2(480, 100));
    Place(header, {0.5f, 1}, {0.5f, 0.5f}, {0, -182});
    Label("Shadow", header->transform(), "SCRATCH CARD", 50, Vector2(460, 96),
          Vector4(0.45f, 0.2f, 0.05f, 0.6f))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(3, -4));
    Label("Caption", header->transform(), "SCRATCH CARD", 50, Vector2(460, 96));
    BuildGrandPrize(root->transform(), manager);

    // ---- the card -----------------------------------------------------------------------
    eng::Image* card = Panel("Card", root->transform(), "panel_window", Vector2(606, 606), 48);
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -78});
    eng::GameObject* panels = Stretched("Panels", card->transform());
    eng::GameObject* particleNodes = Stretched("PanelParticleNodes", card->transform());
    // Panels are made in index order, so child i of Panels, child i of PanelParticleNodes and
    // out.panels[i] belong together. The manager is given the two parents instead of a list, which
    // makes that order part of the contract.
    for (int i = 0; i < ScratchManager::_SCRATCH_PANEL_NUM; ++i) {
        eng::Button* button = nullptr;
        BuildPanel(i, panels->transform(), particleNodes->transform(), button);
        out.panels.push_back(button);
    }
    manager->m_oScratchParent = panels;
    manager->m_oPanelPerticleNodes = particleNodes;
    // What to do, across the middle row until the first scratch; touches pass through.
    eng::Image* howTo = Panel("HowTo", card->transform(), "panel_dark", Vector2(570, 84), 36);
    howTo->SetColor(Vector4(1, 1, 1, 0.92f));
    Place(howTo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    // One line: too short a box for two, so best fit shrinks a long text instead of wrapping.
    eng::Text* howToText = Label("Text", howTo->transform(), "", 36, Vector2(540, 46));
    howToText->SetResizeTextForBestFit(true);
    howToText->SetResizeTextMinSize(24);
    howToText->SetResizeTextMaxSize(36);
    // Starts hidden and without text; the manager holds the object and the label and so can fill
    // and show it.
    howTo->gameObject()->SetActive(false);
    manager->m_oHowToObj = howTo->gameObject();
    manager->m_cHowToText = howToText;
    out.oddsButton = SquareButton("OddsButton", card->transform(), "button_square_blue", "", 96);
    Place(out.oddsButton, {1, 1}, {0.5f, 0.5f}, {-20, 20});
    Label("Mark", out.oddsButton->transform(), "i", 60, Vector2(90, 90))->rectTransform()->StretchToParent();

    // ---- the buttons below the card -------------------------------------------------------
    eng::GameObject* adButtons =
        eng::UiBuilder::CreateElement("ADButtons", root->transform(), Vector2(500, 130));
    Place(adButtons, {0.5f, 0}, {0.5f, 0.5f}, {0, 182});
    out.itemButton = eng::UiBuilder::CreateButton("ItemButton", adButtons->transform(), "", Vector2(500, 130),
                                                  Sliced("Image/UI/button_orange", 44));
    eng::RectTransform::Of(out.itemButton->gameObject())->StretchToParent();
    out.itemButton->gameObject()->SetTag(std::string(ScratchManager::_TAG_SYSBUTTON));
    eng::Image* video =
        Picture("Video", out.itemButton->transform(), Sprite("Image/Icons/video"), Vector2(96, 96));
    Place(video, {0.5f, 0.5f}, {0.5f, 0.5f}, {-175, 4});
    eng::Image* offer = eng::UiBuilder::CreateImage("Offer", out.itemButton->transform(), nullptr,
                                                    Vector2(360, 120), Vector4(1, 1, 1, 0));
    offer->SetRaycastTarget(false);
    Place(offer, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 4});
    Label("Text", offer->transform(), "+3 TICKETS", 52, Vector2(360, 110))
        ->rectTransform()
        ->StretchToParent();
    // The manager gets the ad button in parts, so that its face and its picture can be changed
    // separately. The grey face and the no_signal picture are loaded here as counterparts to the
    // orange face and the video picture.
    manager->m_oItemButton = out.itemButton;
    manager->m_oADButtons = adButtons;
    manager->ButtonBaseImage = out.itemButton->image();
    manager->ItemButtonImage = video;
    manager->ItemNonButtonSprite = Sliced("Image/UI/button_grey", 44);
    manager->ItemNonTextSprite = Sprite("Image/Icons/no_signal");
    // This animator sits on the wrapper around the button, so moving or scaling the wrapper takes
    // the button and its contents along.
    manager->m_oADButtonAnim = AnimatorOn(adButtons, "ScratchAdButton");

    out.noThanksButton =
        TextButton("NoThanksButton", root->transform(), "No thanks", "button_grey", Vector2(300, 96), 38);
    Place(out.noThanksButton, {0.5f, 0}, {0.5f, 0.5f}, {0, 64});
    out.noThanksButton->gameObject()->SetTag(std::string(ScratchManager::_TAG_SYSBUTTON));
    manager->m_oNoThanksButton = out.noThanksButton->gameObject();

    out.nextButton =
        TextButton("NextButton", root->transform(), "NEXT", "button_green", Vector2(480, 150), 64);
    // NEXT spans 75 to 225 above the lower edge. The ad button spans 117 to 247 and No Thanks 16
    // to 112, so NEXT overlaps both when they are visible together.
    Place(out.nextButton, {0.5f, 0}, {0.5f, 0.5f}, {0, 150});
    out.nextButton->gameObject()->SetTag(std::string(ScratchManager::_TAG_SYSBUTTON));
    manager->m_oNextButton = out.nextButton->gameObject();
    manager->m_oNextBtnAnim = AnimatorOn(out.nextButton->gameObject(), "ScratchNextButton");

    out.oddsCloseButton = BuildOddsWindow(root->transform(), manager);

    // ---- templates and controllers -------------------------------------------------------
    manager->m_oCoinIconTemplate = eng::Prefab{
        "ScratchScene/CoinIcon", [] { return BuildAmountIcon("CoinIcon", "Image/Icons/coin", ""); }};
    manager->m_oExpIconTemplate = eng::Prefab{
        "ScratchScene/ExpIcon", [] { return BuildAmountIcon("ExpIcon", "Image/Icons/star", "EXP"); }};
    manager->m_oSkinIconTemplate = eng::Prefab{"ScratchScene/SkinIcon", [] { return BuildSkinIcon(); }};
    manager->m_oAniCtrlBaseBtn = eng::AnimatorController::Load("Anim/ScratchBaseButton");
    manager->m_oAniCtrlEmpty = eng::AnimatorController::Load("Anim/ScratchEmpty");
    manager->m_oAniCtrlADBtn = eng::AnimatorController::Load("Anim/ScratchAdButton");
    manager->m_oAniCtrlNextBtn = eng::AnimatorController::Load("Anim/ScratchNextButton");
    manager->m_oAniCtrlItemGet = eng::AnimatorController::Load("Anim/ScratchItemGet");
    // The opening ends with SetReary, sent to the manager on the same object.
    AnimatorOn(root, "ScratchScene");

    // The nine scratch panels are missing from this list because BuildPanel has already connected
    // them to their own components.
    Bind(out.itemButton, manager, &ScratchManager::OnPushAddScrapeScratch);
    Bind(out.noThanksButton, manager, &ScratchManager::OnPushMigrationTitleScene);
    Bind(out.nextButton, manager, &ScratchManager::OnPushNextButton);
    Bind(out.oddsButton, manager, &ScratchManager::OnPushOddsButton);
    Bind(out.oddsCloseButton, manager, &ScratchManager::OnPushOddsClose);

    // Works through the canvas and its children as they are now, so a control added to this
    // function has to be created above this line to be seen by the camera.
    SceneObjectExtensions::SetLayerRecursively(out.canvas->gameObject(), GameLayers::ScratchScene, true);
    return out;
}
