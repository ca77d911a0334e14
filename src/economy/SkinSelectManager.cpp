/*
 * Runs the skin shop: builds one tile per row of the skin table, sells a random unowned skin for
 * coins, pays coins for a watched ad and swaps the skin in use. PlayerPrefs holds the lasting
 * state (coin total, one status per skin number, the selected skin), while GetSkinIndexList
 * mirrors the unowned skins and its length picks the current price. SelectSkinInit has to run
 * first, as it fills that list, the tiles and the prices. The longer steps are routines that raise
 * the touch blocker at their start and lower it at their end.
 */
#include "src/economy/SkinSelectManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/anim/AnimHash.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/economy/CoinFlight.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/PriceData.h"
#include "src/economy/ScrollRectControl.h"
#include "src/economy/SelectSkinData.h"
#include "src/economy/SkinPanel.h"
#include "src/game/MainGameManager.h"
#include "src/media/AudioManager.h"
#include "src/media/ParticleManager.h"
#include "src/services/AdManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"

namespace {

using STATUS = SkinPanel::STATUS;
using Particle = ParticleManager::ePARTICLE_TYPE;
using WindowId = Window::WindowSystem::eWindowListId;

// Skin numbers start at 1, and a player without a save counts as using skin 1.
int SelectedSkin() { return eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SELECT_SKIN_NUM, 1); }
int TotalCoin() { return eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_TOTAL_COIN, 0); }

// Pads to three digits to match the asset names: 7 gives "007" and 42 gives "042". A number above
// 999 keeps all its digits.
std::string ThreeDigits(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}

void PlaySe(AudioManager::SEList se) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(se);
}

void SetNumber(const eng::Ref<DispNumberImage>& display, int number) {
    if (DispNumberImage* d = display.Get()) d->DispCountDown(number);
}

void Show(const eng::Ref<DispNumberImage>& display, bool show) {
    if (DispNumberImage* d = display.Get()) d->gameObject()->SetActive(show);
}

void LoadTitleScene() { eng::Engine::Current().LoadScene("TitleScene"); }

}  // namespace

// ---- models -------------------------------------------------------------------------

std::optional<eng::Prefab> SkinSelectManager::SetTrainObject() const {
    // The model follows the stored selection and not SkinSelectNum, so a change of skin must be
    // written to PlayerPrefs before the model is loaded again.
    const std::string path = std::string(ConstDefine::SKIN_TRAIN3D_FILENAME) + ThreeDigits(SelectedSkin());
    eng::Log::Info("SetTrainObject : " + path);
    return eng::Resources::LoadPrefab(path);
}

std::optional<eng::Prefab> SkinSelectManager::SetRearObject() const {
    const SelectSkinData* table = SelectSkinData::GetInstance(SelectSkinData::TableName);
    if (!table) return std::nullopt;
    const auto& rows = table->Rows();
    eng::Log::Info("SelectSkinData : " + std::to_string(rows.size()));
    const int selected = SelectedSkin();
    // The stored number is checked before it becomes a row index. With 20 rows, 1 to 20 pass,
    // while 0 or 21 yields no prefab.
    if (selected < 1 || static_cast<size_t>(selected) > rows.size()) {
        eng::Log::Warning("SetRearObject : no skin row for " + std::to_string(selected));
        return std::nullopt;
    }
    // Skin n sits in row n - 1, so skin 3 reads rows[2]. The path is built from that row's RearNum
    // and not from the skin number, so several skins can share one rear model.
    const std::string path = std::string(ConstDefine::SKIN_REAR3D_FILENAME) +
                             ThreeDigits(rows[static_cast<size_t>(selected - 1)].RearNum);
    eng::Log::Info("SetRearObject : " + path);
    return eng::Resources::LoadPrefab(path);
}

// ---- helpers ------------------------------------------------------------------------

std::string SkinSelectManager::SkinPicturePath(int index) {
    return std::string(ConstDefine::SKIN_TRAIN2D_FILENAME) + ThreeDigits(index);
}

// Finds the strip's local x that brings skin id into view, with two skins to a column. Ids 1 and 2
// give 0 columns, 3 and 4 give 1, 5 and 6 give 2, each moving the strip one kColumnStep further
// left. The result is then held within the strip's width and, when known, its reach.
float SkinSelectManager::StripTargetX(int id, float stripWidth, std::optional<float> reach) {
    float target = std::ceil(static_cast<float>(id) * 0.5f - 1.0f) * -kColumnStep;
    if (target < -stripWidth) target = -stripWidth;
    // The scroll view would pull a strip beyond its reach back while it moves, and the
    // move would never arrive.
    if (reach && target < *reach) target = *reach;
    // The target is never exactly 0: the first column, or a strip with no room to scroll, ends at
    // -1 instead.
    if (target == 0.0f) target = -1.0f;
    return target;
}

// Looks a price up by row position, counted from 0. A missing table or a position outside the rows
// is logged and gives no price.
std::optional<int> SkinSelectManager::PriceAtPosition(int position) const {
    const auto* rows = _PriceData ? &_PriceData->Rows() : nullptr;
    if (!rows || position < 0 || static_cast<size_t>(position) >= rows->size()) {
        eng::Log::Error("PriceDataに" + std::to_string(position) + "番目の行がありません");
        return std::nullopt;
    }
    return (*rows)[static_cast<size_t>(position)].Price;
}

// Looks the price up by the number of skins still unowned, matched against RemainingNum, and takes
// the first row that fits. This is the amount a purchase charges.
std::optional<int> SkinSelectManager::CurrentPrice() const {
    if (!_PriceData) return std::nullopt;
    const int unowned = static_cast<int>(GetSkinIndexList.size());
    for (const PriceData::Param& row : _PriceData->Rows()) {
        if (row.RemainingNum == unowned) return row.Price;
    }
    return std::nullopt;
}

// Skin numbers start at 1 and array slots at 0, so skin 1 is slot 0. A number out of range gives
// null, as does a slot whose tile was not built, so callers have to check the result.
SkinPanel* SkinSelectManager::Panel(int index) const {
    if (index < 1 || static_cast<size_t>(index) > _SkinPanelArray.size()) return nullptr;
    return _SkinPanelArray[static_cast<size_t>(index - 1)].Get();
}

void SkinSelectManager::ShowTouchBlock(bool show) {
    if (eng::GameObject* block = AllTouchBlockObj.Get()) block->SetActive(show);
}

bool SkinSelectManager::IsRewardLoaded() const {
    AdManager* ads = AdManager::Instance();
    return ads && ads->IsLoadRewarded();
}

// Only ever switches the skin button off, so callers that want it lit must light it first and then
// call this. The price is read at position count - 1: with 5 skins unowned it is row 4. That
// agrees with CurrentPrice only while the rows are ordered by RemainingNum, starting at 1.
void SkinSelectManager::CheckSkinButtonPrice() {
    // With nothing left to buy the position would be -1, which PriceAtPosition logs as an error.
    if (GetSkinIndexList.empty()) return;
    const std::optional<int> price = PriceAtPosition(static_cast<int>(GetSkinIndexList.size()) - 1);
    if (!price || TotalCoin() < *price) SetActiveStatusSkinButton(false);
}

// The furthest left the strip may go before its right edge leaves the viewport's. A viewport 600
// wide over a strip 1500 wide gives -900; a strip narrower than the viewport would give a positive
// value, which is cut to 0.
std::optional<float> SkinSelectManager::StripReach() const {
    eng::RectTransform* strip = SkinPanelParent.Get();
    ScrollRectControl* view = _ScrollRectControl.Get();
    if (!strip || !view || !view->viewport()) return std::nullopt;
    return std::min(0.0f, view->viewport()->rect().width - strip->rect().width);
}

// Tells the scroll view which page it now rests on after code has moved the strip. Otherwise the
// next drag would be measured from the old page and could slide the strip back there.
void SkinSelectManager::KeepScrollPage() {
    if (ScrollRectControl* view = _ScrollRectControl.Get())
        view->CurrenPage(view->NearestPage(view->horizontalNormalizedPosition()));
}

void SkinSelectManager::DestroyTiles() {
    for (const eng::Ref<SkinPanel>& tile : _SkinPanelArray) {
        if (SkinPanel* panel = tile.Get()) eng::Destroy(panel->gameObject());
    }
    _SkinPanelArray.clear();
    // The second pass removes objects that never got an array slot, such as an instance that
    // turned out to have no SkinPanel.
    if (eng::RectTransform* strip = SkinPanelParent.Get()) {
        for (eng::Transform* child : strip->transform()->children()) eng::Destroy(child->gameObject());
    }
}

// The animator reference and the state name are taken by value because the coroutine outlives the
// call that started it.
eng::Routine SkinSelectManager::PlayAndWait(eng::Ref<eng::Animator> animator, std::string state) {
    // Without the animator or its state the wait would never end and the blocker would
    // stay for good.
    if (!animator || !animator->HasState(0, eng::AnimHash(state))) {
        eng::Log::Warning("SkinSelect: no animation state " + state);
        co_return;
    }
    animator->Play(state, 0);
    co_await GlobalFunctionManager::WaitEndAnimRoutine(animator, state);
}

// ---- opening ------------------------------------------------------------------------

void SkinSelectManager::SelectSkinInit() { StartRoutine(SelectSkinInitRoutine()); }

// Points the rewarded ad events at this shop, dropping the handlers set before. The lambdas
// capture a bare this, hence the WhileAlive wrapper around each of them.
void SkinSelectManager::InstallAdHandlers() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    ads->ClearRewardedCallbacks();
    ads->cbHandleOnRewardedAdDismissed =
        AdManager::WhileAlive(this, [this](const std::string& unit) { Dismissed(unit); });
    ads->cbHandleOnRewardedAdReceivedReward = AdManager::WhileAlive(
        this,
        [this](const std::string& unit, const eng::sdk::AdReward& reward) { ReceivedReward(unit, reward); });
    ads->cbHandleOnRewardedAdLoaded =
        AdManager::WhileAlive(this, [this](const std::string& unit) { RewardLoaded(unit); });
    ads->cbHandleOnRewardedAdFailed =
        AdManager::WhileAlive(this, [this](const std::string& unit, int code) { RewardFailed(unit, code); });
    // A failed load and a failed display end in the same handler, since both need the buttons and
    // the blocker put back.
    ads->cbHandleOnRewardedAdFailedToDisplay =
        AdManager::WhileAlive(this, [this](const std::string& unit, int code) { RewardFailed(unit, code); });
}

// Opens the shop in a fixed order: old tiles go, new ones are built from the saved statuses, the
// selection and buttons are settled, and only then do the entry animations play. The blocker stays
// up throughout, so no tap reaches a half-built strip.
eng::Routine SkinSelectManager::SelectSkinInitRoutine() {
    ShowTouchBlock(true);
    InstallAdHandlers();

    _PriceData = PriceData::GetInstance(PriceData::TableName);
    const SelectSkinData* table = SelectSkinData::GetInstance(SelectSkinData::TableName);
    const int count = table ? static_cast<int>(table->Rows().size()) : 0;
    // A second opening without leaving must not stack a second set of tiles.
    DestroyTiles();
    GetSkinIndexList.clear();
    if (eng::RectTransform* strip = SkinPanelParent.Get()) {
        // Only x is reset, so the strip starts at its first column and keeps its height and depth.
        const eng::Vector3 at = strip->transform()->localPosition();
        strip->transform()->SetLocalPosition(eng::Vector3(0, at.y, at.z));
    }
    KeepScrollPage();
    // All slots exist before any tile is built, so skin i stays in slot i - 1 even when an earlier
    // tile fails.
    _SkinPanelArray.assign(static_cast<size_t>(count), eng::Ref<SkinPanel>());

    // Tells a first visit from a later one. On a first visit each skin is stored as closed below
    // and skin 1 is then given to the player.
    const bool saved = eng::PlayerPrefs::HasKey(ConstDefine::SAVENAME_SKINDATA);
    for (int i = 1; i <= count; ++i) {
        eng::GameObject* object = nullptr;
        if (SkinPanelObj) {
            eng::Transform* strip = SkinPanelParent ? SkinPanelParent->transform() : nullptr;
            object = eng::Instantiate(*SkinPanelObj, strip);
        }
        SkinPanel* panel = object ? object->GetComponent<SkinPanel>() : nullptr;
        if (!panel) {
            eng::Log::Error("スキンパネルを作成できませんでした");
            continue;
        }
        object->transform()->SetLocalPosition(eng::Vector3(0, 0, 0));
        object->transform()->SetLocalScale(eng::Vector3(1, 1, 1));
        object->transform()->SetLocalRotation(eng::Quat(0, 0, 0, 1));
        if (eng::Animator* animator = panel->_SkinPanelAnimator()) animator->Play("SkinPanelIn");
        _SkinPanelArray[static_cast<size_t>(i - 1)] = eng::Ref<SkinPanel>(panel);
        panel->SetSkinSelectManager(this);
        const std::string key = std::to_string(i);
        if (saved) {
            // A skin without a key reads as 0, which is Close. A row added to the table after the
            // save was made therefore shows up as unowned and can be bought.
            const int value = eng::PlayerPrefs::GetInt(key, 0);
            if (value == static_cast<int>(STATUS::Select)) {
                panel->InitSkinPanel(i, STATUS::Select);
            } else if (value == static_cast<int>(STATUS::Open)) {
                panel->InitSkinPanel(i, STATUS::Open);
            } else if (value == static_cast<int>(STATUS::Close)) {
                panel->InitSkinPanel(i, STATUS::Close);
                GetSkinIndexList.push_back(i);
            } else {
                eng::Log::Warning("スキン" + key + "のセーブデータが不正です: " + std::to_string(value));
            }
        } else {
            eng::Log::Info("スキン選択のセーブデータがありません");
            panel->InitSkinPanel(i, STATUS::Close);
            GetSkinIndexList.push_back(i);
            eng::PlayerPrefs::SetInt(key, static_cast<int>(STATUS::Close));
        }
        const std::string picture = SkinPicturePath(panel->_SkinIndex());
        eng::Log::Info(picture);
        if (eng::Image* image = panel->_SkinImage()) image->SetSprite(eng::SpriteLibrary::Load(picture));
    }

    if (saved) {
        // The picture comes from the tile's own image, so this has to follow the loop that loads
        // the sprites. If several skins were stored as selected, the highest number would win.
        for (int j = 1; j <= count; ++j) {
            if (eng::PlayerPrefs::GetInt(std::to_string(j), 0) != static_cast<int>(STATUS::Select)) continue;
            SkinSelectNum = j;
            SkinPanel* panel = Panel(j);
            if (SelectSkinImage && panel && panel->_SkinImage())
                SelectSkinImage->SetSprite(panel->_SkinImage()->sprite());
        }
    } else {
        // From the next opening on, the stored statuses are used instead of this first-visit
        // setup.
        eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SKINDATA, 1);
        if (SkinPanel* first = Panel(1)) {
            first->SetSkinPanel(STATUS::Select);
            if (SelectSkinImage && first->_SkinImage())
                SelectSkinImage->SetSprite(first->_SkinImage()->sprite());
        }
        // The list was filled in ascending order, so skin 1 is at the front once its tile was
        // built. It must leave the list, or it could be drawn and paid for although the player has
        // it.
        if (!GetSkinIndexList.empty()) GetSkinIndexList.erase(GetSkinIndexList.begin());
        eng::PlayerPrefs::SetInt("1", static_cast<int>(STATUS::Select));
        SkinSelectNum = 1;
    }

    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SELECT_SKIN_NUM, SkinSelectNum);
    eng::PlayerPrefs::Save();
    if (CounterAnimController* counter = _CounterAnimController.Get())
        counter->Setup(TotalCoin(), true, CounterAnimController::ECOLOR::WHITE);

    if (!GetSkinIndexList.empty()) {
        // The coin button depends on a loaded ad, the skin button on the coins. The latter is lit
        // first because CheckSkinButtonPrice can only turn it off.
        SetActiveStatusCoinButton(IsRewardLoaded());
        SetActiveStatusSkinButton(true);
        CheckSkinButtonPrice();
    } else {
        SetActiveStatusCoinButton(false);
        SetActiveStatusSkinButton(false);
    }
    SetPrice();

    co_await PlayAndWait(SelectSkinAnimator, "Wait");
    co_await PlayAndWait(SelectSkinAnimator, "SelectSkinIn_Menu");
    // The tiles all started SkinPanelIn in the same loop, so waiting for the first one stands for
    // the whole strip.
    if (SkinPanel* first = Panel(1); first && first->_SkinPanelAnimator())
        co_await GlobalFunctionManager::WaitEndAnimRoutine(
            eng::Ref<eng::Animator>(first->_SkinPanelAnimator()), "SkinPanelIn");
    co_await PlayAndWait(SelectSkinAnimator, "SelectSkinIn_Button");
    // An ad that finished loading while the screen came in found it busy.
    if (!GetSkinIndexList.empty() && IsRewardLoaded()) SetActiveStatusCoinButton(true);
    ShowTouchBlock(false);
}

// ---- prices and buttons -------------------------------------------------------------

void SkinSelectManager::SetPrice() {
    // Nothing is left to buy, so both buttons read 0, and GetCoin and PriceNum keep their last
    // values.
    if (GetSkinIndexList.empty()) {
        SetCoinNumber(0);
        SetSkinNumber(0);
        return;
    }
    const int unowned = static_cast<int>(GetSkinIndexList.size());
    bool found = false;
    static const std::vector<PriceData::Param> none;
    // Without a price table the loop runs over an empty list and ends in the error below.
    for (const PriceData::Param& row : _PriceData ? _PriceData->Rows() : none) {
        if (row.RemainingNum != unowned) continue;
        found = true;
        SetCoinNumber(row.Price);
        SetSkinNumber(row.Price);
        // One watched ad pays exactly the current price. With 5 skins unowned and a row of
        // RemainingNum 5 and Price 300, both buttons show 300 and the ad is worth 300.
        GetCoin = row.Price;
        PriceNum = row.Price;
    }
    if (!found) eng::Log::Error("PriceDataに残り" + std::to_string(unowned) + "個の価格がありません");
}

void SkinSelectManager::SetCoinNumber(int number) {
    // Both the lit and the dim display get the number, so switching the button's look later needs
    // no new number.
    SetNumber(_ActiveGetCoinNumber, number);
    SetNumber(_NonActiveGetCoinNumber, number);
}

void SkinSelectManager::SetSkinNumber(int number) {
    SetNumber(_ActiveGetSkinNumber, number);
    SetNumber(_NonActiveGetSkinNumber, number);
}

void SkinSelectManager::SetActiveStatusCoinButton(bool status) {
    SetButtonLook(status, GetCoinButton, GetCoinButtonImage, GetCoinTextImage,
                  status ? ActiveCoinTextSprite : NonActiveCoinTextSprite, _ActiveGetCoinNumber,
                  _NonActiveGetCoinNumber);
}

void SkinSelectManager::SetActiveStatusSkinButton(bool status) {
    SetButtonLook(status, GetSkinButton, GetSkinButtonImage, GetSkinTextImage,
                  status ? ActiveSkinTextSprite : NonActiveSkinTextSprite, _ActiveGetSkinNumber,
                  _NonActiveGetSkinNumber);
}

// Shared by both buttons: changes face, text and touch together and shows exactly one of the two
// number displays. References left unset are skipped.
void SkinSelectManager::SetButtonLook(bool status, const eng::Ref<eng::Button>& button,
                                      const eng::Ref<eng::Image>& face, const eng::Ref<eng::Image>& text,
                                      const std::shared_ptr<eng::Sprite>& textSprite,
                                      const eng::Ref<DispNumberImage>& lit,
                                      const eng::Ref<DispNumberImage>& dim) {
    if (face) face->SetSprite(status ? ActiveButtonSprite : NonActiveButtonSprite);
    if (text) text->SetSprite(textSprite);
    Show(lit, status);
    Show(dim, !status);
    if (button) button->SetInteractable(status);
}

// ---- selecting ----------------------------------------------------------------------

void SkinSelectManager::SkinChange(int index) {
    if (ParticleManager* particles = ParticleManager::Instance()) {
        particles->CreateParticle(Particle::FLASH_SMALL,
                                  SkinChangeNode ? SkinChangeNode->transform() : nullptr, std::nullopt,
                                  kEffectOrder, "Particle2D");
    }
    eng::Log::Info("SkinSelectNum : " + std::to_string(SkinSelectNum));
    // Choosing the skin already in use must not turn its tile to the merely owned look. The new
    // tile's look is not set here; GetSkinRoutine does that just before its call.
    if (SkinPanel* old = Panel(SkinSelectNum); old && SkinSelectNum != index) old->SetSkinPanel(STATUS::Open);
    // The order of the two status writes matters when index equals SkinSelectNum: Open goes in
    // first and Select replaces it. The other way round, no skin would be stored as selected.
    eng::PlayerPrefs::SetInt(std::to_string(SkinSelectNum), static_cast<int>(STATUS::Open));
    SkinSelectNum = index;
    eng::PlayerPrefs::SetInt(std::to_string(index), static_cast<int>(STATUS::Select));
    if (SkinPanel* chosen = Panel(index); chosen && chosen->_SkinImage() && SelectSkinImage)
        SelectSkinImage->SetSprite(chosen->_SkinImage()->sprite());
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SELECT_SKIN_NUM, index);
    eng::PlayerPrefs::Save();
    // The title flow's game manager is preferred, and the global instance steps in when the flow
    // is not set or has none.
    MainGameManager* game = _TitleSceneFlowManager ? _TitleSceneFlowManager->getMainGameManager() : nullptr;
    if (!game) game = MainGameManager::Instance();
    // Comes after the store is written, because SetTrainObject and SetRearObject read the selected
    // number from PlayerPrefs.
    if (game) game->ChangeTrainModel();
}

// ---- buying -------------------------------------------------------------------------

void SkinSelectManager::OnPushGetSkin() {
    PlaySe(AudioManager::SEList::puyon1);
    StartRoutine(GetSkinRoutine());
}

// Buys one random unowned skin: checks the price, stores payment and skin together, scrolls to the
// tile, then updates the tiles, the list and the buttons and shows the prize window. The early
// exits come before the blocker goes up, so they leave nothing to undo.
eng::Routine SkinSelectManager::GetSkinRoutine() {
    if (GetSkinIndexList.empty()) co_return;
    const int unowned = static_cast<int>(GetSkinIndexList.size());
    const std::optional<int> price = CurrentPrice();
    // The button is off when the coins do not reach the price, but nothing may ever
    // take the total below 0.
    if (!price) {
        eng::Log::Error("PriceDataに残り" + std::to_string(unowned) + "個の価格がありません。購入できません");
        co_return;
    }
    if (TotalCoin() < *price) {
        eng::Log::Warning("コインが足りません: " + std::to_string(TotalCoin()) + " < " +
                          std::to_string(*price));
        SetActiveStatusSkinButton(false);
        co_return;
    }
    // k is a position in the list and id the skin number found there. With the list {2, 5, 9}, k =
    // 1 gives skin 5. The list must not change until the erase below, which removes by k after
    // several frames may have passed.
    const int k = eng::Random::Range(0, unowned);
    const int id = GetSkinIndexList[static_cast<size_t>(k)];
    ShowTouchBlock(true);

    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_TOTAL_COIN, TotalCoin() - *price);
    // Paid, owned and put in use reach the store in one flush: a kill while the strip
    // moves must not keep the coins and lose the skin.
    eng::PlayerPrefs::SetInt(std::to_string(SkinSelectNum), static_cast<int>(STATUS::Open));
    eng::PlayerPrefs::SetInt(std::to_string(id), static_cast<int>(STATUS::Select));
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SELECT_SKIN_NUM, id);
    eng::PlayerPrefs::Save();
    // The counter is lowered by the price from its own target, so a count still running keeps its
    // course and ends that much lower.
    if (CounterAnimController* counter = _CounterAnimController.Get())
        counter->TargetParam(counter->TargetParam() - *price);

    // A slide still under way would go on moving the strip against the loop below.
    if (ScrollRectControl* view = _ScrollRectControl.Get()) view->StopSlide();
    if (eng::RectTransform* strip = SkinPanelParent.Get()) {
        const float target = StripTargetX(id, strip->rect().width, StripReach());
        eng::Transform* t = strip->transform();
        // Moves at most kStripSpeed per frame, whatever the frame time. The clamp shortens the
        // last step to the distance left, so the strip does not swing past the target. The loop
        // ends only on an exact match, which is why the target must lie where the scroll view lets
        // the strip rest.
        while (t->localPosition().x != target) {
            const eng::Vector3 at = t->localPosition();
            const float step = std::clamp(target - at.x, -kStripSpeed, kStripSpeed);
            t->SetLocalPosition(eng::Vector3(at.x + step, at.y, at.z));
            co_await eng::NextFrame{};
        }
        KeepScrollPage();
    }

    // A skin just bought is the one the player wants to see on the board.
    SkinPanel* won = Panel(id);
    if (won) won->SetSkinPanel(STATUS::Select);
    // SkinSelectNum still names the previous skin here, which is how SkinChange knows which tile
    // to set back to Open.
    SkinChange(id);
    // The shorter list has to be in place before the button check and SetPrice, since both take
    // the next price from its length.
    GetSkinIndexList.erase(GetSkinIndexList.begin() + k);
    if (!GetSkinIndexList.empty()) {
        CheckSkinButtonPrice();
    } else {
        SetActiveStatusCoinButton(false);
        SetActiveStatusSkinButton(false);
    }
    if (Window::WindowSystem* windows = Window::WindowSystem::Instance()) {
        // The window is opened first so that it is the top one when its SkinGetWindowBase is
        // looked up to receive the picture.
        windows->WindowShow(WindowId::Popup_Reward_GetSkin, true);
        Window::WindowBase* top = windows->GetCurrentTopWindow();
        auto* reward = top ? top->GetComponent<SkinGetWindowBase>() : nullptr;
        if (reward && reward->_SkinImage() && won && won->_SkinImage())
            reward->_SkinImage()->SetSprite(won->_SkinImage()->sprite());
    }
    SetPrice();
    ShowTouchBlock(false);
}

// ---- coins by advertisement ---------------------------------------------------------

void SkinSelectManager::ShowConnectionError() {
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    // Without a window system there is no message to confirm, so the title scene loads at once.
    // Otherwise it loads when the player closes the window.
    if (!windows) {
        eng::Log::Error("WindowSystemがありません。タイトルへ戻ります");
        LoadTitleScene();
        return;
    }
    windows->WindowShow(WindowId::Popup_ConnectionError, true);
    Window::WindowBase* top = windows->GetCurrentTopWindow();
    if (auto* window = top ? top->GetComponent<OKWindowBase>() : nullptr)
        window->SetWindowCloseFunc([] { LoadTitleScene(); });
}

// Starts the ad only; the coins come later. ReceivedReward marks the ad as earned, and Dismissed
// then starts the payment in GetCoinRoutine.
void SkinSelectManager::OnPushGetCoin() {
    PlaySe(AudioManager::SEList::puyon1);
    if (!GlobalFunctionManager::InternetConditionCheck()) {
        ShowConnectionError();
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The blocker goes up only when an ad is ready to show. After that the ad callbacks have to
    // bring it down: RewardFailed, Dismissed without a reward, or the end of GetCoinRoutine.
    if (ads->IsLoadRewarded()) ShowTouchBlock(true);
    ads->ShowRewarded();
}

void SkinSelectManager::ReceivedReward(const std::string& /*adUnitId*/,
                                       const eng::sdk::AdReward& /*reward*/) {
    // The ad's own reward amount is ignored, as the payout is the GetCoin value set by SetPrice.
    // Paying waits for the dismissal, so the coins do not fly behind the ad.
    IsRewarded = true;
}

void SkinSelectManager::Dismissed(const std::string& /*adUnitId*/) {
    if (IsRewarded) {
        // One watched ad pays once; the next dismissal needs a reward of its own.
        IsRewarded = false;
        StartRoutine(GetCoinRoutine());
    } else {
        ShowTouchBlock(false);
    }
}

void SkinSelectManager::RewardLoaded(const std::string& /*adUnitId*/) {
    // An ad that arrives while the shop is open and idle lights the coin button; the
    // opening and the end of a payment only see the ads loaded at that moment.
    const bool idle = AllTouchBlockObj && !AllTouchBlockObj->activeSelf();
    // The blocker doubles as the busy sign. An empty tile array means the shop is not open, since
    // leaving it clears the tiles.
    if (idle && !_SkinPanelArray.empty() && !GetSkinIndexList.empty()) SetActiveStatusCoinButton(true);
}

void SkinSelectManager::RewardFailed(const std::string& /*adUnitId*/, int errorCode) {
    eng::Log::Warning("リワード広告を表示できませんでした: " + std::to_string(errorCode));
    // A mark left from this ad must not make a later dismissal pay.
    IsRewarded = false;
    ShowTouchBlock(false);
    if (!GetSkinIndexList.empty()) {
        SetActiveStatusCoinButton(IsRewardLoaded());
        SetActiveStatusSkinButton(true);
        CheckSkinButtonPrice();
    }
}

eng::Routine SkinSelectManager::GetCoinRoutine() {
    // The amount is copied once, so the sum stored and the sum the counter shows stay equal even
    // if GetCoin changes during the flight.
    const int coins = GetCoin;
    // The coins are stored before the effect starts, so closing the game during the flight does
    // not lose them.
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_TOTAL_COIN, TotalCoin() + coins);
    eng::PlayerPrefs::Save();
    ShowTouchBlock(true);
    SetActiveStatusCoinButton(false);
    SetActiveStatusSkinButton(false);

    eng::Camera* camera = ParticleCamera.Get();
    eng::Ref<eng::GameObject> effect =
        CoinFlight::LaunchForUI(Particle::COIN_GET, CoinStartNode.Get(), camera);
    std::optional<eng::Vector3> end;
    // The end point stays empty when the node or the camera is missing.
    if (CoinEndNode && camera) end = CoinFlight::SeenThrough(CoinEndNode.Get(), camera);
    // A named routine: g++ 12 can destroy temporaries inside co_await twice.
    eng::Routine land = CoinFlight::LandRoutine(effect, end, _CounterAnimController, coins);
    co_await land;
    ShowTouchBlock(false);
    SetActiveStatusCoinButton(IsRewardLoaded());
    // No price check is needed when SetPrice found the current price: the payout equals it, so
    // even a total of 0 now reaches it. At a price of 300, 0 becomes 300.
    SetActiveStatusSkinButton(true);
}

// ---- leaving ------------------------------------------------------------------------

void SkinSelectManager::OnPushChangeTitleScene() { StartRoutine(ChangeTitleSceneRoutine()); }

// Plays the exit before anything is removed, so the tiles stay visible while the screen leaves.
// Tiles and list can be dropped because SelectSkinInitRoutine rebuilds both from PlayerPrefs.
eng::Routine SkinSelectManager::ChangeTitleSceneRoutine() {
    ShowTouchBlock(true);
    PlaySe(AudioManager::SEList::cancel2);
    co_await PlayAndWait(SelectSkinAnimator, "SelectSkinOut");
    GetSkinIndexList.clear();
    DestroyTiles();
    ShowTouchBlock(false);
    // The title is asked for last, once the blocker is down and the strip is empty.
    if (_TitleSceneFlowManager) _TitleSceneFlowManager->OnPushDispScreen(GameFlowManager::eGameScene::TITLE);
}
