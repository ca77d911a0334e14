/*
 * Builds the title scene's canvas with its title and options screens and a shared back button,
 * then joins them to the main game. Build creates the objects from the root down, binds button
 * presses to TitleManager and OptionManager methods, and fills the managers' fields so that they
 * can reach each other. The flow manager is the hub: its screen list pairs each screen object with
 * a scene type. ConnectMainGame adds the main game's references and screen to it, and
 * HideButtonsWithoutScreens reads the list to decide whether the skin button stays. That last step
 * therefore has to follow whatever registers further screens.
 */
#include "src/content/TitleScreenBuilder.h"

#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimProperties.h"
#include "engine/ui/UiBuilder.h"
#include "src/content/UiKit.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScratchItem.h"
#include "src/game/GameSceneManager.h"
#include "src/game/MainGameManager.h"
#include "src/media/SoundButton.h"
#include "src/media/VibrationButton.h"
#include "src/presentation/CameraControl.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/CommonDispUIManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/OptionManager.h"
#include "src/shell/TitleManager.h"
#include "src/shell/TitleSceneFlowManager.h"

namespace {

using namespace UiKit;
using eng::Vector2;
using eng::Vector4;
using eGameScene = GameFlowManager::eGameScene;

eng::GameObject* BuildTitleLogo(eng::Transform* parent) {
    // The tagline sits inside the ribbon: below it, it would lie over the board's far
    // row, which the title shows behind its buttons.
    eng::GameObject* logo = eng::UiBuilder::CreateElement("TitleLogo", parent, Vector2(640, 200));
    // The logo hangs from the top edge by its centre: 200 tall and centred 240 down, it covers 140
    // to 340 below the top.
    Place(logo, {0.5f, 1}, {0.5f, 0.5f}, {0, -240});
    eng::Image* ribbon = eng::UiBuilder::CreateImage("Ribbon", logo->transform(),
                                                     Sliced("Image/UI/panel_title", 40), Vector2(640, 200));
    ribbon->SetRaycastTarget(false);
    // The shadow is the same text at the same size, created before the title so that it lies
    // beneath it. Against the title's (0, 30) it is shifted 4 right and 6 down, so the two offsets
    // have to be moved together.
    Label("Shadow", ribbon->transform(), "Railsketch", 96, Vector2(620, 130),
          Vector4(0.45f, 0.2f, 0.05f, 0.6f))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(4, 24));
    Label("Title", ribbon->transform(), "Railsketch", 96, Vector2(620, 130))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, 30));
    eng::Text* tagline = Label("Tagline", ribbon->transform(), "Draw the rails, guide the trains!", 30,
                               Vector2(580, 44), Vector4(0.45f, 0.2f, 0.05f, 1));
    tagline->rectTransform()->SetAnchoredPosition(Vector2(0, -58));
    return logo;
}

// The owner arrives as a plain Component and is cast without a check, so callers must pass a real
// TitleManager. The listener keeps a Ref rather than the raw pointer and tests it on each click;
// with no target the click does nothing.
void Bind(eng::Button* button, eng::Component* owner, void (TitleManager::*fn)()) {
    eng::Ref<TitleManager> target(static_cast<TitleManager*>(owner));
    button->onClick.AddListener([target, fn] {
        if (target) (target.Get()->*fn)();
    });
}
// Same scheme for the options menu. The type of the member function pointer picks the overload, so
// a call with &OptionManager::... lands here although the other overload takes any Component.
void Bind(eng::Button* button, OptionManager* owner, void (OptionManager::*fn)()) {
    eng::Ref<OptionManager> target(owner);
    button->onClick.AddListener([target, fn] {
        if (target) (target.Get()->*fn)();
    });
}

// A switch row of the options menu: caption on the left, an icon button with its on and
// off looks on the right.
eng::Button* SwitchRow(const std::string& name, eng::Transform* menu, const std::string& caption, float y,
                       const std::string& onIcon, const std::string& offIcon, eng::GameObject*& onLook,
                       eng::GameObject*& offLook) {
    // Returns the button and passes its two looks back through onLook and offLook, which the
    // caller hands to the component that switches them. y is the offset of the row's top from the
    // menu's top edge, negative going down.
    eng::GameObject* row = eng::UiBuilder::CreateElement(name, menu, Vector2(500, 130));
    Place(row, {0.5f, 1}, {0.5f, 1}, {0, y});
    eng::Text* label =
        Label("Caption", row->transform(), caption, 48, Vector2(330, 120), kInk, eng::TextAnchor::MiddleLeft);
    Place(label, {0, 0.5f}, {0, 0.5f}, {0, 0});
    eng::Button* button = SquareButton("Switch", row->transform(), "button_square_green", "", 128);
    Place(button, {1, 0.5f}, {1, 0.5f}, {0, 0});
    onLook =
        Picture("On", button->transform(), Sprite("Image/Icons/" + onIcon), Vector2(92, 92))->gameObject();
    // Off, the whole button turns grey and says so, not only its icon.
    eng::Image* offFace =
        Picture("Off", button->transform(), Sliced("Image/UI/button_square_grey", 40), Vector2(128, 128));
    // The face has to cover the 128 by 128 button exactly, so it is drawn as a nine-slice and
    // freed from the sprite's own proportions.
    offFace->SetType(eng::Image::Type::Sliced);
    offFace->SetPreserveAspect(false);
    offLook = offFace->gameObject();
    // Symbol and text are children of the grey face, so switching that one object shows or hides
    // the whole off look.
    eng::Image* offSymbol = Picture("Icon", offFace->transform(), Sprite("Image/Icons/" + offIcon),
                                    Vector2(80, 80), eng::Vector4(1, 1, 1, 0.75f));
    Place(offSymbol, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8});
    eng::Text* offText = Label("OffText", offFace->transform(), "OFF", 26, Vector2(120, 34), kWhite,
                               eng::TextAnchor::MiddleCenter);
    Place(offText, {0.5f, 0}, {0.5f, 0}, {0, 10});
    // A new row starts out showing its on look; the caller's component gets both objects to change
    // that.
    offLook->SetActive(false);
    return button;
}

}  // namespace

TitleScreenBuilder::Objects TitleScreenBuilder::Build() {
    // Comes before any AnimatorOn call, so the UI properties are registered by the time the first
    // animator is attached.
    eng::UiAnimProperties::RegisterAll();
    Objects out;
    // Lives until the function returns, so all the creation and wiring below happens inside one
    // scope.
    eng::Engine::BuildScope scope;

    const Screen screen = BuildScreen("TitleCanvas", kCanvasSortingOrder);
    out.canvas = screen.canvas;
    eng::Transform* root = screen.safeArea;

    // The flow manager gets an object of its own instead of sitting on one of the screens, so
    // deactivating a screen does not take it along.
    eng::GameObject* flowObject = eng::GameObject::Create(std::string(TitleSceneFlowManager::ObjectName));
    out.flow = flowObject->AddComponent<TitleSceneFlowManager>();

    // ---- title screen ----------------------------------------------------------------
    out.titleScreen = Stretched("TitleScreen", root);
    out.titleScreen->AddComponent<eng::CanvasGroup>();
    eng::Animator* titleAnim = AnimatorOn(out.titleScreen, "TitleScreen");
    CounterAnimController* counter = BuildCoinCounter(out.titleScreen->transform());
    ScratchItem* tickets = BuildTickets(out.titleScreen->transform());

    // The logo, stage number and buttons share this group with its own CanvasGroup and Animator.
    // The coin counter and tickets are its siblings, so they stay out of whatever is played on it.
    eng::GameObject* contents = Stretched("GameContents", out.titleScreen->transform());
    contents->AddComponent<eng::CanvasGroup>();
    eng::Animator* contentsAnim = AnimatorOn(contents, "GameContents");
    BuildTitleLogo(contents->transform());
    DispNumberImage* stage = BuildStageNumber(
        contents->transform(), {Vector2(380, 120), 410, 52, Vector2(200, 100), 24, Vector2(56, 84), 30});

    // The centre column is stacked by offsets from the bottom edge: streak text 126 to 166, daily
    // button 200 to 304, start button 360 to 520. Changing one height or offset means checking its
    // neighbours.
    out.startButton =
        TextButton("StartButton", contents->transform(), "START", "button_green", Vector2(480, 160), 72);
    Place(out.startButton, {0.5f, 0}, {0.5f, 0}, {0, 360});
    out.optionButton =
        SquareButton("OptionButton", contents->transform(), "button_square_blue", "Image/Icons/gear", 136);
    // Mirrors the skin button: both are pinned by their own bottom corner, 48 in from the side and
    // 170 up, hence the negative x over there.
    Place(out.optionButton, {0, 0}, {0, 0}, {48, 170});
    out.skinButton = SquareButton("SkinButton", contents->transform(), "button_square_orange",
                                  "Image/skin_chara_001", 136);
    Place(out.skinButton, {1, 0}, {1, 0}, {-48, 170});
    eng::Button* daily =
        TextButton("DailyButton", contents->transform(), "DAILY", "button_orange", Vector2(300, 104), 40);
    Place(daily, {0.5f, 0}, {0.5f, 0}, {0, 200});
    // Starts empty; the title manager receives it below as _DailyStreakText.
    eng::Text* streak = Label("DailyStreak", contents->transform(), "", 28, Vector2(360, 40));
    Place(streak, {0.5f, 0}, {0.5f, 0}, {0, 126});
    // The offset counts from the button's centre. Half the button is 68 and half the caption 20,
    // so at -92 the caption begins 4 below the button's lower edge.
    Label("OptionCaption", out.optionButton->transform(), "OPTIONS", 26, Vector2(200, 40))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, -92));
    Label("SkinCaption", out.skinButton->transform(), "SKINS", 26, Vector2(200, 40))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, -92));

    // This ButtonManager belongs to the contents group alone; the title manager and the options
    // screen each get a separate one.
    auto* contentsManager = contents->AddComponent<GameContentsAnimManager>();
    contentsManager->GameContentsAnimator = contentsAnim;
    contentsManager->_ButtonManager = contents->AddComponent<ButtonManager>();

    // The title's manager and its button lock sit above the screens: they must outlive
    // the title screen's deactivation (a lock started there would never be undone).
    out.title = root->gameObject()->AddComponent<TitleManager>();
    out.title->_TitleButtonManager = root->gameObject()->AddComponent<ButtonManager>();
    out.title->_TitleSceneFlowManager = out.flow;
    out.title->_GameContentsAnimManager = contentsManager;
    out.title->_CounterAnimController = counter;
    out.title->_DispStageNumberImage = stage;
    out.title->_ScratchItem = tickets;
    out.title->_TitleAnim = titleAnim;
    Bind(out.startButton, out.title, &TitleManager::OnPushGameStartButton);
    Bind(out.optionButton, out.title, &TitleManager::OnPushOptionButton);
    // The picture is looked up by child name, so "Icon" has to match what SquareButton calls it.
    // If nothing is found the field is simply not assigned; the "Label" lookup for the daily text
    // works the same way.
    if (eng::Transform* icon = out.skinButton->transform()->Find("Icon"))
        out.title->_SkinButtonImage = icon->gameObject()->GetComponent<eng::Image>();
    Bind(out.skinButton, out.title, &TitleManager::OnPushSkinButton);
    Bind(daily, out.title, &TitleManager::OnPushDailyButton);
    out.title->_DailyButtonObj = daily->gameObject();
    if (eng::Transform* caption = daily->transform()->Find("Label"))
        out.title->_DailyText = caption->gameObject()->GetComponent<eng::Text>();
    out.title->_DailyStreakText = streak;
    out.dailyButton = daily;

    // ---- options screen --------------------------------------------------------------
    out.optionScreen = Stretched("OptionScreen", root);
    out.optionScreen->AddComponent<eng::CanvasGroup>();
    eng::Animator* optionAnim = AnimatorOn(out.optionScreen, "Option");
    // Created before the window so that it lies behind it. It has no sprite and no size of its
    // own: the stretch gives it the screen's size, and an alpha of 0.72 lets what is behind show
    // through dimly.
    eng::Image* backdrop = eng::UiBuilder::CreateImage("Option_B_BG", out.optionScreen->transform(), nullptr,
                                                       Vector2(0, 0), Vector4(0.06f, 0.09f, 0.18f, 0.72f));
    backdrop->rectTransform()->StretchToParent();
    eng::Image* menu = eng::UiBuilder::CreateImage("Option_Menu_BG", out.optionScreen->transform(),
                                                   Sliced("Image/UI/panel_window", 48), Vector2(620, 900));
    Place(menu, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20});
    eng::Image* header = eng::UiBuilder::CreateImage("Header", menu->transform(),
                                                     Sliced("Image/UI/panel_title", 40), Vector2(440, 120));
    // Centred on the window's top edge, so 60 of its 120 stand above the window and 60 reach into
    // it, clear of the first row at 100.
    Place(header, {0.5f, 1}, {0.5f, 0.5f}, {0, 0});
    Label("Caption", header->transform(), "OPTIONS", 60, Vector2(420, 110))
        ->rectTransform()
        ->StretchToParent();

    // SwitchRow fills these by reference, so they can be passed on only after the call.
    eng::GameObject* soundOn = nullptr;
    eng::GameObject* soundOff = nullptr;
    // Offsets run down from the top of the 900 tall window: the rows cover 100 to 230 and 250 to
    // 380, the buttons 420 to 536, 556 to 672 and 692 to 808. That leaves 92 free at the bottom
    // for anything added.
    out.soundButton =
        SwitchRow("SoundRow", menu->transform(), "Sound", -100, "sound_on", "sound_off", soundOn, soundOff);
    auto* sound = out.soundButton->gameObject()->AddComponent<SoundButton>();
    sound->_OnButtonObj = soundOn;
    sound->_OffButtonObj = soundOff;
    eng::GameObject* vibrationOn = nullptr;
    eng::GameObject* vibrationOff = nullptr;
    out.vibrationButton = SwitchRow("VibrationRow", menu->transform(), "Vibration", -250, "vibration_on",
                                    "vibration_off", vibrationOn, vibrationOff);
    auto* vibration = out.vibrationButton->gameObject()->AddComponent<VibrationButton>();
    vibration->_OnButtonObj = vibrationOn;
    vibration->_OffButtonObj = vibrationOff;

    out.termsButton =
        TextButton("TermsButton", menu->transform(), "Terms of use", "button_blue", Vector2(500, 116), 44);
    Place(out.termsButton, {0.5f, 1}, {0.5f, 1}, {0, -420});
    out.privacyButton = TextButton("PrivacyButton", menu->transform(), "Privacy policy", "button_blue",
                                   Vector2(500, 116), 44);
    Place(out.privacyButton, {0.5f, 1}, {0.5f, 1}, {0, -556});
    out.creditButton =
        TextButton("CreditButton", menu->transform(), "Credits", "button_orange", Vector2(500, 116), 44);
    Place(out.creditButton, {0.5f, 1}, {0.5f, 1}, {0, -692});

    // Unlike the title's manager, this one and its button lock sit on the screen they serve and
    // become inactive together with it.
    out.option = out.optionScreen->AddComponent<OptionManager>();
    out.option->_ButtonManager = out.optionScreen->AddComponent<ButtonManager>();
    out.option->_Option_B_BG = backdrop->gameObject();
    out.option->_Option_Menu_BG = menu->gameObject();
    out.option->_SoundButton = sound;
    out.option->_VibrationButton = vibration;
    out.option->_TitleSceneFlowManager = out.flow;
    out.option->_Animator = optionAnim;
    Bind(out.soundButton, out.option, &OptionManager::OnPushSoundButton);
    Bind(out.vibrationButton, out.option, &OptionManager::OnPushVibration);
    Bind(out.termsButton, out.option, &OptionManager::OnPushTermsofuse);
    Bind(out.privacyButton, out.option, &OptionManager::OnPushPrivacyPolicy);
    Bind(out.creditButton, out.option, &OptionManager::OnPushCredit);
    // Switched off only once everything on it is built and wired, which leaves the title as the
    // screen showing at the start.
    out.optionScreen->SetActive(false);

    // ---- shared back button, above every screen --------------------------------------
    eng::GameObject* commonObject = Stretched("CommonDispUI", root);
    out.common = commonObject->AddComponent<CommonDispUIManager>();
    eng::GameObject* backParent =
        eng::UiBuilder::CreateElement("BackButtonParent", commonObject->transform(), Vector2(128, 128));
    Place(backParent, {0, 1}, {0, 1}, {24, -24});
    out.backButton =
        SquareButton("BackButton", backParent->transform(), "button_square_red", "Image/Icons/back", 128);
    // The button fills its parent, so the parent alone sets place and size, and toggling the
    // parent shows or hides the button.
    eng::RectTransform::Of(out.backButton->gameObject())->StretchToParent();
    backParent->SetActive(false);
    out.common->_BackButtonParent = backParent;
    out.common->_BackButton = out.backButton;

    // These links wait until here because the shared back button's manager is created last, to lie
    // above the screens.
    out.title->_CommonDispUIManager = out.common;
    out.option->_CommonManager = out.common;
    out.flow->_TitleManager = out.title;
    out.flow->_OptionManager = out.option;
    out.flow->_CommonManager = out.common;
    // Only the two screens built here are listed; the main game's entry is added by
    // ConnectMainGame.
    out.flow->_ScreenInfoList.push_back({out.titleScreen, eGameScene::TITLE});
    out.flow->_ScreenInfoList.push_back({out.optionScreen, eGameScene::OPTION});
    return out;
}

// Either side may be incomplete: each link is made only if the object holding it exists, and
// without a flow manager the rest is skipped. Each call with a screen appends another MAIN_GAME
// entry, so one call per built title is enough.
void TitleScreenBuilder::ConnectMainGame(const Objects& ui, const MainGameBuilder::Objects& game,
                                         eng::GameObject* mainGameScreen) {
    if (ui.title) ui.title->_GameSceneManager = game.scene;
    if (game.scene) game.scene->_TitleSceneFlowManager = ui.flow;
    if (!ui.flow) return;
    ui.flow->_MainGameManager = game.game;
    ui.flow->_CameraControl = game.cameraControl;
    ui.flow->MainCamera = game.camera;
    if (mainGameScreen) ui.flow->_ScreenInfoList.push_back({mainGameScreen, eGameScene::MAIN_GAME});
    // The closure holds its own Ref and tests it on every call, so a retry with no scene manager
    // left does nothing. Without a scene at this point the flow's retry function is left as it
    // was.
    eng::Ref<GameSceneManager> scene = game.scene;
    if (scene) {
        ui.flow->_RetryStageFunc = [scene] {
            if (scene) scene->RetryStage();
        };
    }
}

// Keeps the skin button only if the list has a SKIN_CHANGE entry with an actual screen object; an
// entry with a null parent does not count. Call it after the skin screen has been listed, since
// nothing here turns the button on again.
void TitleScreenBuilder::HideButtonsWithoutScreens(const Objects& ui) {
    if (!ui.flow || !ui.skinButton) return;
    for (const ScreenInfo& info : ui.flow->ScreenInfoList()) {
        if (info._ScreenType == eGameScene::SKIN_CHANGE && info._ScreenParent) return;
    }
    ui.skinButton->gameObject()->SetActive(false);
}
