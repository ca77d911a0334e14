/*
 * Builds the popup windows in code and registers one builder for each window id, so a window is
 * put together when its template is asked for. Build picks the function for an id; that function
 * calls NewFrame for the shared parts, Attach for the window component, and then helpers such as
 * Message, Icon and NewButton for the contents. NewFrame must come before Attach, which looks up
 * the animator and canvas group it added. Button listeners hold an eng::Ref to their component and
 * test it before calling. BuildWindowSystem separately makes the canvas on which windows are
 * shown.
 */
#include "src/content/WindowTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimProperties.h"
#include "engine/ui/UiBuilder.h"
#include "src/content/ScreenObjectBuilder.h"
#include "src/shell/AgreeWindow.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/Review.h"
#include "src/shell/SaveNotice.h"
#include "src/shell/SharedStage.h"
#include "src/shell/Window/CoinGetWindowBase.h"
#include "src/shell/Window/DocumentWindow.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/PauseWindowBase.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "src/shell/Window/YesNoWindowBase.h"

namespace {

using eng::Vector2;
using eng::Vector4;
using Id = Window::WindowSystem::eWindowListId;

constexpr std::string_view kWindowAnim = "Anim/Window";
// Used by the two skin windows; the other windows play kWindowAnim.
constexpr std::string_view kRewardAnim = "Anim/WindowReward";

const Vector4 kInk(0.17f, 0.21f, 0.36f, 1.0f);  // the panel border's navy
const Vector4 kSoftInk(0.36f, 0.40f, 0.55f, 1.0f);
// Also colours the coin amount and the note above the document, not just the headings of the
// credits.
const Vector4 kHeading(0.80f, 0.42f, 0.05f, 1.0f);
const Vector4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Vector4 kLabelShadow(0.0f, 0.0f, 0.0f, 0.28f);

// Takes a border for each side, since the button and title sprites need different widths across
// and along. The copy keeps the border off the sprite shared through the library; a missing image
// gives null.
std::shared_ptr<eng::Sprite> Sliced(std::string_view path, const Vector4& border) {
    std::shared_ptr<eng::Sprite> loaded = eng::SpriteLibrary::Load(path);
    if (!loaded) return nullptr;
    auto copy = std::make_shared<eng::Sprite>(*loaded);
    copy->border = border;
    return copy;
}

// Leaves the pivot alone, so the position is that of the element's centre. Callers that start from
// a top edge therefore add half the height, as Message and Icon do.
eng::RectTransform* Place(eng::Component* element, const Vector2& anchor, const Vector2& position) {
    eng::RectTransform* rect = eng::RectTransform::Of(element->gameObject());
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Callers that stretch the label afterwards pass a box of {0, 0}, because the stretched rectangle
// replaces it.
eng::Text* Label(const std::string& name, eng::Transform* parent, const std::string& text, int size,
                 const Vector2& box, const Vector4& colour, bool bold) {
    eng::Text* label = eng::UiBuilder::CreateText(name, parent, text, size, box);
    label->SetFont(bold ? eng::Font::DefaultBold() : eng::Font::Default());
    label->SetColor(colour);
    return label;
}

// White bold text with a soft drop shadow, for labels on coloured sprites. `lift` keeps
// the text off the sprite's darker bottom lip.
eng::Text* RaisedLabel(eng::Transform* parent, const std::string& text, int size, float lift) {
    // Made before the white text so that it is drawn beneath it. BuildDocumentWindow finds this
    // object by its name.
    eng::Text* shadow = Label("Shadow", parent, text, size, {0, 0}, kLabelShadow, true);
    shadow->rectTransform()->StretchToParent();
    // Both edges sit 3 lower than those of the text, so the two boxes are equally high and their
    // lines match. On a button 116 high with a lift of 8, the text spans 8 to 116 and the shadow 5
    // to 113.
    shadow->rectTransform()->SetOffsetMin({0, lift - 3.0f});
    shadow->rectTransform()->SetOffsetMax({0, -3.0f});
    eng::Text* label = Label("Text", parent, text, size, {0, 0}, kWhite, true);
    label->rectTransform()->StretchToParent();
    label->rectTransform()->SetOffsetMin({0, lift});
    return label;
}

// The position is measured from the bottom centre of the parent to the button's centre. The colour
// completes a sprite name: "green" loads "Image/UI/button_green".
eng::Button* NewButton(const std::string& name, eng::Transform* parent, const std::string& text,
                       std::string_view colour, const Vector2& size, const Vector2& position,
                       int labelSize = 46) {
    eng::Button* button = eng::UiBuilder::CreateButton(
        name, parent, "", size, Sliced("Image/UI/button_" + std::string(colour), {60, 52, 60, 52}));
    button->image()->SetType(eng::Image::Type::Sliced);
    Place(button, {0.5f, 0.0f}, position);
    RaisedLabel(button->transform(), text, labelSize, 8.0f);
    return button;
}

// The parts every window shares: a full-screen touch blocker, and the "Content" panel
// (the part that scales in) with its title ribbon.
struct Frame {
    // Carries the animator, the canvas group and the window's component; its name comes from the
    // window id.
    eng::GameObject* root = nullptr;
    // Parent of everything visible in the window. Positions given to the helpers are relative to
    // this panel, not to the screen.
    eng::Transform* content = nullptr;
    // The panel's size, kept because Message works out its box from it.
    Vector2 size;
};

// Creation order is drawing order here: the blocker lies under the content, and the panel under
// the ribbon and whatever the caller adds later.
Frame NewFrame(Id id, const Vector2& size, const std::string& title, std::string_view controller) {
    // Runs for each window built, before the controller is loaded, so that the UI properties are
    // registered by the time the animator needs them.
    eng::UiAnimProperties::RegisterAll();
    Frame frame;
    frame.size = size;
    // Created without a parent, as a template. Stretching makes it fill whatever area it is later
    // placed under; the 720 by 1280 is just its starting size.
    frame.root =
        eng::UiBuilder::CreateElement(Window::WindowSystem::eWindowListIdName(id), nullptr, {720, 1280});
    eng::RectTransform::Of(frame.root)->StretchToParent();
    frame.root->AddComponent<eng::CanvasGroup>();
    frame.root->AddComponent<eng::Animator>()->LoadController(controller);

    // Fully transparent, yet it still takes touches, which keeps them from the screen behind.
    // Being created before the content, it does not cover the window's own buttons.
    // BuildPauseWindow looks it up by name to darken it.
    eng::Image* blocker =
        eng::UiBuilder::CreateImage("Blocker", frame.root->transform(), nullptr, {0, 0}, {0, 0, 0, 0});
    blocker->rectTransform()->StretchToParent();

    eng::GameObject* content = eng::UiBuilder::CreateElement("Content", frame.root->transform(), size);
    // Slightly above the middle of the screen; BuildDocumentWindow replaces this offset with its
    // own.
    eng::RectTransform::Of(content)->SetAnchoredPosition({0, 20});
    frame.content = content->transform();

    eng::Image* panel = eng::UiBuilder::CreateImage("Frame", frame.content,
                                                    Sliced("Image/UI/panel_window", {48, 48, 48, 48}), size);
    panel->SetType(eng::Image::Type::Sliced);
    panel->rectTransform()->StretchToParent();

    // The ribbon grows 30 for each byte of the title and stops 30 short of the panel on either
    // side. "Pause" gives 150 + 150 = 300; "Connection Error" would give 630 and is held to 540 on
    // a panel 600 wide.
    const float ribbon = std::min(size.x - 60.0f, 150.0f + 30.0f * static_cast<float>(title.size()));
    eng::Image* header = eng::UiBuilder::CreateImage(
        "Header", frame.content, Sliced("Image/UI/panel_title", {46, 44, 46, 44}), {ribbon, 104});
    header->SetType(eng::Image::Type::Sliced);
    // Centred 4 above the panel's top edge, the ribbon reaches 48 down into the panel, so contents
    // have to start lower than that.
    Place(header, {0.5f, 1.0f}, {0, 4});
    // RaisedLabel calls its text "Text"; the new name lets BuildDocumentWindow find the title.
    RaisedLabel(header->transform(), title, 44, 8.0f)->gameObject()->SetName("Title");
    return frame;
}

// Works for any component with these three public fields. It goes on the root, next to the
// animator and canvas group, while _Content points at the panel inside it.
template <class T>
T* Attach(const Frame& frame) {
    T* window = frame.root->AddComponent<T>();
    window->_Content = frame.content->gameObject();
    window->_Animator = frame.root->GetComponent<eng::Animator>();
    window->_CanvasGroup = frame.root->GetComponent<eng::CanvasGroup>();
    return window;
}

// Fills the space left between two margins. On a panel 500 high with 90 above and 180 below, the
// box is 230 high and its centre lies 205 under the top edge. The margins together must stay below
// the panel's height.
eng::Text* Message(const Frame& frame, const std::string& text, float top, float bottom, int size = 36) {
    const float height = frame.size.y - top - bottom;
    eng::Text* message =
        Label("Message", frame.content, text, size, {frame.size.x - 90.0f, height}, kInk, false);
    message->SetLineSpacing(1.15f);
    Place(message, {0.5f, 1.0f}, {0, -top - height * 0.5f});
    return message;
}

// The distance is to the icon's top edge. A size of 150 at 86 ends at 236, just above the message
// that BuildMessageWindow starts at 250.
eng::Image* Icon(const Frame& frame, std::string_view sprite, float size, float top) {
    eng::Image* icon =
        eng::UiBuilder::CreateImage("Icon", frame.content, eng::SpriteLibrary::Load(sprite), {size, size});
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    Place(icon, {0.5f, 1.0f}, {0, -top - size * 0.5f});
    return icon;
}

// Accepts the base class, so the skin, coin and document windows can be bound here too. The
// listener keeps a Ref instead of the raw pointer, and a press does nothing once the window no
// longer exists.
void BindOK(OKWindowBase* window, eng::Button* button) {
    eng::Ref<OKWindowBase> ref(window);
    button->onClick.AddListener([ref] {
        if (OKWindowBase* w = ref.Get()) w->OnPushOKButton();
    });
}

// At height 116 and centre 100 the button covers 42 to 158 above the panel's bottom, which is why
// the message windows keep 180 free there.
eng::Button* OKButton(const Frame& frame, OKWindowBase* window, const std::string& text = "OK") {
    eng::Button* button = NewButton("OKButton", frame.content, text, "green", {300, 116}, {0, 100});
    BindOK(window, button);
    return button;
}

// A window with a message, an optional icon above it and one button.
eng::GameObject* BuildMessageWindow(Id id, const std::string& title, const std::string& text,
                                    std::string_view icon, const std::string& button = "OK") {
    const bool withIcon = !icon.empty();
    // An icon adds 140 to the height, and the message starts 160 lower to clear it, leaving a text
    // box of 210 instead of 230.
    Frame frame = NewFrame(id, {600, withIcon ? 640.0f : 500.0f}, title, kWindowAnim);
    auto* window = Attach<OKWindowBase>(frame);
    if (withIcon) Icon(frame, icon, 150, 86);
    Message(frame, text, withIcon ? 250.0f : 90.0f, 180.0f);
    OKButton(frame, window, button);
    return frame.root;
}

// Answers go to OnPushNoButton and OnPushYesButton, so this window uses YesNoWindowBase and its
// own listeners rather than BindOK.
eng::GameObject* BuildQuestionWindow(Id id, const std::string& title, const std::string& text,
                                     std::string_view icon) {
    const bool withIcon = !icon.empty();
    Frame frame = NewFrame(id, {600, withIcon ? 600.0f : 480.0f}, title, kWindowAnim);
    auto* window = Attach<YesNoWindowBase>(frame);
    if (withIcon) Icon(frame, icon, 130, 90);
    Message(frame, text, withIcon ? 240.0f : 90.0f, 180.0f, 38);
    eng::Ref<YesNoWindowBase> ref(window);
    // The buttons span -250 to -14 and 14 to 250, leaving a gap of 28 and a margin of 50 on the
    // 600 wide panel.
    eng::Button* no = NewButton("NoButton", frame.content, "No", "blue", {236, 116}, {-132, 100});
    no->onClick.AddListener([ref] {
        if (YesNoWindowBase* w = ref.Get()) w->OnPushNoButton();
    });
    eng::Button* yes = NewButton("YesButton", frame.content, "Yes", "orange", {236, 116}, {132, 100});
    yes->onClick.AddListener([ref] {
        if (YesNoWindowBase* w = ref.Get()) w->OnPushYesButton();
    });
    return frame.root;
}

// Burst, frame and skin are stacked back to front by creation order, with burst and frame sharing
// a centre 330 below the panel's top.
eng::GameObject* BuildSkinWindow(Id id, const std::string& title) {
    Frame frame = NewFrame(id, {600, 760}, title, kRewardAnim);
    auto* window = Attach<SkinGetWindowBase>(frame);

    eng::Image* glow =
        eng::UiBuilder::CreateImage("Burst", frame.content, eng::SpriteLibrary::Load("Image/UI/burst"),
                                    {520, 520}, {1.0f, 0.86f, 0.35f, 0.9f});
    // The burst is larger than the frame and purely decorative, so it must not take touches.
    glow->SetRaycastTarget(false);
    Place(glow, {0.5f, 1.0f}, {0, -330});

    eng::Image* slot = eng::UiBuilder::CreateImage(
        "SkinFrame", frame.content, Sliced("Image/UI/panel_blue", {48, 48, 48, 48}), {330, 330});
    slot->SetType(eng::Image::Type::Sliced);
    slot->SetRaycastTarget(false);
    Place(slot, {0.5f, 1.0f}, {0, -330});

    // A child of the frame, so it moves with it; 290 inside 330 leaves a rim of 20 all round. It
    // starts with a fixed skin sprite, and the window reaches the image through SkinImage.
    eng::Image* skin = eng::UiBuilder::CreateImage(
        "SkinImage", slot->transform(), eng::SpriteLibrary::Load("Image/skin_chara_001"), {290, 290});
    skin->SetPreserveAspect(true);
    skin->SetRaycastTarget(false);
    window->SkinImage = skin;

    eng::Text* note = Label("Message", frame.content, "You got a new train!", 36, {520, 60}, kInk, true);
    Place(note, {0.5f, 1.0f}, {0, -548});
    OKButton(frame, window);
    return frame.root;
}

eng::GameObject* BuildCoinWindow() {
    Frame frame = NewFrame(Id::Window_GetCoin, {600, 600}, "Coins!", kWindowAnim);
    auto* window = Attach<CoinGetWindowBase>(frame);
    Icon(frame, "Image/Icons/coin", 170, 90);
    // Text for a window that has not been given an amount yet; the component gets the label
    // through _GetCoinText.
    eng::Text* amount = Label("GetCoinText", frame.content, "+ 0", 64, {520, 90}, kHeading, true);
    Place(amount, {0.5f, 1.0f}, {0, -330});
    window->_GetCoinText = amount;
    OKButton(frame, window);
    return frame.root;
}

// Heading and lines of the credits, top to bottom.
struct CreditEntry {
    const char* heading;
    // One line, or two split by a newline. BuildCreditWindow knows just these two heights, so a
    // third line would run into the next heading.
    const char* lines;
};

// These four entries fill the window: the last text ends 674 below the top, and the thanks line
// begins at 729. A further entry would start at 726 and overlap it unless the window is made
// taller.
constexpr CreditEntry kCredits[] = {
    {"Game design & programming", "The Railsketch team"},
    {"Artwork & sound", "Drawn and synthesised by the game's\nown asset generators"},
    {"Font", "DejaVu Sans (Bitstream Vera licence)"},
    {"Built with",
     "SDL2 \xc2\xb7 SDL_mixer \xc2\xb7 Bullet Physics\nSQLite \xc2\xb7 nlohmann/json \xc2\xb7 GLM \xc2\xb7 "
     "stb"},
};

eng::GameObject* BuildCreditWindow() {
    Frame frame = NewFrame(Id::Popup_Text_Credit, {620, 960}, "Credits", kWindowAnim);
    auto* window = Attach<OKWindowBase>(frame);

    eng::Text* name = Label("GameName", frame.content, "RAILSKETCH", 54, {560, 70}, kInk, true);
    Place(name, {0.5f, 1.0f}, {0, -120});

    // The centre of the current heading, measured down from the panel's top edge and so negative.
    float y = -190.0f;
    for (const CreditEntry& entry : kCredits) {
        eng::Text* heading = Label("Heading", frame.content, entry.heading, 30, {560, 40}, kHeading, true);
        Place(heading, {0.5f, 1.0f}, {0, y});
        const bool twoLines = std::string_view(entry.lines).find('\n') != std::string_view::npos;
        const float height = twoLines ? 76.0f : 40.0f;
        eng::Text* lines = Label("Lines", frame.content, entry.lines, 28, {560, height}, kSoftInk, false);
        lines->SetLineSpacing(1.1f);
        // The heading is 40 high, so its lower edge is at y - 20 and the text begins 4 below that.
        Place(lines, {0.5f, 1.0f}, {0, y - 24.0f - height * 0.5f});
        // One line of text moves y down by 116 and two lines by 152, which leaves 32 between a
        // text and the next heading in both cases.
        y -= 40.0f + height + 36.0f;
    }
    eng::Text* thanks = Label("Thanks", frame.content, "Thank you for playing!", 32, {560, 50}, kInk, true);
    Place(thanks, {0.5f, 0.0f}, {0, 206});
    OKButton(frame, window);
    return frame.root;
}

// A long text in a scroll view under a one-line note, and OK. The caller fills it.
eng::GameObject* BuildDocumentWindow() {
    // Lower and shorter than the other windows: the options' back button stays in view
    // above its ribbon.
    constexpr Vector2 kSize{640, 900};
    // "Document" is a placeholder title; the ribbon's width is worked out from it here and does
    // not follow a later change of the text.
    Frame frame = NewFrame(Id::Popup_Text_Document, kSize, "Document", kWindowAnim);
    eng::RectTransform::Of(frame.content->gameObject())->SetAnchoredPosition({0, -60});
    auto* window = Attach<DocumentWindow>(frame);
    // RaisedLabel draws the title twice, so the window needs both texts: changing one alone would
    // leave the old words showing behind the new.
    if (eng::Transform* title = frame.content->FindDeep("Title"))
        window->_TitleText = title->gameObject()->GetComponent<eng::Text>();
    // Must run before OKButton, whose label adds a second object named "Shadow" under the same
    // content. At this point the ribbon's is the only one.
    if (eng::Transform* shadow = frame.content->FindDeep("Shadow"))
        window->_TitleShadow = shadow->gameObject()->GetComponent<eng::Text>();

    eng::Text* note = Label("Note", frame.content, "", 24, {kSize.x - 90.0f, 64}, kHeading, true);
    // At 64 high the note covers 70 to 134 below the top, which leaves 16 before the page begins.
    Place(note, {0.5f, 1.0f}, {0, -102});
    window->_NoteText = note;

    // The text scrolls inside a page of its own, set off from the panel, so that it
    // visibly ends at the page's edge instead of passing under the note.
    const Vector2 pageSize{kSize.x - 60.0f, kSize.y - 330.0f};
    // The page is 580 by 570, so it runs from 150 to 720 below the top. The OK button starts at
    // 742.
    const float pageTop = -150.0f;
    eng::Image* page =
        eng::UiBuilder::CreateImage("Page", frame.content, nullptr, pageSize, {0.93f, 0.89f, 0.80f, 1.0f});
    page->SetRaycastTarget(false);
    Place(page, {0.5f, 1.0f}, {0, pageTop - pageSize.y * 0.5f});
    // Leaves 10 at the sides and 8 above and below, so text is cut off just inside the page's
    // edge. The viewport shares the page's centre but is its sibling, not its child.
    const Vector2 viewSize{pageSize.x - 20.0f, pageSize.y - 16.0f};
    eng::GameObject* view = eng::UiBuilder::CreateElement("Viewport", frame.content, viewSize);
    Place(view->GetComponent<eng::RectTransform>(), {0.5f, 1.0f}, {0, pageTop - pageSize.y * 0.5f});
    // Clips everything below the viewport to its rectangle; without it the scrolled text would be
    // drawn over the note and the button.
    view->AddComponent<eng::RectMask2D>();
    // A nearly invisible surface over the whole viewport, so that a drag can begin between lines
    // or in an empty part of the page. It lies under the text because it is created first.
    eng::Image* hit = eng::UiBuilder::CreateImage("Touch", view->transform(), nullptr, {0, 0}, {1, 1, 1, 0.01f});
    hit->rectTransform()->StretchToParent();
    eng::GameObject* content = eng::UiBuilder::CreateElement("Scrolled", view->transform(), {viewSize.x, viewSize.y});
    auto* contentRect = content->GetComponent<eng::RectTransform>();
    // Anchored and pivoted at its top edge, so that when the content becomes taller it grows
    // downwards and the beginning of the text stays at the top.
    contentRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetAnchoredPosition({0, 0});
    eng::Text* body = Label("Body", content->transform(), "", 26, {viewSize.x - 20.0f, viewSize.y}, kInk, false);
    body->SetLineSpacing(1.15f);
    body->SetAlignment(eng::TextAnchor::UpperLeft);
    auto* bodyRect = body->rectTransform();
    bodyRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    bodyRect->SetPivot({0.5f, 1.0f});
    // Hangs from the top like its parent, with a margin of 8 above the first line; its width
    // leaves 10 on either side.
    bodyRect->SetAnchoredPosition({0, -8});
    window->_BodyText = body;
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetViewport(view->GetComponent<eng::RectTransform>());
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // Scrolling stops dead at both ends instead of being pulled past them and springing back.
    scroll->SetMovementType(eng::ScrollRect::MovementType::Clamped);
    window->_Scroll = scroll;
    OKButton(frame, window);
    return frame.root;
}

// Links to both documents, and Agree, which records the consent and closes the window.
eng::GameObject* BuildAgreeWindow() {
    // Two components share the root: OKWindowBase closes the window, and AgreeWindow handles the
    // document links and the consent.
    Frame frame = NewFrame(Id::Popup_Text_AgreeWindow, {600, 620}, "Terms of Use", kWindowAnim);
    auto* window = Attach<OKWindowBase>(frame);
    auto* agree = frame.root->AddComponent<AgreeWindow>();
    agree->_ButtonManager = frame.content->gameObject()->AddComponent<ButtonManager>();
    Message(frame, "Please read the Terms of Use\nand the Privacy Policy.\nTap Agree to start playing.", 90,
            300, 34);
    eng::Ref<AgreeWindow> ref(agree);
    // The pair spans -259 to -9 and 9 to 259, and 176 to 268 above the bottom, between the
    // message's margin of 300 and the Agree button, which ends at 150.
    eng::Button* terms =
        NewButton("TermsButton", frame.content, "Terms of Use", "blue", {250, 92}, {-134, 222}, 26);
    terms->onClick.AddListener([ref] {
        if (AgreeWindow* a = ref.Get()) a->OnPushTermsofuse();
    });
    eng::Button* privacy =
        NewButton("PrivacyButton", frame.content, "Privacy Policy", "blue", {250, 92}, {134, 222}, 26);
    privacy->onClick.AddListener([ref] {
        if (AgreeWindow* a = ref.Get()) a->OnPushPrivacyPolicy();
    });
    eng::Ref<OKWindowBase> ok(window);
    eng::Button* button = NewButton("OKButton", frame.content, "Agree", "green", {300, 116}, {0, 92});
    // BindOK would only close the window. Here the consent is recorded first and the window closed
    // afterwards, with each component checked on its own.
    button->onClick.AddListener([ref, ok] {
        if (AgreeWindow* a = ref.Get()) a->OnPushAgree();
        if (OKWindowBase* w = ok.Get()) w->OnPushOKButton();
    });
    return frame.root;
}

// Rate opens the store page and closes; Later shows a while after the window opened.
eng::GameObject* BuildReviewWindow() {
    Frame frame = NewFrame(Id::Popup_Review, {600, 720}, "Enjoying it?", kWindowAnim);
    auto* window = Attach<OKWindowBase>(frame);
    auto* review = frame.root->AddComponent<Review>();
    // Gives Review the window component, because the Rate button calls Review and not the window.
    review->_OKWindowBase = window;
    review->_ButtonManager = frame.content->gameObject()->AddComponent<ButtonManager>();
    Icon(frame, "Image/Icons/star", 130, 86);
    Message(frame, "If you like Railsketch,\nplease rate it in the store!", 230, 300, 34);
    eng::Ref<Review> ref(review);
    eng::Button* rate = NewButton("RateButton", frame.content, "Rate", "green", {300, 116}, {0, 212});
    rate->onClick.AddListener([ref] {
        if (Review* r = ref.Get()) r->OnClickRate();
    });
    // An ordinary OK button under another label: BindOK makes it close the window without calling
    // Review.
    eng::Button* later = NewButton("OKButton", frame.content, "Later", "grey", {220, 84}, {0, 86}, 34);
    BindOK(window, later);
    // Review gets the whole object, not just the button, so that it can show or hide it.
    review->LaterButtonObj = later->gameObject();
    return frame.root;
}

// Pause: the game stands still behind a dimmed screen, so the window animates on real time.
eng::GameObject* BuildPauseWindow() {
    Frame frame = NewFrame(Id::Popup_Pause, {560, 640}, "Pause", kWindowAnim);
    // An animator on scaled time would not advance while the game's time stands still, and the
    // window would never finish opening.
    frame.root->GetComponent<eng::Animator>()->SetUpdateMode(eng::AnimatorUpdateMode::UnscaledTime);
    // Uses the blocker NewFrame placed directly under the root. Raising its alpha to 0.55 gives
    // the dimming without a second full-screen image.
    if (eng::Transform* blocker = frame.root->transform()->Find("Blocker"))
        if (auto* image = blocker->gameObject()->GetComponent<eng::Image>()) image->SetColor({0, 0, 0, 0.55f});
    auto* window = Attach<PauseWindowBase>(frame);
    eng::Ref<PauseWindowBase> ref(window);
    // The three buttons are 150 apart and 116 high, which leaves 34 between them. There is no
    // message, so they use the panel's whole height.
    eng::Button* resume = NewButton("ResumeButton", frame.content, "Resume", "green", {400, 116}, {0, 420});
    resume->onClick.AddListener([ref] {
        if (PauseWindowBase* w = ref.Get()) w->OnPushResumeButton();
    });
    eng::Button* restart = NewButton("RestartButton", frame.content, "Restart", "orange", {400, 116}, {0, 270});
    restart->onClick.AddListener([ref] {
        if (PauseWindowBase* w = ref.Get()) w->OnPushRestartButton();
    });
    eng::Button* title = NewButton("TitleButton", frame.content, "Title", "blue", {400, 116}, {0, 120});
    title->onClick.AddListener([ref] {
        if (PauseWindowBase* w = ref.Get()) w->OnPushTitleButton();
    });
    return frame.root;
}

// The text comes from SaveNotice. It may open while the game stands paused (a save at
// focus loss), so it animates on real time.
eng::GameObject* BuildSaveNoticeWindow() {
    eng::GameObject* root =
        BuildMessageWindow(Id::Popup_SaveNotice, "Can't Save",
                           SaveNotice::Message(SaveNotice::eReason::WriteFailed), "Image/Icons/no_save");
    // Changed after the fact because BuildMessageWindow has no parameter for it; NewFrame put the
    // animator on this same root.
    root->GetComponent<eng::Animator>()->SetUpdateMode(eng::AnimatorUpdateMode::UnscaledTime);
    return root;
}

// Several ids share a builder and differ in words and icon. An id without a case falls through to
// null, although Register still registers a path for it, so a new window id needs a case here.
eng::GameObject* Build(Id id) {
    switch (id) {
        case Id::Window_GetSkin:
            return BuildSkinWindow(id, "Get Skin!");
        case Id::Window_GetCoin:
            return BuildCoinWindow();
        case Id::Window_RankUp:
            return BuildMessageWindow(id, "Rank Up!", "Your rank went up!\nKeep on drawing rails.",
                                      "Image/Icons/star");
        case Id::Popup_ConnectionError:
            return BuildMessageWindow(id, "Connection Error",
                                      "No network connection.\nPlease check your settings\nand try again.",
                                      "Image/Icons/no_signal");
        case Id::Popup_Quitgame:
            return BuildQuestionWindow(id, "Quit Game", "Do you want to\nquit the game?", "Image/Icons/door");
        case Id::Popup_Reward_GetSkin:
            return BuildSkinWindow(id, "New Skin!");
        case Id::Popup_Reward_RankUp:
            return BuildMessageWindow(id, "Rank Up!", "Congratulations!\nYour rank went up.",
                                      "Image/Icons/star");
        case Id::Popup_Text_QuitGame:
            return BuildQuestionWindow(id, "Quit Game", "Do you want to\nquit the game?", "");
        case Id::Popup_Text_ConnectionError:
            return BuildMessageWindow(id, "Connection Error",
                                      "No network connection.\nPlease check your settings\nand try again.",
                                      "");
        case Id::Popup_Text_AgreeWindow:
            return BuildAgreeWindow();
        case Id::Popup_Text_Credit:
            return BuildCreditWindow();
        case Id::Popup_Review:
            return BuildReviewWindow();
        case Id::Popup_Pause:
            return BuildPauseWindow();
        case Id::Popup_Text_Document:
            return BuildDocumentWindow();
        case Id::Popup_SaveNotice:
            return BuildSaveNoticeWindow();
        case Id::Popup_StageCode:
            // The words come from SharedStage.
            return BuildMessageWindow(id, "Stage Code", SharedStage::RefusalText("it is not a stage code"),
                                      "Image/Icons/close");
    }
    return nullptr;
}

}  // namespace

// Covers every id from 0 up to the count, which relies on the ids being consecutive. Nothing is
// built yet: the lambda keeps its own copy of the id and calls Build when the registry runs it.
void WindowTemplates::Register(eng::PrefabRegistry& registry) {
    for (int i = 0; i < Window::WindowSystem::eWindowListIdCount; ++i) {
        const auto id = static_cast<Id>(i);
        registry.Register(Window::WindowSystem::TemplatePath(id), [id] { return Build(id); });
    }
}

Window::WindowSystem* WindowTemplates::BuildWindowSystem(eng::Transform* parent) {
    // Lives until the function returns, so the whole hierarchy is created and the fields of
    // WindowSystem are set within one scope.
    eng::Engine::BuildScope scope;
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas(
        "WindowSystem", eng::Canvas::RenderMode::ScreenSpaceOverlay, 0.0f, parent);
    canvas->SetSortingOrder(kWindowSortingOrder);
    // Expand keeps the whole 720 x 1280 design on screen whatever the window's shape.
    if (auto* scaler = canvas->GetComponent<eng::CanvasScaler>())
        scaler->SetScreenMatchMode(eng::CanvasScaler::ScreenMatchMode::Expand);

    // Created before the window area, so the overlay is drawn beneath the windows and does not
    // cover them.
    ScreenOutManager* overlay = ScreenObjectBuilder::BuildScreenOutOverlay(canvas->transform());
    eng::GameObject* area = eng::UiBuilder::CreateElement("WindowArea", canvas->transform());
    // Fills the canvas, so that window roots, which stretch to their parent, cover the whole
    // screen with their blockers.
    eng::RectTransform::Of(area)->StretchToParent();

    // Added last, when the canvas, area and overlay it refers to already exist. The caller gets
    // the component, which sits on the canvas object itself.
    auto* system = canvas->gameObject()->AddComponent<Window::WindowSystem>();
    system->_Canvas = canvas;
    system->_WindowArea = area->transform();
    system->_ScreenOutManager = overlay;
    return system;
}
