/*
 * Builds the skin shop of the title scene in code: the skin in use, a sideways strip of tiles, two
 * buying buttons and a second shelf with board looks. Build() lays everything out first, then
 * hands the pieces to the shop manager and lists the screen with the flow, as far as these are
 * given. It puts no tiles into the strip: the manager gets the strip and a tile template, which
 * RegisterTemplates has to have registered before. The board shelf runs on its own component and
 * shares the coin counter with the shop.
 */
#include "src/content/SkinSelectScreenBuilder.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimProperties.h"
#include "engine/ui/UiBuilder.h"
#include "src/common/GameLayers.h"
#include "src/content/MainGameBuilder.h"
#include "src/content/UiKit.h"
#include "src/economy/BoardLookData.h"
#include "src/economy/BoardLookShelf.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScrollPageMarkers.h"
#include "src/economy/ScrollRectControl.h"
#include "src/economy/SelectSkinData.h"
#include "src/economy/SkinPanel.h"
#include "src/economy/SkinPanelEvent.h"
#include "src/economy/SkinSelectManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/TitleSceneFlowManager.h"

namespace {

using namespace UiKit;
using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

// Far from the board and from the results' camera, so neither sees the other's effects.
const Vector3 kParticleCameraPosition{0, -6000, 0};
// Taken from the manager, so the strip laid out here and the manager's own use of the step cannot
// drift apart.
constexpr float kColumnStep = SkinSelectManager::kColumnStep;
// The gap is what the step leaves beside a tile, so tile plus gap is always exactly one step. The
// tile size has to stay below the step.
constexpr float kGap = kColumnStep - SkinSelectScreenBuilder::kTileSize;
constexpr float kViewHeight = 2 * SkinSelectScreenBuilder::kTileSize + kGap;

// Factory for one shop tile, registered by RegisterTemplates. It returns a root without a parent,
// with the SkinPanel on the root and its parts wired by pointer. The tile starts in its closed
// look and without a picture.
eng::GameObject* BuildPanelTemplate() {
    const float size = SkinSelectScreenBuilder::kTileSize;
    eng::GameObject* root = eng::UiBuilder::CreateElement("SkinPanel", nullptr, Vector2(size, size));
    auto* panel = root->AddComponent<SkinPanel>();
    panel->CloseBackgrooundSprite = Sliced("Image/UI/tile_locked", 40);
    panel->OpenBackgrooundSprite = Sliced("Image/UI/panel_blue", 40);
    panel->SelectBackgrooundSprite = Sliced("Image/UI/tile_selected", 40);

    // The face takes the tap; the block above it swallows taps while it is a target.
    eng::Image* face = eng::UiBuilder::CreateImage("Background", root->transform(),
                                                   panel->CloseBackgrooundSprite, Vector2(0, 0));
    face->rectTransform()->StretchToParent();
    face->SetRaycastTarget(true);
    // The tap handler has to be on the face, because the face is the raycast target; it reaches
    // the tile's logic on the root through this pointer.
    face->gameObject()->AddComponent<SkinPanelEvent>()->_SkinPanel = panel;
    // A child of the face, 24 smaller than the tile, so a border of 12 stays visible all round and
    // shows the state's background.
    eng::Image* picture = Picture("SkinImage", face->transform(), nullptr, Vector2(size - 24, size - 24));
    // Fully transparent, yet still hit by touches. It comes after the face and so lies above it;
    // created earlier, it could not hold back a tap.
    eng::Image* block = eng::UiBuilder::CreateImage("TouchBlock", root->transform(), nullptr, Vector2(0, 0),
                                                    Vector4(0, 0, 0, 0));
    block->rectTransform()->StretchToParent();
    block->SetRaycastTarget(true);

    panel->BackgroundImage = face;
    panel->SkinImage = picture;
    panel->TouchBlock = block;
    panel->SkinPanelAnimator = AnimatorOn(root, "SkinPanel");
    return root;
}

// Number of rows in the skin table, or 0 when the table is not available. Build() turns a 0 into
// one empty column, so the strip never gets a width of zero.
int SkinCount() {
    const SelectSkinData* table = SelectSkinData::GetInstance(SelectSkinData::TableName);
    return table ? static_cast<int>(table->Rows().size()) : 0;
}

// Connects a click to a member function of the shop manager. The Ref is tested at the moment of
// the click, so the call is skipped when it no longer yields a manager.
void Bind(eng::Button* button, SkinSelectManager* owner, void (SkinSelectManager::*fn)()) {
    eng::Ref<SkinSelectManager> target(owner);
    button->onClick.AddListener([target, fn] {
        if (target) (target.Get()->*fn)();
    });
}

// A buying button: its caption on top, then the icon that SetActiveStatus swaps, a coin
// and the price in a lit and a dimmed look.
struct BuyButton {
    eng::Button* button = nullptr;
    // The button's own background image, kept so that the shop can change it between the green and
    // the grey sprite.
    eng::Image* face = nullptr;
    eng::Image* icon = nullptr;
    // Both digit rows stand at the same spot, so one of them has to be hidden at any time or the
    // two prices would be drawn over each other.
    DispNumberImage* lit = nullptr;
    DispNumberImage* dim = nullptr;
};

// Builds one of the two buying buttons at the lower edge; `x` is the distance of its centre from
// the middle. Build() passes -170 and 170, which with a width of 320 leaves a gap of 20 between
// them. Nothing is bound here, since there may be no shop.
BuyButton BuildBuyButton(const std::string& name, eng::Transform* parent, const std::string& caption,
                         const std::string& icon, float x) {
    BuyButton out;
    out.button = eng::UiBuilder::CreateButton(name, parent, "", Vector2(320, 170),
                                              Sliced("Image/UI/button_green", 44));
    Place(out.button, {0.5f, 0}, {0.5f, 0.5f}, {x, 192});
    out.face = out.button->GetComponent<eng::Image>();
    eng::Text* label = Label("Caption", out.button->transform(), caption, 34, Vector2(300, 48));
    Place(label, {0.5f, 1}, {0.5f, 1}, {0, -14});
    // Icon, coin and price share one line at y -22. Across the button's half width of 160, the
    // icon covers -146 to -62, the coin -55 to 3, and three digits of 44 run from 8 to 140. A
    // fourth digit would end at 184, outside the button.
    out.icon = Picture("TextImage", out.button->transform(), Sprite(icon), Vector2(84, 84));
    Place(out.icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {-104, -22});
    Picture("Coin", out.button->transform(), Sprite("Image/Icons/coin"), Vector2(58, 58))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(-26, -22));
    // The pivot on the left edge fixes where the number begins.
    out.lit = DigitRow("Number", out.button->transform(), 3, Vector2(44, 66), eng::TextAnchor::MiddleLeft);
    Place(out.lit, {0.5f, 0.5f}, {0, 0.5f}, {8, -22});
    out.dim = DigitRow("NonActiveNumber", out.button->transform(), 3, Vector2(44, 66),
                       eng::TextAnchor::MiddleLeft, kDimmed);
    Place(out.dim, {0.5f, 0.5f}, {0, 0.5f}, {8, -22});
    return out;
}

// The second shelf, over the skins while it is open: one row per board look (row 0 each
// stage's own colour, "MIXED"), a swatch of its tiles, its name and its price or use.
BoardLookShelf* BuildBoardShelf(eng::GameObject* host, eng::Transform* root, CounterAnimController* counter) {
    // Builds the shelf and its rows once, from the table as it is at this moment. Without a table
    // `looks` is 0 and the shelf has just the "MIXED" row. The component goes on `host` and not on
    // the panel, so it stays active when the panel is switched off and can open it again.
    const BoardLookData* table = BoardLookData::GetInstance(BoardLookData::TableName);
    const size_t looks = table ? table->Rows().size() : 0;
    auto* shelf = host->AddComponent<BoardLookShelf>();
    shelf->LockedSprite = Sliced("Image/UI/tile_locked", 40);
    shelf->BuyableSprite = Sliced("Image/UI/button_green", 44);
    shelf->OwnedSprite = Sliced("Image/UI/panel_blue", 40);
    shelf->SelectedSprite = Sliced("Image/UI/tile_selected", 40);
    shelf->Counter = counter;

    eng::GameObject* panel = Stretched("BoardShelf", root);
    eng::Image* shade = eng::UiBuilder::CreateImage("Shade", panel->transform(), nullptr, Vector2(0, 0),
                                                    Vector4(0.02f, 0.04f, 0.12f, 0.8f));
    shade->rectTransform()->StretchToParent();
    // Stops touches beside the window, so the skins and buying buttons behind the open shelf
    // cannot be pressed.
    shade->SetRaycastTarget(true);
    constexpr float kRowHeight = 124, kRowStep = 138;
    // The window grows with the table. With 4 looks there are 5 rows and the height is 200 + 5 *
    // 138 = 890; the last row starts at 128 + 4 * 138 = 680 and ends at 804, leaving 86 below it.
    // That margin is the same for any number of looks.
    const float height = 200 + kRowStep * static_cast<float>(looks + 1);
    eng::Image* window = eng::UiBuilder::CreateImage(
        "Window", panel->transform(), Sliced("Image/UI/panel_window", 48), Vector2(640, height));
    Place(window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40});
    eng::Image* header = eng::UiBuilder::CreateImage("Header", window->transform(),
                                                     Sliced("Image/UI/panel_title", 40), Vector2(400, 110));
    header->SetRaycastTarget(false);
    Place(header, {0.5f, 1}, {0.5f, 0.5f}, {0, 0});
    Label("Caption", header->transform(), "BOARDS", 60, Vector2(380, 96));
    // The hint's centre lies 96 below the window's upper edge, whatever its height. It therefore
    // spans 74 to 118, between the header, which ends at 55, and the first row at 128.
    Label("Hint", window->transform(), "TILES FOR EVERY STAGE", 30, Vector2(600, 44),
          Vector4(0.3f, 0.2f, 0.1f, 1))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, height * 0.5f - 96));

    // Runs one past the table's size because row 0 is not in the table: row i shows table entry i
    // - 1. The test for i > 0 also protects the missing table, as the loop then ends after row 0.
    for (size_t i = 0; i <= looks; ++i) {
        const BoardLookData::Param* look = i > 0 ? &table->Rows()[i - 1] : nullptr;
        eng::Button* button = eng::UiBuilder::CreateButton("Look_" + std::to_string(i), window->transform(),
                                                           "", Vector2(560, kRowHeight), shelf->OwnedSprite);
        Place(button, {0.5f, 1}, {0.5f, 1}, {0, -128 - kRowStep * static_cast<float>(i)});
        // Only the colour of the material is used, so the swatch matches the tiles on the board.
        // Row 0 and a colour without a material get a white tint.
        const std::shared_ptr<eng::Material> tiles =
            look ? MainGameBuilder::PanelMaterial(look->Stage_Color) : nullptr;
        eng::Image* swatch =
            eng::UiBuilder::CreateImage("Swatch", button->transform(), Sliced("Image/UI/panel_blue", 40),
                                        Vector2(88, 88), tiles ? tiles->color : Vector4(1, 1, 1, 1));
        swatch->SetRaycastTarget(false);
        Place(swatch, {0, 0.5f}, {0, 0.5f}, {20, 0});
        if (!look) {
            // Each stage's own: the four tile colours in one swatch.
            constexpr const char* kColours[] = {"緑", "オレンジ", "白", "ピンク"};
            // q % 2 picks the column and q / 2 the line: 0 is upper left, 1 upper right, 2 lower
            // left, 3 lower right. Squares of 32 at 17 from the middle leave a gap of 2 and cover
            // 66 of the swatch's 88. The names are the keys PanelMaterial looks up, so they have
            // to match it exactly.
            for (int q = 0; q < 4; ++q) {
                const std::shared_ptr<eng::Material> m = MainGameBuilder::PanelMaterial(kColours[q]);
                eng::Image* quarter =
                    eng::UiBuilder::CreateImage("Quarter", swatch->transform(), nullptr, Vector2(32, 32),
                                                m ? m->color : Vector4(1, 1, 1, 1));
                quarter->SetRaycastTarget(false);
                Place(quarter, {0.5f, 0.5f}, {0.5f, 0.5f}, {q % 2 ? 17.0f : -17.0f, q / 2 ? -17.0f : 17.0f});
            }
        }
        eng::Text* name = Label("Name", button->transform(), look ? look->Name : "MIXED", 38,
                                Vector2(260, 56), Vector4(1, 1, 1, 1), eng::TextAnchor::MiddleLeft);
        Place(name, {0, 0.5f}, {0, 0.5f}, {126, 0});
        eng::Image* coin = Picture("Coin", button->transform(), Sprite("Image/Icons/coin"), Vector2(52, 52));
        Place(coin, {1, 0.5f}, {0.5f, 0.5f}, {-150, 0});
        // Aligned to the right and ending 30 before the edge. The coin's right side is 124 from
        // that edge, so a text of up to 94 units stays clear of it; the coin's object goes into
        // the row, which lets the shelf hide it for longer words.
        eng::Text* state = Label("State", button->transform(), "", 38, Vector2(200, 56), Vector4(1, 1, 1, 1),
                                 eng::TextAnchor::MiddleRight);
        Place(state, {1, 0.5f}, {1, 0.5f}, {-30, 0});
        // Rows and Prices run in parallel, and the position in both is the id given to OnPushRow.
        // They have to be filled together and in loop order, or a tap would be matched with
        // another row's price. Row 0 has the price 0.
        shelf->Rows.push_back({button, button->GetComponent<eng::Image>(), name, state, coin->gameObject()});
        shelf->Prices.push_back(look ? look->Price : 0);
        eng::Ref<BoardLookShelf> target(shelf);
        // Copied into the listener by value, so the row keeps its own number after the loop has
        // moved on.
        const int id = static_cast<int>(i);
        button->onClick.AddListener([target, id] {
            if (target) target->OnPushRow(id);
        });
    }
    eng::Button* close =
        SquareButton("CloseButton", window->transform(), "button_square_red", "Image/Icons/close", 104);
    Place(close, {0, 1}, {0.5f, 0.5f}, {36, -6});
    eng::Ref<BoardLookShelf> target(shelf);
    close->onClick.AddListener([target] {
        if (target) target->Close();
    });
    shelf->Panel = panel;
    // Hidden once all rows are in place; the boards button opens it through the component on the
    // screen object.
    panel->SetActive(false);
    return shelf;
}

}  // namespace

// Has to run before a Build() with a shop, which loads the template by this same path. The check
// for an existing entry allows repeated calls; the first registration stays.
void SkinSelectScreenBuilder::RegisterTemplates(eng::PrefabRegistry& registry) {
    const std::string path(kPanelTemplatePath);
    if (!registry.Contains(path)) registry.Register(path, BuildPanelTemplate);
}

// Both arguments may be null. Without a shop the screen is laid out, but the buying and back
// buttons do nothing; without a flow the screen is not listed and has no setup hook. The board
// shelf opens and closes in either case.
SkinSelectScreenBuilder::Objects SkinSelectScreenBuilder::Build(TitleSceneFlowManager* flow,
                                                                SkinSelectManager* shop) {
    eng::UiAnimProperties::RegisterAll();
    Objects out;
    eng::Engine::BuildScope scope;

    out.screen = eng::GameObject::Create("SkinSelectScreen");
    // Camera and canvas are both made below the screen object, so switching the screen off also
    // stops the camera.
    const EffectScreen effects =
        BuildEffectScreen(out.screen->transform(), "ParticleCamera", "SkinSelectCanvas",
                          kParticleCameraPosition, kEffectPlaneDistance, kCanvasSortingOrder);
    out.particleCamera = effects.camera;
    out.canvas = effects.canvas;
    out.canvas->GetComponent<eng::CanvasScaler>()->SetScreenMatchMode(
        eng::CanvasScaler::ScreenMatchMode::Expand);
    // The board stays faintly in view: a new skin shows on its trains at once.
    eng::Image* shade = eng::UiBuilder::CreateImage("Shade", out.canvas->transform(), nullptr, Vector2(0, 0),
                                                    Vector4(0.05f, 0.08f, 0.2f, 0.7f));
    shade->rectTransform()->StretchToParent();
    shade->SetRaycastTarget(true);
    eng::GameObject* safeArea = Stretched("SafeArea", out.canvas->transform());
    safeArea->AddComponent<eng::SafeAreaFitter>();
    eng::GameObject* area = eng::UiBuilder::CreateElement("DesignArea", safeArea->transform(), kDesignSize);
    Place(area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    // Allows the whole design area to be faded through one alpha. The "SkinSelect" animator is
    // attached to this same object further down; the shade, being outside the area, is not
    // affected.
    area->AddComponent<eng::CanvasGroup>();
    eng::Transform* root = area->transform();

    // ---- top: the way back and the coins ----------------------------------------------
    out.backButton = SquareButton("BackButton", root, "button_square_red", "Image/Icons/back", 128);
    Place(out.backButton, {0, 1}, {0, 1}, {24, -24});
    CounterAnimController* counter = BuildCoinCounter(root);
    // Moves the counter from its usual place to the right of the back button, which covers 24 to
    // 152 from the left edge; the counter starts at 176.
    Place(counter, {0, 1}, {0, 1}, {176, -40});

    eng::Image* header =
        eng::UiBuilder::CreateImage("Header", root, Sliced("Image/UI/panel_title", 40), Vector2(400, 110));
    header->SetRaycastTarget(false);
    Place(header, {0.5f, 1}, {0.5f, 0.5f}, {0, -205});
    Label("Shadow", header->transform(), "SKINS", 60, Vector2(380, 96), Vector4(0.35f, 0.15f, 0.05f, 0.55f))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(3, -4));
    Label("Caption", header->transform(), "SKINS", 60, Vector2(380, 96));

    // ---- the skin in use ---------------------------------------------------------------
    eng::GameObject* frame = eng::UiBuilder::CreateElement("SelectFrame", root, Vector2(270, 270));
    Place(frame, {0.5f, 1}, {0.5f, 0.5f}, {0, -400});
    Picture("Burst", frame->transform(), Sprite("Image/UI/burst"), Vector2(420, 420),
            Vector4(1, 0.92f, 0.55f, 0.45f));
    eng::Image* plate = eng::UiBuilder::CreateImage("Plate", frame->transform(),
                                                    Sliced("Image/UI/panel_window", 48), Vector2(262, 262));
    plate->SetRaycastTarget(false);
    // Empty for now. The shop gets this image through SelectSkinImage and has to set the sprite.
    eng::Image* selected = Picture("SelectSkinImage", plate->transform(), nullptr, Vector2(236, 236));
    eng::GameObject* changeNode =
        eng::UiBuilder::CreateElement("SkinChangeNode", frame->transform(), Vector2(10, 10));

    // ---- the strip of tiles ------------------------------------------------------------
    const int columns = std::max(1, (SkinCount() + 1) / 2);
    const float viewWidth = kColumnStep * static_cast<float>(kColumnsShown);
    eng::Image* box = eng::UiBuilder::CreateImage("StripBox", root, Sliced("Image/UI/panel_dark", 40),
                                                  Vector2(viewWidth + 44, kViewHeight + 56));
    Place(box, {0.5f, 1}, {0.5f, 1}, {0, -548});
    // The strip moves sideways only. Inertia is off, so a swipe does not carry it on past the
    // finger's release, while the elastic type lets it be pulled beyond its ends and brings it
    // back.
    auto* scroll = box->gameObject()->AddComponent<ScrollRectControl>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetInertia(false);
    scroll->SetMovementType(eng::ScrollRect::MovementType::Elastic);
    scroll->SlideSpd = 10.0f;
    eng::GameObject* viewport =
        eng::UiBuilder::CreateElement("Viewport", box->transform(), Vector2(viewWidth, kViewHeight));
    // Pivot at the upper left, shifted by half the width, which centres the viewport in the box.
    // The box is 56 taller than the view: 10 stay above it and 46 below, where the page dots go.
    Place(viewport, {0.5f, 1}, {0, 1}, {-viewWidth * 0.5f, -10});
    viewport->AddComponent<eng::RectMask2D>();
    eng::GameObject* strip =
        eng::UiBuilder::CreateElement("SkinPanelParent", viewport->transform(),
                                      Vector2(kColumnStep * static_cast<float>(columns), kViewHeight));
    // Fixed at the viewport's upper left, so the strip starts with its first column in view and
    // moves left by one step per column.
    Place(strip, {0, 1}, {0, 1}, {0, 0});
    auto* grid = strip->AddComponent<eng::GridLayoutGroup>();
    grid->SetCellSize(Vector2(kTileSize, kTileSize));
    grid->SetSpacing(Vector2(kGap, kGap));
    // Half a gap at both ends makes the total come out even: n tiles, n - 1 gaps and two halves
    // are exactly n steps, the width given to the strip. Each column thus fills one step, and
    // resting positions are multiples of it.
    grid->SetPadding(eng::RectOffset{kGap * 0.5f, kGap * 0.5f, 0, 0});
    // Fills downwards first: tile 0 is at the top, tile 1 below it, tile 2 at the top of the next
    // column. Skins next to each other in the table share a column.
    grid->SetStartAxis(eng::GridLayoutGroup::Axis::Vertical);
    grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(2);
    scroll->SetViewport(eng::RectTransform::Of(viewport));
    scroll->SetContent(eng::RectTransform::Of(strip));

    // One dot per resting place of the strip: each shifts it by a column.
    const int pages = std::max(1, columns - kColumnsShown + 1);
    eng::GameObject* dots = eng::UiBuilder::CreateElement("PageDots", box->transform(),
                                                          Vector2(36.0f * static_cast<float>(pages), 24));
    Place(dots, {0.5f, 0}, {0.5f, 0.5f}, {0, 21});
    for (int p = 0; p < pages; ++p) {
        eng::Image* dot = Picture("Page_" + std::to_string(p), dots->transform(),
                                  Sprite("Image/Particles/circle"), Vector2(18, 18), Vector4(1, 1, 1, 0.6f));
        // Each dot sits in the middle of its own cell of 36: dot 0 at 18, dot 1 at 54, dot 2 at
        // 90.
        Place(dot, {0, 0.5f}, {0.5f, 0.5f}, {18.0f + 36.0f * static_cast<float>(p), 0});
    }
    // The scroll control needs the dots' parent, and the markers need the scroll control, so the
    // two are linked in both directions.
    scroll->_ContentListObj = dots;
    dots->AddComponent<ScrollPageMarkers>()->_ScrollRectControl = scroll;
    out.scroll = scroll;

    // ---- buying ------------------------------------------------------------------------
    const BuyButton coin = BuildBuyButton("GetCoinButton", root, "FREE COINS", "Image/Icons/video", -170);
    const BuyButton skin = BuildBuyButton("GetSkinButton", root, "NEW SKIN", "Image/Icons/gift", 170);
    out.getCoinButton = coin.button;
    out.getSkinButton = skin.button;
    // An empty point on the button that moves along with it. The shop gets it as the coins' start,
    // with the counter's icon as their end.
    eng::GameObject* coinStart =
        eng::UiBuilder::CreateElement("CoinStartNode", coin.button->transform(), Vector2(10, 10));

    // Over everything of the screen: while a routine runs, nothing else starts.
    // ---- the second shelf -----------------------------------------------------------------
    out.boardsButton = SquareButton("BoardsButton", root, "button_square_green", "Image/Icons/star", 128);
    Place(out.boardsButton, {1, 1}, {1, 1}, {-24, -24});
    Label("Caption", out.boardsButton->transform(), "BOARDS", 26, Vector2(128, 36))
        ->rectTransform()
        ->SetAnchoredPosition(Vector2(0, -80));
    // Made after the rest of the design area, so the open shelf covers it. It gets the same
    // counter as the shop, which keeps one coin display for both kinds of purchase.
    out.boards = BuildBoardShelf(out.screen, root, counter);
    {
        eng::Ref<BoardLookShelf> target(out.boards);
        out.boardsButton->onClick.AddListener([target] {
            if (target) target->Open();
        });
    }

    // The last child of the canvas and outside the safe area, so it covers the whole window,
    // including an open board shelf. It is invisible and starts switched off; the shop turns it on
    // through AllTouchBlockObj.
    eng::Image* blocker = eng::UiBuilder::CreateImage("AllTouchBlockObj", out.canvas->transform(), nullptr,
                                                      Vector2(0, 0), Vector4(0, 0, 0, 0));
    blocker->rectTransform()->StretchToParent();
    blocker->SetRaycastTarget(true);
    blocker->gameObject()->SetActive(false);

    if (shop) {
        shop->ActiveButtonSprite = Sliced("Image/UI/button_green", 44);
        shop->NonActiveButtonSprite = Sliced("Image/UI/button_grey", 44);
        // Both states share one icon here, so a button that cannot be used differs by its grey
        // face and dimmed digits alone.
        shop->ActiveCoinTextSprite = Sprite("Image/Icons/video");
        shop->NonActiveCoinTextSprite = shop->ActiveCoinTextSprite;
        shop->ActiveSkinTextSprite = Sprite("Image/Icons/gift");
        shop->NonActiveSkinTextSprite = shop->ActiveSkinTextSprite;
        shop->_CounterAnimController = counter;
        shop->_ActiveGetCoinNumber = coin.lit;
        shop->_NonActiveGetCoinNumber = coin.dim;
        shop->_ActiveGetSkinNumber = skin.lit;
        shop->_NonActiveGetSkinNumber = skin.dim;
        shop->SkinPanelParent = eng::RectTransform::Of(strip);
        // Finds the tile only if RegisterTemplates has run on the registry in use.
        shop->SkinPanelObj = eng::Resources::LoadPrefab(std::string(kPanelTemplatePath));
        shop->SelectSkinImage = selected;
        shop->AllTouchBlockObj = blocker->gameObject();
        shop->GetCoinButton = coin.button;
        shop->GetCoinButtonImage = coin.face;
        shop->GetCoinTextImage = coin.icon;
        shop->GetSkinButton = skin.button;
        shop->GetSkinButtonImage = skin.face;
        shop->GetSkinTextImage = skin.icon;
        shop->SelectSkinAnimator = AnimatorOn(area, "SkinSelect");
        shop->_TitleSceneFlowManager = flow;
        shop->ParticleCamera = out.particleCamera;
        shop->CoinStartNode = coinStart;
        // Uses the counter's icon as the target, or the counter itself when no child has that
        // name, so the end node is never null.
        eng::Transform* coinIcon = counter->transform()->Find("CoinIcon");
        shop->CoinEndNode = coinIcon ? coinIcon->gameObject() : counter->gameObject();
        shop->SkinChangeNode = changeNode;
        shop->_ScrollRectControl = scroll;
        Bind(coin.button, shop, &SkinSelectManager::OnPushGetCoin);
        // Set only together with a shop; the shelf's rows and its close button are wired
        // regardless.
        out.boards->Shop = shop;
        Bind(skin.button, shop, &SkinSelectManager::OnPushGetSkin);
        Bind(out.backButton, shop, &SkinSelectManager::OnPushChangeTitleScene);
    }

    // Switched off after the wiring is complete and still inside the build scope.
    out.screen->SetActive(false);
    // Lists the screen under SKIN_CHANGE and leaves a hook that calls SelectSkinInit() on the
    // shop. With a null shop the hook is still set, but its test makes it do nothing.
    if (flow) {
        flow->_SkinSelectManager = shop;
        flow->_ScreenInfoList.push_back({out.screen, GameFlowManager::eGameScene::SKIN_CHANGE});
        eng::Ref<SkinSelectManager> target(shop);
        flow->_SkinSelectSetupFunc = [target] {
            if (target) target->SelectSkinInit();
        };
    }
    return out;
}
