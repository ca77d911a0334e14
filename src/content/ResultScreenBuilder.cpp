/*
 * Builds the screen that follows a run and leaves it switched off: one root with its own camera
 * and canvas, a dimmed backdrop and, in a centred design box, one panel for a clear and one for a
 * loss. The helpers build single blocks; those the ResultManager has to drive later store their
 * nodes and sprites in it, so the manager must exist before they run. Build then groups the clear
 * and loss pieces into arrays, binds the buttons to manager methods and registers the screen with
 * the flow. At run time the flow's callback fills the coin counter and starts the manager, and
 * clicks go straight to the manager.
 */
#include "src/content/ResultScreenBuilder.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimProperties.h"
#include "engine/ui/UiBuilder.h"
#include "src/common/ConstDefine.h"
#include "src/common/GameLayers.h"
#include "src/content/UiKit.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ResultManager.h"
#include "src/economy/ScratchItem.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/TitleSceneFlowManager.h"

namespace {

// Bounds the clear's coin number at 99999. The widths in BuildCoinRow are worked out for this
// count, so raising it means widening the row too.
constexpr int kPaidCoinDigits = 5;

using namespace UiKit;
using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

// Far from the board, so the main camera never sees the screen's effects.
const Vector3 kCoinCameraPosition{0, -5000, 0};

// An invisible marker, measured from the centre of its parent. It has no picture; only its
// position matters, as the start of a coin flight or the place of a flash.
eng::GameObject* Node(const std::string& name, eng::Transform* parent, Vector2 at) {
    eng::GameObject* node = eng::UiBuilder::CreateElement(name, parent, Vector2(10, 10));
    Place(node, {0.5f, 0.5f}, {0.5f, 0.5f}, at);
    return node;
}

// A nine-sliced backdrop that is decoration only. The border has to fit the height twice: the
// 60-high sashes pass 28, since 2 x 28 = 56 fits, while the default 40 would need 80.
eng::Image* Panel(const std::string& name, eng::Transform* parent, const std::string& look, Vector2 size,
                  float border = 40) {
    eng::Image* panel = eng::UiBuilder::CreateImage(name, parent, Sliced("Image/UI/" + look, border), size);
    // Without this the backdrop would catch taps meant for something else.
    panel->SetRaycastTarget(false);
    return panel;
}

// Connects a click to a manager method. The lambda holds a Ref instead of the raw pointer and
// tests it at each click, so a click that finds no manager does nothing.
void Bind(eng::Button* button, ResultManager* owner, void (ResultManager::*fn)()) {
    eng::Ref<ResultManager> target(owner);
    button->onClick.AddListener([target, fn] {
        if (target) (target.Get()->*fn)();
    });
}

// Puts the title across the top of a panel, its centre 420 below the panel's upper edge. At 150
// high it covers -345 to -495, which the sashes and the coin row below it are placed against. The
// ribbon colour tints the backdrop, not the text.
eng::Text* Header(eng::Transform* panel, const std::string& text, Vector4 ribbon) {
    eng::Image* header = Panel("Header", panel, "panel_title", Vector2(600, 150));
    header->SetColor(ribbon);
    Place(header, {0.5f, 1}, {0.5f, 0.5f}, {0, -420});
    // The same text, size and box as the caption, moved 4 right and 5 down. It is created first so
    // that the caption lies over it; a change to the caption's text at run time would leave this
    // copy behind.
    Label("Shadow", header->transform(), text, 72, Vector2(580, 130), Vector4(0.35f, 0.15f, 0.05f, 0.55f))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(4, -5));
    return Label("Caption", header->transform(), text, 72, Vector2(580, 130));
}

// The coins of the clear: a coin and the number, the flight starting left of it.
void BuildCoinRow(eng::Transform* panel, ResultManager* result) {
    // Wide enough for five digits: a hundred coins collected times ten can be paid.
    eng::Image* row = Panel("CoinRow", panel, "panel_dark", Vector2(500, 140));
    Place(row, {0.5f, 1}, {0.5f, 0.5f}, {0, -620});
    // The coin leads the number and both stay centred whatever its length.
    eng::GameObject* number = eng::UiBuilder::CreateElement("CoinImage", row->transform(), Vector2(10, 10));
    // An empty node despite its name: the visible coin is CoinIcon below. The manager gets this
    // one as CoinImageObj.
    Place(number, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 0});
    DispNumberImage* digits = DigitRow("CoinNumber", row->transform(), kPaidCoinDigits, Vector2(66, 100),
                                       eng::TextAnchor::MiddleCenter);
    // Room for the longest content: five digits of 66, a coin of 100 and five gaps of 6 make 460,
    // inside this 480 and the 500 of the row's backdrop.
    eng::RectTransform::Of(digits->gameObject())->SetSizeDelta(Vector2(480, 120));
    digits->GetComponent<eng::HorizontalLayoutGroup>()->SetSpacing(6);
    eng::Image* coin =
        Picture("CoinIcon", digits->transform(), Sprite("Image/Icons/coin"), Vector2(100, 100));
    // The layout group places children in sibling order, so the coin, created after the digits,
    // has to be moved to the front to stand left of them.
    coin->transform()->SetSiblingIndex(0);
    result->CoinImageObj = number;
    result->_DispCoinNumberImage = digits;
    result->CoinStartNode = Node("CoinStartNode", row->transform(), {-110, 0});
}

// Watch an ad to multiply the coins: the play mark, the multiplier sign and its number.
eng::Button* BuildClaimButton(eng::Transform* panel, ResultManager* result) {
    // Kept in a variable because the button starts with this sprite and the manager also receives
    // it as ActiveButtonSprite, to put back after the grey one.
    const auto active = Sliced("Image/UI/button_green", 44);
    eng::Button* button = eng::UiBuilder::CreateButton("ClaimButton", panel, "", Vector2(470, 150), active);
    Place(button, {0.5f, 1}, {0.5f, 0.5f}, {0, -985});
    eng::Image* video = Picture("Video", button->transform(), Sprite("Image/Icons/video"), Vector2(96, 96));
    Place(video, {0.5f, 0.5f}, {0.5f, 0.5f}, {-140, 6});
    eng::Image* sign = Picture("Sign", button->transform(), Sprite("Image/Digits/x"), Vector2(60, 90));
    Place(sign, {0.5f, 0.5f}, {0.5f, 0.5f}, {-30, 6});
    DispNumberImage* lit =
        DigitRow("Multiple", button->transform(), 2, Vector2(62, 94), eng::TextAnchor::MiddleLeft);
    Place(lit, {0.5f, 0.5f}, {0, 0.5f}, {4, 6});
    // The dimmed twin of the number above, at exactly the same place. The two overlap, so a change
    // of position or digit size has to be made to both.
    DispNumberImage* dim = DigitRow("NonMultiple", button->transform(), 2, Vector2(62, 94),
                                    eng::TextAnchor::MiddleLeft, kDimmed);
    Place(dim, {0.5f, 0.5f}, {0, 0.5f}, {4, 6});

    result->GetCoinButton = button;
    result->GetCoinBackgroundImage = button->GetComponent<eng::Image>();
    result->GetCoinIconImage = sign;
    result->_DispGetCoinNumberImage = lit;
    result->_DispNonGetCoinNumberImage = dim;
    result->ActiveButtonSprite = active;
    result->NonActiveButtonSprite = Sliced("Image/UI/button_grey", 44);
    result->MultipleSprite = Sprite("Image/Digits/x");
    // Both states use the same sign picture, so changing between them does not alter the sign. The
    // copy must come after MultipleSprite is set.
    result->NonMultipleSprite = result->MultipleSprite;
    result->PlusSprite = Sprite("Image/Digits/plus");
    result->NonPlusSprite = result->PlusSprite;
    return button;
}

// A box that opens after a rewarded ad: a ticket or coins.
eng::Button* BuildSurpriseBox(eng::Transform* panel, ResultManager* result) {
    eng::GameObject* surprise = eng::UiBuilder::CreateElement("SurpriseBox", panel, Vector2(180, 180));
    Place(surprise, {0.5f, 1}, {0.5f, 0.5f}, {0, -765});
    result->_SurpriseAnimator = AnimatorOn(surprise, "ResultSurprise");

    eng::Image* glow = Picture("Glow", surprise->transform(), Sprite("Image/UI/burst"), Vector2(260, 260),
                               Vector4(1, 0.9f, 0.5f, 0.8f));
    Place(glow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    eng::Button* box = eng::UiBuilder::CreateButton("Box", surprise->transform(), "", Vector2(140, 140),
                                                    Sprite("Image/Icons/gift"));
    auto* image = box->GetComponent<eng::Image>();
    image->SetPreserveAspect(true);
    eng::Text* tap = Label("Tap", surprise->transform(), "OPEN!", 32, Vector2(180, 44), kWhite);
    Place(tap, {0.5f, 0}, {0.5f, 0}, {0, 0});

    // A child of the box, so it moves and scales with it. Ticket and coins share this spot and
    // both start hidden; the manager holds each of them separately to show the one that was won.
    eng::GameObject* prize = eng::UiBuilder::CreateElement("Prize", box->transform(), Vector2(170, 170));
    Place(prize, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60});
    eng::Image* ticket =
        Picture("Ticket", prize->transform(), Sprite("Image/Icons/ticket"), Vector2(130, 130));
    ticket->gameObject()->SetActive(false);
    eng::GameObject* coins = eng::UiBuilder::CreateElement("Coins", prize->transform(), Vector2(240, 90));
    Picture("CoinIcon", coins->transform(), Sprite("Image/Icons/coin"), Vector2(80, 80))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(-80, 0));
    DispNumberImage* number =
        DigitRow("CoinNumber", coins->transform(), 3, Vector2(48, 72), eng::TextAnchor::MiddleLeft);
    // The left edge is fixed at -34, so the number grows to the right. The 80-wide coin centred at
    // -80 ends at -40, which leaves a gap of 6.
    Place(number, {0.5f, 0.5f}, {0, 0.5f}, {-34, 0});
    coins->SetActive(false);

    result->SurpriseObj = surprise;
    result->SupriseBoxImage = image;
    result->OpenSprite = Sprite("Image/Icons/gift_open");
    result->ScratchItemObj = ticket->gameObject();
    result->CoinObj = coins;
    result->_DispSupriseNumberImage = number;
    // The offset matches that of Prize, so the coins fly from where the prize appears and not from
    // the middle of the box.
    result->SurpriseCoinStartNode = Node("SurpriseCoinStartNode", box->transform(), {0, 60});
    result->SurpriseFlashNode = Node("SurpriseFlashNode", box->transform(), {0, 0});
    // Hidden as a whole, while the box and its labels stay active inside it, so activating this
    // one object brings them back. The prize pictures have their own switches.
    surprise->SetActive(false);
    return box;
}

// A notice with no link to the manager of its own: the caller stores the returned object. It
// occupies nearly the same place as the surprise box (-790 against -765), so the two would overlap
// if shown together.
eng::GameObject* BuildScratchNotice(eng::Transform* panel) {
    eng::Image* notice = Panel("ScratchNotice", panel, "panel_dark", Vector2(540, 170));
    Place(notice, {0.5f, 1}, {0.5f, 0.5f}, {0, -790});
    Label("Caption", notice->transform(), "Tickets full! Try your luck", 34, Vector2(520, 50))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, 48));
    // Three tickets centred on the notice, at x = -100, 0 and 100; being 90 wide, they stand 10
    // apart.
    for (int i = 0; i < 3; ++i) {
        Picture("Ticket_" + std::to_string(i), notice->transform(), Sprite("Image/Icons/ticket"),
                Vector2(90, 90))
            ->rectTransform()
            ->SetAnchoredPosition(Vector2(-100.0f + 100.0f * static_cast<float>(i), -22));
    }
    notice->gameObject()->SetActive(false);
    return notice->gameObject();
}

}  // namespace

// The flow may be null: the screen is then built and wired to its manager, but nothing is
// registered that would show or start it.
ResultScreenBuilder::Objects ResultScreenBuilder::Build(TitleSceneFlowManager* flow) {
    eng::UiAnimProperties::RegisterAll();
    Objects out;
    // Lives until the function returns, so the creation, the wiring and the final switching off
    // all happen inside this scope.
    eng::Engine::BuildScope scope;

    // Everything of the screen sits under one root, so it is one screen to switch.
    out.screen = eng::GameObject::Create("ResultScreen");
    const EffectScreen effects =
        BuildEffectScreen(out.screen->transform(), "CoinCamera", "ResultCanvas", kCoinCameraPosition,
                          kEffectPlaneDistance, kCanvasSortingOrder);
    out.coinCamera = effects.camera;
    out.canvas = effects.canvas;
    // The whole window is dimmed; the screen keeps to the design box inside the safe
    // area, on the picture rather than on the bands beside it.
    out.canvas->GetComponent<eng::CanvasScaler>()->SetScreenMatchMode(
        eng::CanvasScaler::ScreenMatchMode::Expand);
    // A child of the canvas and not of the safe area, so it also covers the strips outside the
    // design box. The zero size does not matter, as the rectangle is stretched right after.
    eng::Image* shade = eng::UiBuilder::CreateImage("Shade", out.canvas->transform(), nullptr, Vector2(0, 0),
                                                    Vector4(0.04f, 0.06f, 0.16f, 0.72f));
    shade->rectTransform()->StretchToParent();
    shade->SetRaycastTarget(true);  // the board below takes no touches
    eng::GameObject* safeArea = Stretched("SafeArea", out.canvas->transform());
    safeArea->AddComponent<eng::SafeAreaFitter>();
    eng::GameObject* safe = eng::UiBuilder::CreateElement("DesignArea", safeArea->transform(), kDesignSize);
    Place(safe, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});

    // Sits on the root, so switching the screen off covers the manager as well. It has to be added
    // before the Build helpers below, which write into its fields.
    out.result = out.screen->AddComponent<ResultManager>();
    ResultManager* result = out.result;
    result->_ButtonManager = out.screen->AddComponent<ButtonManager>();
    result->CoinCamera = out.coinCamera;
    result->_TitleSceneFlowManager = flow;

    // The screen's own states play on the children of the design box.
    result->_ResultAnimator = AnimatorOn(safe, "ResultScreen");

    CounterAnimController* counter = BuildCoinCounter(safe->transform());
    result->_CounterAnimController = counter;
    eng::Transform* coinIcon = counter->transform()->Find("CoinIcon");
    // Coins fly to the icon in the counter; if the counter has no child of that name, they fly to
    // the counter itself, so the end node is set either way.
    result->CoinEndNode = coinIcon ? coinIcon->gameObject() : counter->gameObject();
    result->_ScratchItem = BuildTickets(safe->transform());
    result->_DispStageNumberImage = BuildStageNumber(
        safe->transform(), {Vector2(380, 110), 150, 48, Vector2(200, 100), 26, Vector2(52, 78), 30});

    // ---- clear ----------------------------------------------------------------------
    eng::GameObject* clear = Stretched("ClearPanel", safe->transform());
    eng::GameObject* completed = Stretched("Completed", clear->transform());
    Picture("Burst", completed->transform(), Sprite("Image/UI/burst"), Vector2(720, 720),
            Vector4(1, 0.92f, 0.55f, 0.55f))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, 220));
    // Stars at x = -150, 0 and 150; the middle one is larger (120 against 92) and 15 higher, which
    // gives the arc.
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 120.0f : 92.0f;
        eng::Image* star = Picture("Star_" + std::to_string(i), completed->transform(),
                                   Sprite("Image/Icons/star"), Vector2(size, size));
        Place(star, {0.5f, 1}, {0.5f, 0.5f},
              {-150.0f + 150.0f * static_cast<float>(i), i == 1 ? -335.0f : -350.0f});
    }
    Header(clear->transform(), "STAGE CLEAR!", kWhite);
    // The last stage's clear says so before the next stage turns out to be stage 1 again,
    // on a sash across the foot of the header, clear of the coins.
    eng::Image* allCleared =
        Panel("AllStagesCleared", clear->transform(), "button_blue", Vector2(480, 60), 28);
    // Covers -480 to -540: it overlaps the header's lower edge at -495 by 15 and stops 10 short of
    // the coin row, which begins at -550.
    Place(allCleared, {0.5f, 1}, {0.5f, 0.5f}, {0, -510});
    eng::Text* allText = Label("Caption", allCleared->transform(), "ALL STAGES CLEARED!", 34,
                               Vector2(450, 50), Vector4(1, 0.95f, 0.55f, 1));
    allText->SetResizeTextForBestFit(true);
    allText->SetResizeTextMinSize(24);
    allText->SetResizeTextMaxSize(36);
    allCleared->gameObject()->SetActive(false);
    result->AllStagesClearedObj = allCleared->gameObject();
    // The daily's clear says which day it was and how long the streak now runs.
    eng::Image* dailyCleared =
        Panel("DailyCleared", clear->transform(), "button_orange", Vector2(560, 60), 28);
    // Same place as the AllStagesCleared sash, so only one of them can be shown legibly at a time.
    Place(dailyCleared, {0.5f, 1}, {0.5f, 0.5f}, {0, -510});
    eng::Text* dailyText = Label("Caption", dailyCleared->transform(), "DAILY CLEARED!", 34, Vector2(530, 50),
                                 Vector4(1, 1, 1, 1));
    // The manager also gets the Text itself, since this caption varies. A longer one shrinks to as
    // little as 22 to stay within the 530-wide box.
    dailyText->SetResizeTextForBestFit(true);
    dailyText->SetResizeTextMinSize(22);
    dailyText->SetResizeTextMaxSize(34);
    dailyCleared->gameObject()->SetActive(false);
    result->DailyClearedObj = dailyCleared->gameObject();
    result->_DailyClearedText = dailyText;
    BuildCoinRow(clear->transform(), result);
    out.claimButton = BuildClaimButton(clear->transform(), result);
    eng::Text* offer = Label("Offer", out.claimButton->transform(), "WATCH A VIDEO FOR MORE COINS", 28,
                             Vector2(560, 40), Vector4(1, 0.93f, 0.6f, 1));
    // Anchored to the button's top edge with its own bottom edge 8 above it, so the line stays
    // over the button and is hidden along with it.
    Place(offer, {0.5f, 1}, {0.5f, 0}, {0, 8});
    out.surpriseButton = BuildSurpriseBox(clear->transform(), result);

    out.noThanksButton =
        TextButton("NoThanksButton", clear->transform(), "No thanks", "button_grey", Vector2(300, 90), 36);
    Place(out.noThanksButton, {0.5f, 1}, {0.5f, 0.5f}, {0, -1115});
    // Claim, next and scratch buttons all stand at -985. Only the claim button starts visible;
    // whoever shows another one has to hide it first, or they cover each other.
    out.nextButton =
        TextButton("NextButton", clear->transform(), "NEXT STAGE", "button_green", Vector2(480, 160), 60);
    Place(out.nextButton, {0.5f, 1}, {0.5f, 0.5f}, {0, -985});
    result->DisplayScratchItemObj = BuildScratchNotice(clear->transform());
    out.scratchButton =
        TextButton("ScratchButton", clear->transform(), "SCRATCH!", "button_orange", Vector2(480, 160), 60);
    Place(out.scratchButton, {0.5f, 1}, {0.5f, 0.5f}, {0, -985});
    result->ConfettiNode = eng::UiBuilder::CreateElement("ConfettiNode", clear->transform(), Vector2(10, 10));
    Place(result->ConfettiNode.Get(), {0.5f, 0}, {0.5f, 0.5f}, {0, 40});

    // ---- loss -----------------------------------------------------------------------
    eng::GameObject* loss = Stretched("LossPanel", safe->transform());
    Header(loss->transform(), "CRASH!", Vector4(1, 0.55f, 0.55f, 1));
    Label("Message", loss->transform(),
          "The trains did not make it.\nRETRY keeps your rails:\ntap one to take it back.", 40,
          Vector2(640, 200))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, -40));
    out.retryButton =
        TextButton("RetryButton", loss->transform(), "RETRY", "button_blue", Vector2(480, 160), 60);
    Place(out.retryButton, {0.5f, 1}, {0.5f, 0.5f}, {0, -985});
    out.skipButton =
        TextButton("TitleButton", loss->transform(), "TITLE", "button_grey", Vector2(300, 90), 36);
    Place(out.skipButton, {0.5f, 1}, {0.5f, 0.5f}, {0, -1115});
    loss->SetActive(false);

    // Slot 0 belongs to the clear and slot 1 to the loss, in the same order in each of the paired
    // arrays. A loss has no claim or next button, so those slots hold null and readers must check
    // for it.
    result->ResultObjectArray = {clear, loss};
    result->NoThanksButtonArray = {out.noThanksButton->gameObject(), out.skipButton->gameObject()};
    result->ClaimButtonArray = {out.claimButton->gameObject(), nullptr};
    result->NextButtonArray = {out.nextButton->gameObject(), nullptr};
    result->CompletedObjectArray = {completed};
    result->_ScratchButton = out.scratchButton->gameObject();
    // These wait for the manager to reveal them. The loss buttons are left active, as their whole
    // panel is hidden.
    out.nextButton->gameObject()->SetActive(false);
    out.scratchButton->gameObject()->SetActive(false);
    out.noThanksButton->gameObject()->SetActive(false);

    Bind(out.claimButton, result, &ResultManager::OnButtonReward);
    Bind(out.noThanksButton, result, &ResultManager::OnButtonGameClearNoThanks);
    Bind(out.surpriseButton, result, &ResultManager::OnButtonSurpriseBoxOpen);
    Bind(out.nextButton, result, &ResultManager::OnButtonNext);
    Bind(out.scratchButton, result, &ResultManager::OnButtonGarage);
    // The button captioned TITLE is the loss panel's counterpart of "No thanks", which is why it
    // shares slot 1 of that array.
    Bind(out.skipButton, result, &ResultManager::OnButtonGameOverNoThanks);
    Bind(out.retryButton, result, &ResultManager::OnButtonRetry);

    // Switched off only after everything is built and bound; the flow shows it through the entry
    // added below.
    out.screen->SetActive(false);
    if (flow) {
        flow->_ResultManager = out.result;
        // Appends without looking for an existing entry, so a second Build with the same flow
        // would list two result screens.
        flow->_ScreenInfoList.push_back({out.screen, GameFlowManager::eGameScene::RESULT});
        eng::Ref<ResultManager> target(out.result);
        flow->_ResultStartFunc = [target] {
            if (!target) return;
            // The saved total is read at each start, not at build time, so the counter opens with
            // the current value, or 0 when nothing is saved. This comes before ResultStart, so the
            // counter is set when the result begins; without a counter the result still starts.
            if (CounterAnimController* coins = target->getCounterAnimController_())
                coins->Setup(eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_TOTAL_COIN, 0), true,
                             CounterAnimController::ECOLOR::WHITE);
            target->ResultStart();
        };
    }
    return out;
}
