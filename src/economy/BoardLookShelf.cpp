/*
 * Sells board looks for coins and shows what the store says about them. A press goes through
 * OnPushRow to UseOrBuy, which checks the price and writes coins, status and selection to
 * PlayerPrefs; Refresh then redraws the rows from there. The rows keep no ownership of their own,
 * so UseOrBuy and Status need no shelf object.
 */
#include "src/economy/BoardLookShelf.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/economy/BoardLookData.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/SkinPanel.h"
#include "src/economy/SkinSelectManager.h"
#include "src/media/AudioManager.h"

namespace {

using STATUS = SkinPanel::STATUS;

const BoardLookData* Table() { return BoardLookData::GetInstance(BoardLookData::TableName); }

int LookCount() {
    const BoardLookData* table = Table();
    return table ? static_cast<int>(table->Rows().size()) : 0;
}

}  // namespace

int BoardLookShelf::Status(int id) {
    const int selected = eng::PlayerPrefs::GetInt(BoardLookData::kSelectedKey, 0);
    // Row 0 has no LOOK key: it is in use whenever no look is selected, and otherwise merely
    // owned.
    if (id == 0) return selected < 1 ? static_cast<int>(STATUS::Select) : static_cast<int>(STATUS::Open);
    const int stored = eng::PlayerPrefs::GetInt(BoardLookData::LookKey(id), 0);
    if (stored < 1) return static_cast<int>(STATUS::Close);
    // The stored value only proves ownership; the selected id decides between Select and Open.
    return selected == id ? static_cast<int>(STATUS::Select) : static_cast<int>(STATUS::Open);
}

BoardLookShelf::Outcome BoardLookShelf::UseOrBuy(int id) {
    if (id < 0 || id > LookCount()) return Outcome::Unknown;
    Outcome outcome = Outcome::Used;
    if (Status(id) == static_cast<int>(STATUS::Close)) {
        // Only ids from 1 up can be Close, and the range check has shown that the table holds the
        // row, so the index is valid.
        const int price = Table()->Rows()[static_cast<size_t>(id - 1)].Price;
        const int coins = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_TOTAL_COIN);
        // Nothing has been written yet, so a refusal leaves the store as it was. With a price of
        // 150, 149 coins are refused and 150 buy the look.
        if (coins < price) return Outcome::TooDear;
        eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_TOTAL_COIN, coins - price);
        outcome = Outcome::Bought;
    }
    const int previous = eng::PlayerPrefs::GetInt(BoardLookData::kSelectedKey, 0);
    // Only an owned look goes back to Open; writing Open to an unowned one would give it away.
    if (previous >= 1 && previous != id && eng::PlayerPrefs::GetInt(BoardLookData::LookKey(previous), 0) >= 1)
        eng::PlayerPrefs::SetInt(BoardLookData::LookKey(previous), static_cast<int>(STATUS::Open));
    if (id >= 1) eng::PlayerPrefs::SetInt(BoardLookData::LookKey(id), static_cast<int>(STATUS::Select));
    eng::PlayerPrefs::SetInt(BoardLookData::kSelectedKey, id);
    eng::PlayerPrefs::Save();
    return outcome;
}

void BoardLookShelf::Open() {
    Refresh();
    if (Panel) Panel->SetActive(true);
}

void BoardLookShelf::Close() {
    if (Panel) Panel->SetActive(false);
}

void BoardLookShelf::OnPushRow(int id) {
    const size_t row = static_cast<size_t>(id);
    // Only the counter needs this price; UseOrBuy reads its own from the table.
    const int price = row < Prices.size() ? Prices[row] : 0;
    const Outcome outcome = UseOrBuy(id);
    if (outcome == Outcome::TooDear || outcome == Outcome::Unknown) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
    if (outcome == Outcome::Bought) {
        eng::Log::Info("ボードを購入: " + std::to_string(id));
        // The target is lowered by the price rather than set to the stored total, so coins still
        // flying towards the counter are not counted twice.
        if (Counter) Counter->TargetParam(Counter->TargetParam() - price);
        // The skin button must not stay lit for coins that went on the look.
        if (Shop && !Shop->GetSkinIndexList.empty()) {
            const std::optional<int> skinPrice = Shop->CurrentPrice();
            if (skinPrice && eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_TOTAL_COIN) < *skinPrice)
                Shop->SetActiveStatusSkinButton(false);
        }
    }
    Refresh();
}

void BoardLookShelf::Refresh() {
    const int coins = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_TOTAL_COIN);
    for (size_t i = 0; i < Rows.size(); ++i) {
        const Row& row = Rows[i];
        // The row's index doubles as the look's id, so Rows must be filled in table order after
        // row 0.
        const int status = Status(static_cast<int>(i));
        const int price = i < Prices.size() ? Prices[i] : 0;
        const bool locked = status == static_cast<int>(STATUS::Close);
        const bool inUse = status == static_cast<int>(STATUS::Select);
        const bool affordable = coins >= price;
        if (row.face)
            row.face->SetSprite(locked  ? (affordable ? BuyableSprite : LockedSprite)
                                : inUse ? SelectedSprite
                                        : OwnedSprite);
        // Owned looks lie on light faces: dark letters there.
        const eng::Vector4 ink = locked ? eng::Vector4(1, 1, 1, 1) : eng::Vector4(0.2f, 0.16f, 0.3f, 1);
        if (row.name) row.name->SetColor(ink);
        if (row.state) {
            row.state->SetText(locked ? std::to_string(price) : inUse ? "IN USE" : "USE");
            row.state->SetColor(ink);
        }
        if (row.coin) row.coin->SetActive(locked);
        if (row.button) row.button->SetInteractable(!locked || affordable);
    }
}
