/*
 * Builds the canvas shown during a stage, with its buttons, hints, banners and captions, and wires
 * it to the game objects it is given. The helpers each make one widget, fill in its component's
 * fields and return what the builder needs later; pop-ups start inactive or transparent. Build
 * calls them in an order that matters, since later siblings are drawn over earlier ones and the
 * pack banner needs the stage plate to exist. It then gives the UI control its parts, links the
 * main loop and the hint manager both ways, and attaches the click handlers. Handlers hold a Ref
 * and test it before use, and the screen is returned switched off.
 */
#include "src/content/InGameUiBuilder.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimProperties.h"
#include "engine/ui/UiBuilder.h"
#include "src/content/UiKit.h"
#include "src/game/GameSceneManager.h"
#include "src/game/MainGameManager.h"
#include "src/game/StageHintManager.h"
#include "src/presentation/CrashCaption.h"
#include "src/presentation/FastForwardNote.h"
#include "src/presentation/GameUIControl.h"
#include "src/presentation/ResetButtonAnimCtrl.h"
#include "src/presentation/RunCameraChange.h"
#include "src/presentation/RunCameraCtrl.h"
#include "src/presentation/SpdUIControl.h"
#include "src/presentation/StageIdeaCard.h"
#include "src/presentation/StagePackBanner.h"
#include "src/presentation/TutorialCtrl.h"
#include "src/shell/DispNumberImage.h"

namespace {

using namespace UiKit;
using eng::Vector2;
using eng::Vector4;
using View = CameraControl::eViewType;
using Spd = SpdUIControl::eSpdType;

// Names such as "S1Line" and "D7", built by appending (g++ 12 misreads the chained
// literal-plus-string form here and fails the build).
std::string Numbered(std::string_view prefix, int number, std::string_view suffix) {
    // Prefix, number, suffix in that order: "S", 1, "Line" gives "S1Line", and an empty suffix
    // gives plain "D7".
    std::string name(prefix);
    name.append(std::to_string(number)).append(suffix);
    return name;
}

// A square icon button inside a holder that its animator scales; the holder keeps the
// place, so the button grows from its own centre.
eng::Button* IconButton(const std::string& name, eng::Transform* holder, const std::string& look,
                        const std::string& icon, float size) {
    // The label is left empty because the picture carries the meaning. The icon takes 0.7 of the
    // side, so a button of 120 gets an icon of 84.
    eng::Button* button =
        eng::UiBuilder::CreateButton(name, holder, "", Vector2(size, size), Sliced("Image/UI/" + look, 40));
    Picture("Icon", button->transform(), Sprite(icon), Vector2(size, size) * 0.7f);
    return button;
}

// While a finger is on a button, the loop leaves the game speed alone.
void HoldReportsTo(eng::Button* button, MainGameManager* game) {
    // Without a game loop the button is left without a trigger and still works as a plain button,
    // so callers may pass null.
    if (!game) return;
    auto* trigger = button->gameObject()->AddComponent<eng::EventTrigger>();
    eng::Ref<MainGameManager> target(game);
    trigger->AddListener(eng::EventTrigger::EventTriggerType::PointerDown, [target](eng::PointerEventData&) {
        if (target) target->PushDownButtonFunc();
    });
    // Must stay paired with the press above: the loop is told of the finger's arrival and of its
    // leaving, and losing one of them would leave it with a half-finished hold.
    trigger->AddListener(eng::EventTrigger::EventTriggerType::PointerUp, [target](eng::PointerEventData&) {
        if (target) target->PushUpButtonFunc();
    });
}

// Puts one full-size object per speed type over a shared panel and lists them, with their types,
// in the control's array. The panel is created first so that it lies under the looks, and its
// button is the one the builder later finds through the holder.
SpdUIControl* BuildSpeedIndicator(eng::Transform* parent) {
    eng::GameObject* holder = eng::UiBuilder::CreateElement("SpdUI", parent, Vector2(200, 96));
    Place(holder, {1, 0}, {1, 0}, {-28, 40});
    auto* speed = holder->AddComponent<SpdUIControl>();
    speed->_SpdAnim = AnimatorOn(holder, "InGameButton");
    // A button as well: a tap switches between x1 and x5 for the rest of the run.
    eng::Image* panel = eng::UiBuilder::CreateImage(
        "Panel", holder->transform(), Sliced("Image/UI/button_square_blue", 40), Vector2(200, 96));
    eng::RectTransform::Of(panel->gameObject())->StretchToParent();
    panel->gameObject()->AddComponent<eng::Button>();

    struct Look {
        Spd type;
        const char* icon;
        const char* text;
        Vector4 color;
    };
    // Spd_0, Spd_1 and Spd_2 share icon and words; Spd_0 differs by its greyer tint. Spd_3 alone
    // has the fast icon, "x5" and yellow. A new speed type needs a row here, or the control's
    // array holds no object for it.
    const Look looks[] = {
        {Spd::Spd_0, "Image/Icons/speed_normal", "x1", Vector4(0.75f, 0.78f, 0.85f, 1)},
        {Spd::Spd_1, "Image/Icons/speed_normal", "x1", kWhite},
        {Spd::Spd_2, "Image/Icons/speed_normal", "x1", kWhite},
        {Spd::Spd_3, "Image/Icons/speed_fast", "x5", Vector4(1.0f, 0.86f, 0.25f, 1)},
    };
    for (const Look& look : looks) {
        // Named by the enum's number, so the object's name follows the type and not the row's
        // place in the table.
        eng::GameObject* object =
            Stretched("Spd_" + std::to_string(static_cast<int>(look.type)), holder->transform());
        eng::Image* icon =
            Picture("Icon", object->transform(), Sprite(look.icon), Vector2(76, 76), look.color);
        // Icon and words are pinned to opposite edges of the 200 wide panel: the icon covers 18 to
        // 94 from the left, and the text box ends 14 short of the right edge.
        Place(icon, {0, 0.5f}, {0, 0.5f}, {18, 0});
        eng::Text* text = Label("Text", object->transform(), look.text, 48, Vector2(96, 80), look.color);
        Place(text, {1, 0.5f}, {1, 0.5f}, {-14, 0});
        speed->_SpdUIDataArray.push_back({look.type, object});
    }
    return speed;
}

// The first run's note, in the bottom left corner beside the x1/x5 button (the drawing
// hints' corner, free while the trains run).
FastForwardNote* BuildFastForwardNote(eng::Transform* root) {
    eng::Image* note = eng::UiBuilder::CreateImage("FastForwardNote", root,
                                                   Sliced("Image/UI/panel_window", 40), Vector2(452, 104));
    // The note is for reading, so its panel must not catch the finger that the words ask the
    // player to hold down.
    note->SetRaycastTarget(false);
    Place(note, {0, 0}, {0, 0}, {24, 36});
    eng::Text* text =
        Label("Text", note->transform(), "Hold a finger down to run x5,\nor tap the x1/x5 button", 26,
              Vector2(410, 84), kInk);
    eng::RectTransform::Of(text->gameObject())->StretchToParent();
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(16);
    text->SetResizeTextMaxSize(26);
    // The component sits on the root and not on the note: the note starts inactive, and switching
    // it on or off leaves the component's own object alone.
    auto* component = root->gameObject()->AddComponent<FastForwardNote>();
    component->_NoteObj = note->gameObject();
    note->gameObject()->SetActive(false);
    return component;
}

// The general hint: a small pop-up in the bottom left corner, clear of the speed
// indicator, with a line that fills.
void BuildGeneralHint(eng::Transform* root) {
    eng::Image* popup =
        eng::UiBuilder::CreateImage("Popup", root, Sliced("Image/UI/panel_window", 48), Vector2(456, 150));
    popup->SetRaycastTarget(false);
    Place(popup, {0, 0}, {0, 0}, {24, 24});
    auto* popGroup = popup->gameObject()->AddComponent<eng::CanvasGroup>();
    // Hidden through alpha and not by deactivating, so the object stays active while unseen;
    // blocking is off as well, or an invisible panel would still swallow touches.
    popGroup->SetAlpha(0.0f);
    popGroup->SetBlocksRaycasts(false);
    eng::Text* text = Label("Text", popup->transform(), TutorialCtrl::DrawWords, 30, Vector2(420, 80), kInk);
    Place(text, {0.5f, 1}, {0.5f, 1}, {0, -12});

    eng::Slider* line = eng::UiBuilder::CreateSlider("Line", root, Vector2(360, 22));
    // The line is a sibling of the pop-up with a group of its own, so the two can fade separately.
    // Its offset therefore repeats the pop-up's 24 margin: 24 + 48 centres a 360 wide line under a
    // 456 wide panel, as (456 - 360) / 2 = 48.
    Place(line, {0, 0}, {0, 0}, {24 + 48, 24 + 28});
    // A slider is used here just as a progress bar: it takes no input, and its value is set from
    // code.
    line->SetInteractable(false);
    auto* background = line->GetComponent<eng::Image>();
    background->SetRaycastTarget(false);
    background->SetColor(Vector4(0.80f, 0.78f, 0.72f, 1));
    auto* group = line->gameObject()->AddComponent<eng::CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    // Fill and handle are looked up by the names the slider builder gives its parts; if one is
    // absent its colouring is skipped.
    if (eng::Transform* fill = line->transform()->FindDeep("Fill")) {
        fill->gameObject()->GetComponent<eng::Image>()->SetColor(Vector4(0.98f, 0.55f, 0.18f, 1));
    }
    if (eng::Transform* handle = line->transform()->FindDeep("Handle")) {
        auto* image = handle->gameObject()->GetComponent<eng::Image>();
        image->SetColor(Vector4(0.98f, 0.55f, 0.18f, 1));
        image->SetRaycastTarget(false);
    }
    line->SetValue(0.0f);
}

// The dedicated hints: a finger and the four stages' lines under one node that the
// hint places from the top view; the animations hold the stages' paths.
void BuildDedicatedHint(eng::Transform* root) {
    // Both nodes have no size and serve as origins: the outer one marks the middle of the screen
    // area, and the inner one can be moved and carries the lines and the finger with it.
    eng::GameObject* space = eng::UiBuilder::CreateElement("DedicatedTutorialSpace", root, Vector2(0, 0));
    Place(space, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    eng::GameObject* node =
        eng::UiBuilder::CreateElement("DedicatedTutorial", space->transform(), Vector2(0, 0));
    Place(node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    const std::shared_ptr<eng::Sprite> dot = Sprite("Image/Particles/circle");
    for (int stage = 1; stage <= 4; ++stage) {
        eng::GameObject* line =
            eng::UiBuilder::CreateElement(Numbered("S", stage, "Line"), node->transform(), Vector2(0, 0));
        // Each line owns 16 dots, D0 to D15, which makes 64 over the four stages. They start
        // inactive, so a line shows nothing until its dots are switched on.
        for (int i = 0; i < 16; ++i) {
            eng::Image* d = Picture(Numbered("D", i, ""), line->transform(), dot, Vector2(26, 26),
                                    Vector4(1.0f, 0.62f, 0.15f, 0.95f));
            d->gameObject()->SetActive(false);
        }
        AnimatorOn(line, "TutorialLine");
    }
    eng::GameObject* finger =
        eng::UiBuilder::CreateElement("DedicatedFinger", node->transform(), Vector2(0, 0));
    eng::Image* hand = Picture("Hand", finger->transform(), Sprite("Image/Icons/finger"), Vector2(110, 110));
    // Moves the hand's reference point close to its top edge: on a picture of 110 by 110 it lies
    // about 46 from the left and 4 below the top. That point stays put when the hand is turned, so
    // the tilt below swings the rest of the hand around it.
    eng::RectTransform::Of(hand->gameObject())->SetPivot(Vector2(0.42f, 0.96f));
    // Tilted so that the hand does not hide the line it has just drawn.
    hand->transform()->SetLocalEulerAngles(eng::Vector3(0, 0, 28));
    hand->gameObject()->SetActive(false);
    AnimatorOn(finger, "TutorialFinger");
}

// The "draw" banner both hints show, over the stage number while it shows (the builder
// moves it above the plate): below it, it would lie over the top row of a board that
// fills the screen.
void BuildDrawImage(eng::Transform* root) {
    eng::GameObject* area = eng::UiBuilder::CreateElement("DrawImageArea", root, Vector2(0, 0));
    // The area hangs 184 below the top and the node inside it is raised by 100, so the banner's
    // centre ends up 84 below the top. With a height of 72 it covers 48 to 120.
    Place(area, {0.5f, 1}, {0.5f, 0.5f}, {0, -184});
    eng::GameObject* prefab =
        eng::UiBuilder::CreateElement("DrawImagePrefab", area->transform(), Vector2(0, 0));
    prefab->transform()->SetLocalPosition(eng::Vector3(0, 100, 0));
    eng::GameObject* draw = eng::UiBuilder::CreateElement("DrawImage", prefab->transform(), Vector2(0, 0));
    eng::Image* banner = eng::UiBuilder::CreateImage("Banner", draw->transform(),
                                                     Sliced("Image/UI/panel_title", 36), Vector2(372, 72));
    banner->SetRaycastTarget(false);
    // Starts at zero width and height, which makes the banner invisible although its object is
    // active; it appears once its scale is raised.
    banner->transform()->SetLocalScale(eng::Vector3(0, 0, 1));
    eng::Text* text = Label("Text", banner->transform(), "DRAW THE RAIL!", 34, Vector2(320, 64));
    eng::RectTransform::Of(text->gameObject())->StretchToParent();
    AnimatorOn(draw, "TutorialDrawImage");
}

// A dark band in the upper part of the screen, clear of the crash spot that the camera
// brings to the middle.
CrashCaption* BuildCrashCaption(eng::Transform* parent) {
    eng::Image* band = eng::UiBuilder::CreateImage("CrashCaption", parent, Sliced("Image/UI/panel_dark", 40),
                                                   Vector2(660, 150));
    band->SetRaycastTarget(false);
    // Anchor and pivot are both at the top, so the band covers 190 to 340 below the upper edge.
    Place(band, {0.5f, 1}, {0.5f, 1}, {0, -190});
    eng::Text* text = Label("CaptionText", band->transform(), "", 44, Vector2(610, 120));
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(24);
    text->SetResizeTextMaxSize(44);
    // Added to the parent for the same reason as the fast-forward note: the band itself is
    // switched off just below.
    auto* caption = parent->gameObject()->AddComponent<CrashCaption>();
    caption->_CaptionRoot = band->gameObject();
    caption->_CaptionText = text;
    band->gameObject()->SetActive(false);
    return caption;
}

// Gathers the three hint parts under one full-size object and adds the control last, when its
// children exist. The draw banner is taken out of this tree again by the builder, so code that
// searches for it under the control must not count on finding it there.
TutorialCtrl* BuildTutorial(eng::Transform* parent) {
    eng::GameObject* root = Stretched("Tutorial", parent);
    BuildDedicatedHint(root->transform());
    BuildGeneralHint(root->transform());
    BuildDrawImage(root->transform());
    return root->AddComponent<TutorialCtrl>();
}

// Words from a table row shrink to fit their box rather than wrap.
void ShrinkToFit(std::initializer_list<eng::Text*> texts, int minSize) {
    // The font size a text already has becomes its upper limit, so words can shrink but not grow.
    // With a minimum of 16, the card's title ranges from 16 to 28 and its body from 16 to 21. Set
    // the font size before calling this, and keep the minimum no larger than it.
    for (eng::Text* text : texts) {
        text->SetResizeTextForBestFit(true);
        text->SetResizeTextMinSize(minSize);
        text->SetResizeTextMaxSize(text->fontSize());
    }
}

// The idea card takes the general hint's corner (the two never show together), with
// its rings on a layer of their own under it.
StageIdeaCard* BuildIdeaCard(eng::Transform* root, const MainGameBuilder::Objects& game,
                             MainGameManager* loop) {
    // Created before the card, and so drawn beneath it.
    eng::GameObject* rings = Stretched("IdeaRings", root);
    // No taller than the speed indicator's band, which the camera keeps clear of the board.
    eng::Button* card = eng::UiBuilder::CreateButton("IdeaCard", root, "", Vector2(456, 120),
                                                     Sliced("Image/UI/panel_window", 40));
    // Standing 14 above the bottom with a height of 120, the card reaches 134; the speed indicator
    // reaches 40 + 96 = 136. Making the card taller by more than 2 would break out of that band.
    Place(card, {0, 0}, {0, 0}, {24, 14});
    auto* group = card->gameObject()->AddComponent<eng::CanvasGroup>();

    eng::Image* badge = eng::UiBuilder::CreateImage("NewBadge", card->transform(),
                                                    Sliced("Image/UI/panel_title", 30), Vector2(100, 38));
    badge->SetRaycastTarget(false);
    Place(badge, {0, 1}, {0, 1}, {14, -10});
    eng::Text* tag = Label("Text", badge->transform(), "NEW!", 20, Vector2(90, 34));
    eng::RectTransform::Of(tag->gameObject())->StretchToParent();

    // The words come from the stage's row: they shrink to fit rather than wrap.
    eng::Text* title = Label("Title", card->transform(), "", 28, Vector2(320, 38),
                             Vector4(0.86f, 0.33f, 0.04f, 1), eng::TextAnchor::MiddleLeft);
    // Starts at 124, clear of the badge, which covers 14 to 114 on the same row.
    Place(title, {0, 1}, {0, 1}, {124, -10});
    eng::Text* body = Label("Body", card->transform(), "", 21, Vector2(428, 58), kInk);
    Place(body, {0.5f, 0}, {0.5f, 0}, {0, 10});
    ShrinkToFit({title, body}, 16);

    auto* ideas = card->gameObject()->AddComponent<StageIdeaCard>();
    ideas->_StageManager = game.board;
    // The loop may be null, and the card then gets an empty Ref for the draw area.
    ideas->_DrawAreaManager = loop ? loop->m_cDrawAreaManager : eng::Ref<DrawAreaManager>();
    ideas->_CardObj = card->gameObject();
    ideas->_CardGroup = group;
    ideas->_TitleText = title;
    ideas->_BodyText = body;
    // Rings go to the separate full-size layer and not under the card, so they can be placed
    // anywhere on the screen area and do not fade with the card's group.
    ideas->_RingLayer = eng::RectTransform::Of(rings);
    ideas->_RingSprite = Sprite("Image/UI/focus_ring");
    eng::Ref<StageIdeaCard> target(ideas);
    card->onClick.AddListener([target] {
        if (target) target->OnPushCard();
    });
    HoldReportsTo(card, loop);
    // Switched off last, after the component is filled in and the handlers are attached.
    card->gameObject()->SetActive(false);
    return ideas;
}

// The pack banner stands where the stage plate does, a little wider and shorter (it
// stays between the reset and view buttons, clear of the tutorials' captions under the
// plate), and hides the plate while it shows.
StagePackBanner* BuildPackBanner(eng::Transform* root, const MainGameBuilder::Objects& game,
                                 MainGameManager* loop, eng::GameObject* plate) {
    eng::Image* banner = eng::UiBuilder::CreateImage("PackBanner", root, Sliced("Image/UI/panel_title", 30),
                                                     Vector2(410, 92));
    banner->SetRaycastTarget(false);
    Place(banner, {0.5f, 1}, {0.5f, 1}, {0, -30});
    auto* group = banner->gameObject()->AddComponent<eng::CanvasGroup>();
    // Together with the image's own setting this lets touches pass through the banner and its two
    // texts while it is up.
    group->SetBlocksRaycasts(false);
    eng::Text* title = Label("Title", banner->transform(), "", 36, Vector2(380, 44), kWhite);
    Place(title, {0.5f, 1}, {0.5f, 1}, {0, -6});
    eng::Text* subtitle = Label("Subtitle", banner->transform(), "", 18, Vector2(384, 28), kInk);
    Place(subtitle, {0.5f, 0}, {0.5f, 0}, {0, 9});
    ShrinkToFit({title, subtitle}, 14);
    auto* pack = banner->gameObject()->AddComponent<StagePackBanner>();
    pack->_StageManager = game.board;
    pack->_DrawAreaManager = loop ? loop->m_cDrawAreaManager : eng::Ref<DrawAreaManager>();
    pack->_BannerObj = banner->gameObject();
    pack->_BannerGroup = group;
    pack->_TitleText = title;
    pack->_SubtitleText = subtitle;
    // The plate belongs to another builder, so it has to be made first and passed in.
    pack->_PlateObj = plate;
    banner->gameObject()->SetActive(false);
    return pack;
}

}  // namespace

InGameUiBuilder::Objects InGameUiBuilder::Build(const MainGameBuilder::Objects& game) {
    // Runs ahead of the builders below, which attach the animators.
    eng::UiAnimProperties::RegisterAll();
    Objects out;
    eng::Engine::BuildScope scope;

    const Screen screen = BuildScreen("MainGameCanvas", kCanvasSortingOrder);
    out.canvas = screen.canvas;
    out.screen = out.canvas->gameObject();
    // Widgets hang from the safe area and not from the canvas itself, so the offsets below are
    // measured from its edges.
    eng::Transform* root = screen.safeArea;

    out.tutorial = BuildTutorial(root);
    // Made after the tutorial and before the stage plate, which sets its place in the drawing
    // order among them.
    out.ideaCard = BuildIdeaCard(root, game, game.game.Get());
    DispNumberImage* stage =
        BuildStageNumber(root, {Vector2(300, 96), 32, 40, Vector2(150, 80), 20, Vector2(44, 66), 22});
    out.packBanner = BuildPackBanner(root, game, game.game.Get(), stage->gameObject());
    // Reparenting puts the banner last among the root's children so far, and so above the plate
    // and the pack banner. Passing false keeps its local placement, which still fits because the
    // tutorial object fills the same root. The lookup has to go through the tutorial, where the
    // banner was built.
    if (eng::Transform* draw = out.tutorial->transform()->FindDeep("DrawImageArea"))
        draw->SetParent(root, false);

    eng::GameObject* resetHolder = eng::UiBuilder::CreateElement("ResetButton", root, Vector2(120, 120));
    // The anchor is the corner but the pivot is the holder's centre, so the offset is the margin
    // plus half the size: 28 + 60 = 88 in from the left and down from the top. That leaves a gap
    // of 28 at both edges, and scaling works from the centre.
    Place(resetHolder, {0, 1}, {0.5f, 0.5f}, {28 + 60, -28 - 60});
    out.resetButton =
        IconButton("Button", resetHolder->transform(), "button_square_orange", "Image/Icons/reset", 120);
    auto* resetAnim = resetHolder->AddComponent<ResetButtonAnimCtrl>();
    // The animator goes on the holder and not on the button, so scaling carries the button and its
    // icon along.
    resetAnim->_ResetButtonAnim = AnimatorOn(resetHolder, "InGameButton");

    eng::GameObject* viewHolder = eng::UiBuilder::CreateElement("CameraViewButton", root, Vector2(120, 120));
    Place(viewHolder, {1, 1}, {0.5f, 0.5f}, {-28 - 60, -28 - 60});
    out.viewButton =
        IconButton("Button", viewHolder->transform(), "button_square_blue", "Image/Icons/camera", 120);
    auto* viewAnim = viewHolder->AddComponent<RunCameraChange>();
    viewAnim->_MyAnim = AnimatorOn(viewHolder, "InGameButton");
    out.viewCycle = out.viewButton->gameObject()->AddComponent<RunCameraCtrl>();
    out.viewCycle->_InsCameraCtrl = game.cameraControl;
    out.viewCycle->_ViewCtrlArray = {View::Quater, View::CloseUp, View::ThirdPersion, View::FirstPersion};

    out.speed = BuildSpeedIndicator(root);
    // Finds the button on the indicator's panel, the single one under this holder. A second button
    // added there could be picked up in its place.
    out.speedButton = out.speed->gameObject()->GetComponentInChildren<eng::Button>();
    out.fastForwardNote = BuildFastForwardNote(root);
    out.crashCaption = BuildCrashCaption(root);

    // The hint takes the view button's corner: one shows while drawing, the other once
    // the trains run.
    eng::GameObject* hintHolder = eng::UiBuilder::CreateElement("HintButton", root, Vector2(120, 120));
    // The same anchor, pivot and offset as the view button, so the two must be moved together.
    Place(hintHolder, {1, 1}, {0.5f, 0.5f}, {-28 - 60, -28 - 60});
    out.hintButton = eng::UiBuilder::CreateButton("Button", hintHolder->transform(), "", Vector2(120, 120),
                                                  Sliced("Image/UI/button_square_yellow", 40));
    Label("Mark", out.hintButton->transform(), "?", 64, Vector2(100, 70), kInk)
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, 12));
    Label("Caption", out.hintButton->transform(), "HINT", 26, Vector2(110, 30), kInk)
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, -36));
    eng::Image* adMark =
        Picture("AdMark", out.hintButton->transform(), Sprite("Image/Icons/video"), Vector2(52, 52));
    // Centred 4 inside the button's upper right corner, so a mark of 52 sticks out by 26 - 4 = 22
    // on both sides.
    Place(adMark, {1, 1}, {0.5f, 0.5f}, {-4, -4});
    // Lives on the screen's object because the hint's holder is switched off below; the manager
    // can then show and hide that holder without touching itself.
    out.hint = out.screen->AddComponent<StageHintManager>();
    out.hint->_MainGameManager = game.game;
    out.hint->_HintButtonObj = hintHolder;
    out.hint->_HintButton = out.hintButton;
    out.hint->_AdMarkObj = adMark->gameObject();
    out.hint->_RingSprite = Sprite("Image/UI/focus_ring");
    hintHolder->SetActive(false);

    // The UI control gets references to widgets that already exist, so this block has to stay
    // after their creation.
    out.ui = out.screen->AddComponent<GameUIControl>();
    out.ui->_ResetButtonAnim = resetAnim;
    out.ui->_SpdUIControl = out.speed;
    out.ui->_TutorialCtr = out.tutorial;
    out.ui->_DispNumImage = stage;
    out.ui->_RunCameraViewObj = viewAnim;
    out.ui->_IdeaCard = out.ideaCard;
    out.ui->_PackBanner = out.packBanner;
    out.ui->_FastForwardNote = out.fastForwardNote;

    // The loop can be missing. The back links are then skipped, the hold reports add nothing, and
    // the rest of the screen is still built.
    MainGameManager* loop = game.game.Get();
    if (loop) {
        loop->_GameUIControl = out.ui;
        loop->_StageHintManager = out.hint;
    }
    HoldReportsTo(out.resetButton, loop);
    HoldReportsTo(out.viewButton, loop);
    HoldReportsTo(out.hintButton, loop);
    if (out.speedButton) {
        // One tap on this button reaches the loop by two ways: the press and release through the
        // hold reports, and the click through the toggle below.
        HoldReportsTo(out.speedButton, loop);
        eng::Ref<MainGameManager> target(loop);
        out.speedButton->onClick.AddListener([target] {
            if (target) target->ToggleFastForward();
        });
    }
    // The reset button and the crash caption belong to the scene manager and not to the loop.
    // Without a scene manager the caption stays unlinked and a press on reset does nothing.
    eng::Ref<GameSceneManager> flow = game.scene;
    if (flow) flow->_CrashCaption = out.crashCaption;
    out.resetButton->onClick.AddListener([flow] {
        if (flow) flow->Reset();
    });
    eng::Ref<StageHintManager> hint(out.hint);
    out.hintButton->onClick.AddListener([hint] {
        if (hint) hint->OnPushHintButton();
    });
    eng::Ref<RunCameraCtrl> cycle(out.viewCycle);
    out.viewButton->onClick.AddListener([cycle] {
        if (cycle) cycle->OnPushCameraViewChange();
    });

    // Comes last, after the searches through the tree and the wiring; whoever shows the stage has
    // to switch the screen on.
    out.screen->SetActive(false);
    return out;
}
