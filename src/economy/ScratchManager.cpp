/*
 * Runs one scratch card: draws a prize when a panel is scratched, stores it, plays its animation
 * and offers a refill by advertisement once the tickets run out. Start picks the skin of the grand
 * prize and builds the rate table while the panels are hidden; the SetReary animation event then
 * opens them. Each press goes through OnPushScrapeScratch, which draws, saves and starts a coin or
 * skin routine held per panel. The panels left, m_iScratchNum, steer the odds and the end of the
 * card, while the ticket count is read from PlayerPrefs whenever it is needed.
 */
#include "src/economy/ScratchManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/common/SceneObjectExtensions.h"
#include "src/economy/CoinFlight.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/ScratchItem.h"
#include "src/economy/SelectSkinData.h"
#include "src/economy/SkinPanel.h"
#include "src/media/AudioManager.h"
#include "src/media/ParticleBase.h"
#include "src/media/ParticleManager.h"
#include "src/services/AdManager.h"
#include "src/shell/ButtonExclusiveProcessing.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/ScreenCapture.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"

using Particle = ParticleManager::ePARTICLE_TYPE;
using WindowId = Window::WindowSystem::eWindowListId;

namespace {

void PlaySe() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
}

int Tickets() { return eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SCRATCHITEM, 0); }
void SetTickets(int tickets) { eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SCRATCHITEM, tickets); }

void Show(const eng::Ref<eng::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// Pads with zeros for the skin file names: 7 gives "007", while 1000 keeps its four digits. The
// buffer has room for any 32-bit int.
std::string ThreeDigits(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}

// "+N" as the icons show it (appending sidesteps a false -Wrestrict of g++ 12 on "+" + s).
std::string PlusText(int amount) {
    std::string text = "+";
    text += std::to_string(amount);
    return text;
}

// Takes a fraction, not a percentage: 0.125 gives "12.5%". Values already in percent must be
// divided by 100 first, as OddsText does.
std::string Percent(double fraction) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", fraction * 100.0);
    return text;
}

}  // namespace

// ---- scene start ------------------------------------------------------------------

void ScratchManager::Start() {
    // Without a captured picture the image keeps the sprite and colour it has in the scene.
    if (BackgroundImage) {
        ScreenCapture* capture = ScreenCapture::Instance();
        std::shared_ptr<eng::Sprite> picture = capture ? capture->SetCaptureSprite() : nullptr;
        if (picture) {
            BackgroundImage->SetSprite(std::move(picture));
            BackgroundImage->SetColor(eng::Vector4(1, 1, 1, 1));
        }
    }
    m_cButtonExclusive = gameObject()->GetComponent<ButtonExclusiveProcessing>();

    // A table assigned beforehand is kept; the shared one is fetched only when there is none.
    if (!m_soScratchContentData)
        m_soScratchContentData = ScratchContentData::GetInstance(ScratchContentData::cSCRIPTABLE_OBJECT_NAME);
    // The skin is chosen once per card, so the reward icon, the odds text and the skin finally
    // stored all speak of the same one. If none is left to win, or its picture does not load,
    // m_selectSprite stays null and the grand prize becomes the coins of row 0.
    m_selectSkinIndex = 0;
    m_selectSprite.reset();
    const std::vector<int> unowned = UnownedSkins();
    if (!unowned.empty()) {
        // The result indexes the list, so this relies on the integer Range leaving out its upper
        // bound: with 3 unowned skins it must give 0 to 2.
        m_selectSkinIndex =
            unowned[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(unowned.size())))];
        eng::Log::Info("選択番号：" + std::to_string(m_selectSkinIndex));
        m_selectSprite = eng::SpriteLibrary::Load(std::string(ConstDefine::SKIN_TRAIN2D_FILENAME) +
                                                  ThreeDigits(m_selectSkinIndex));
        eng::Log::Info("選択スキンファイル名：" +
                       (m_selectSprite ? m_selectSprite->name : std::string("(なし)")));
    } else {
        eng::Log::Info("未取得のスキンはありません");
    }

    // A panel's index is its place in this list, and the icon numbers, particle indexes and
    // routine handles are all kept under it.
    m_loScratchPanelList.clear();
    if (m_oScratchParent) {
        eng::Transform* parent = m_oScratchParent->transform();
        for (int i = 0; i < parent->childCount(); ++i) {
            auto* panel = parent->GetChild(i)->gameObject()->GetComponent<ScratchPanel>();
            if (!panel) continue;
            // The callback holds a Ref rather than a bare pointer, so a press that arrives after
            // this component is gone does nothing.
            eng::Ref<ScratchManager> self(this);
            panel->AddCallBuck_Scratch([self](const std::string& name) {
                if (self) self->OnPushScrapeScratch(name);
            });
            m_loScratchPanelList.emplace_back(panel);
        }
    }
    m_loPanelParticleList.clear();
    // The nodes must stand in the same order as the panels: the coin effect of panel 3 starts from
    // node 3. Unlike the panel loop, this one takes every child.
    if (m_oPanelPerticleNodes) {
        eng::Transform* nodes = m_oPanelPerticleNodes->transform();
        for (int i = 0; i < nodes->childCount(); ++i)
            m_loPanelParticleList.emplace_back(nodes->GetChild(i)->gameObject());
    }

    // -1 marks "no effect in flight" and "no prize drawn yet"; it can be neither a particle index
    // in use nor the number of the grand prize.
    m_iParticleIndexs.fill(-1);
    m_cEventRoutines.fill({});
    m_iPanelIconIndexs.fill(-1);

    if (m_soScratchContentData) {
        // Builds the rate table and shows the grand prize above the card; no panel gets a prize
        // yet.
        RewardSetting(true);
    } else {
        eng::Log::Error("ScratchContentDataがありません。スクラッチはできません");
    }

    // Hidden but unlocked until the opening animation calls SetReary, which decides by the tickets
    // held.
    SetUnscratchedPanelsActive(false);
    SetAllPanelsLock(false);
    m_iScratchNum = static_cast<int>(m_loScratchPanelList.size());
    if (m_cScratchItem) m_cScratchItem->DecreaseItems();

    // Working copy of the saved coins. Each coin prize adds to it and writes the new total back.
    m_iTotalCoin = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_TOTAL_COIN, 0);
    if (m_cCoinCounter) m_cCoinCounter->Setup(m_iTotalCoin, true, CounterAnimController::ECOLOR::WHITE);

    Show(m_oADButtons, false);
    Show(m_oNextButton, false);
    Show(m_oNoThanksButton, false);
    Show(m_oRewardGetIcon, false);
    if (m_cScratchItem) m_cScratchItem->gameObject()->SetActive(true);
    m_iParticleIndexs.fill(-1);
    m_cADButtonRoutine = {};

    // Debug start with a full set of tickets; the slots are drawn again because the count changed
    // after the first drawing.
    if (DebugFlag) {
        SetTickets(_SCRATCH_ITEM_NUM);
        if (m_cScratchItem) m_cScratchItem->DecreaseItems();
    }

    if (m_oADButtonAnim) m_oADButtonAnim->SetRuntimeAnimatorController(m_oAniCtrlADBtn);
    if (m_oItemParentAnim) m_oItemParentAnim->SetRuntimeAnimatorController(m_oAniCtrlEmpty);
    if (m_oNextBtnAnim) m_oNextBtnAnim->SetRuntimeAnimatorController(m_oAniCtrlNextBtn);
    if (AdManager* ads = AdManager::Instance()) {
        // Drops callbacks set before this card, so they cannot answer to the advertisement shown
        // here.
        ads->ClearRewardedCallbacks();
        // The card and its buttons need the whole screen; the title shows the banner again.
        ads->DisableBanner();
    }

    // Without prizes the card cannot be played; the way out is all that is left.
    if (!m_soScratchContentData) {
        SetAllPanelsLock(true);
        if (m_cScratchItem) m_cScratchItem->gameObject()->SetActive(false);
        Show(m_oNextButton, true);
    }
}

// Collects the ids whose saved status is Close, in rising order. Ids start at 1, so a table of 3
// rows is looked up under the keys "1", "2" and "3". Without a skin table the list is empty and
// the grand prize pays coins.
std::vector<int> ScratchManager::UnownedSkins() {
    std::vector<int> unowned;
    const SelectSkinData* skins = SelectSkinData::GetInstance(SelectSkinData::TableName);
    const int count = skins ? static_cast<int>(skins->Rows().size()) : 0;
    for (int id = 1; id <= count; ++id) {
        if (eng::PlayerPrefs::GetInt(std::to_string(id), 0) != static_cast<int>(SkinPanel::STATUS::Close))
            continue;
        eng::Log::Info("取得してないスキン番号：" + std::to_string(id));
        unowned.push_back(id);
    }
    return unowned;
}

// Opens the card, called by the animation event of the same name. Start has to run first, since
// this uses the panel list, the panel count and the prize table.
void ScratchManager::SetReary() {
    m_bIsScratchReady = true;
    if (!m_soScratchContentData) return;
    // A card reached without a ticket (the debug jump, --scene) is not scratched for
    // free: it stays shut and offers the refill, as when the tickets run out.
    const bool ticket = Tickets() > 0;
    SetUnscratchedPanelsActive(ticket);
    SetAllPanelsLock(!ticket);
    ExclusiveSetup();
    // A set handle means the refill offer is already on its way, so a repeated event does not
    // start a second one.
    if (!ticket && m_iScratchNum > 0 && !m_cADButtonRoutine) OfferRefill();
    ShowHowTo();
}

void ScratchManager::OfferRefill() {
    // The empty ticket holder stays in view: it is what the refill fills.
    SetUnscratchedPanelsActive(false);
    // The handle is kept so that pressing the refill button or destroying the scene can stop the
    // delayed buttons.
    m_cADButtonRoutine = StartRoutine(ShowADSButtonRoutine());
    ExclusiveRecover(SysButtonTags());
}

// The hint shows from SetReary until the first scratch. Callers change the panel count or the
// tickets first, then call this, as it reads both: after the first scratch 8 of 9 panels are left
// and the hint goes away.
void ScratchManager::ShowHowTo() {
    const bool untouched = m_iScratchNum == static_cast<int>(m_loScratchPanelList.size());
    Show(m_oHowToObj, m_bIsScratchReady && m_soScratchContentData && untouched);
    if (m_cHowToText) m_cHowToText->SetText(std::string(Tickets() > 0 ? kHowToScratch : kHowToRefill));
}

void ScratchManager::OnAnimationEvent(const eng::AnimationEvent& event) {
    if (event.functionName == "SetReary") SetReary();
}

// Stops the routines that still refer to this component before it goes away.
void ScratchManager::OnDestroy() {
    if (m_cADButtonRoutine) StopRoutine(m_cADButtonRoutine);
    if (m_cRewardRoutine) StopRoutine(m_cRewardRoutine);
    for (eng::RoutineHandle& handle : m_cEventRoutines) {
        if (handle) StopRoutine(handle);
        handle = {};
    }
    // The coin effects belong to ParticleManager, so those still in flight are switched off there
    // by index.
    if (ParticleManager* particles = ParticleManager::Instance()) {
        for (int& index : m_iParticleIndexs) {
            if (index >= 0) particles->NotActiveParticle(Particle::COIN_GET_SCRATCH, index);
            index = -1;
        }
    }
}

// ---- the draw -----------------------------------------------------------------------

void ScratchManager::CreateRateTable() {
    // Lays the rates of the normal rows end to end as half-open ranges. Rates 0.5, 0.3 and 0.1
    // become [0, 0.5), [0.5, 0.8) and [0.8, 0.9); what is left above 0.9 falls to the first entry
    // in GetRatingIndex.
    m_lcRateTable.clear();
    if (!m_soScratchContentData) return;
    const auto& rows = m_soScratchContentData->Rows();
    float sum = 0.0f;
    for (size_t r = 1; r < rows.size(); ++r) {
        RateTable entry;
        // Points into the table's own rows, so the table must stay loaded and unchanged while the
        // card is played.
        entry.m_cParam = &rows[r];
        entry.m_fRateMin = sum;
        sum += rows[r].Rate;
        entry.m_fRateMax = sum;
        m_lcRateTable.push_back(entry);
    }
}

int ScratchManager::GetRatingIndex() const { return GetRatingIndex(eng::Random::Range(0.0f, 1.0f)); }

// Finds the entry whose range holds x, searching from the back. Entry 0 is not tested but is the
// fallback for every x outside the other ranges: the unclaimed share at the top, a draw of exactly
// 1, and the gaps left by used-up prizes. The caller must make sure the table is not empty.
int ScratchManager::GetRatingIndex(float x) const {
    for (size_t i = m_lcRateTable.size(); i-- > 1;) {
        if (m_lcRateTable[i].m_fRateMin <= x && x < m_lcRateTable[i].m_fRateMax) return static_cast<int>(i);
    }
    return 0;
}

// Builds the "+N" icon for a row; types other than experience take the coin template. The result
// may be null, which costs the panel its picture but not the prize, since that is recorded by
// Item_No.
eng::GameObject* ScratchManager::CreateItemIcon(const ScratchContentData::Param& row) const {
    const std::optional<eng::Prefab>& prefab =
        row.Item_Type == ScratchContentData::kTypeExperience ? m_oExpIconTemplate : m_oCoinIconTemplate;
    if (!prefab) return nullptr;
    eng::GameObject* icon = eng::Instantiate(*prefab, transform());
    if (!icon) return nullptr;
    if (auto* text = icon->GetComponentInChildren<eng::Text>(true)) text->SetText(PlusText(row.AddParam));
    // Puts the icon and its children on the scratch layer; the template may sit on another one.
    SceneObjectExtensions::SetLayerRecursively(icon, eng::LayerMask::NameToLayer(_LAYER_SCRATCH), true);
    return icon;
}

eng::GameObject* ScratchManager::CreateGrandPrizeIcon() const {
    if (!m_selectSprite) {
        // Row 0 can be read without a check because Validate refuses tables of fewer than two
        // rows.
        const ScratchContentData::Param* grand =
            m_soScratchContentData ? &m_soScratchContentData->Rows().front() : nullptr;
        return grand ? CreateItemIcon(*grand) : nullptr;
    }
    if (!m_oSkinIconTemplate) return nullptr;
    eng::GameObject* icon = eng::Instantiate(*m_oSkinIconTemplate, transform());
    if (!icon) return nullptr;
    // Looks for the picture by node name first; a template without that node uses the first Image
    // found.
    eng::Transform* picture = icon->transform()->FindDeep("SkinImage");
    eng::Image* image = picture ? picture->gameObject()->GetComponent<eng::Image>()
                                : icon->GetComponentInChildren<eng::Image>(true);
    if (image) image->SetSprite(m_selectSprite);
    SceneObjectExtensions::SetLayerRecursively(icon, eng::LayerMask::NameToLayer(_LAYER_SCRATCH), true);
    return icon;
}

// Gives a panel one of the normal prizes and counts it against that prize's Max. Validate makes
// the Max values add up to at least 8, which covers the normal panels of a 9-panel card, so the
// table does not run empty before the card is done.
void ScratchManager::CreateScratchIcon(int panel) {
    if (panel < 0 || panel >= static_cast<int>(m_loScratchPanelList.size()) || m_lcRateTable.empty()) return;
    const int i = GetRatingIndex();
    RateTable& entry = m_lcRateTable[static_cast<size_t>(i)];
    // Refers to the table row, not to the rate entry, which may be erased below.
    const ScratchContentData::Param& row = *entry.m_cParam;
    eng::GameObject* icon = CreateItemIcon(row);
    m_iPanelIconIndexs[static_cast<size_t>(panel)] = row.Item_No;
    if (ScratchPanel* target = m_loScratchPanelList[static_cast<size_t>(panel)].Get()) target->Setup(icon);
    entry.m_iSetCount += 1;
    // A used-up prize leaves the draw, but the others keep their ranges. If the entry for [0.5,
    // 0.8) goes, a later draw of 0.6 matches nothing and falls to entry 0. If entry 0 itself goes,
    // the next one moves up and becomes the fallback.
    if (entry.m_iSetCount >= row.Max) m_lcRateTable.erase(m_lcRateTable.begin() + i);
}

// Works in two ways. With iconOnly it prepares the card: rate table and grand prize display.
// Otherwise it decides whether this panel wins the grand prize, with chance in percent, and falls
// back to a normal prize if not.
void ScratchManager::RewardSetting(bool iconOnly, int panel, float chance) {
    if (!m_soScratchContentData) return;
    eng::GameObject* icon = CreateGrandPrizeIcon();
    if (iconOnly) {
        CreateRateTable();
        if (icon && m_oRewardIconParent) {
            eng::Transform* tf = icon->transform();
            tf->SetParent(m_oRewardIconParent->transform(), false);
            tf->SetLocalPosition(eng::Vector3(0, 0, 0));
            tf->SetLocalEulerAngles(eng::Vector3(0, 0, 0));
            tf->SetLocalScale(eng::Vector3(1, 1, 1));
        }
        return;
    }
    // Scaled to 0 to 100 to compare with chance: at a chance of 5, a draw of 4.9 wins and 5.0 does
    // not. The test for exactly 100 lets a certain chance win even at the very top of the range.
    const float v = eng::Random::Range(0.0f, 1.0f) * 100.0f;
    const bool valid = panel >= 0 && panel < static_cast<int>(m_loScratchPanelList.size());
    // Once per card: neither a certain chance nor the last panel brings it a second time.
    if (valid && !m_bIsGenerateSkin &&
        (v < chance || (chance == 100.0f && v == 100.0f) || m_iScratchNum == 1)) {
        // The recorded number, not the icon, is what OnPushScrapeScratch pays by.
        m_iPanelIconIndexs[static_cast<size_t>(panel)] = m_soScratchContentData->Rows().front().Item_No;
        if (ScratchPanel* target = m_loScratchPanelList[static_cast<size_t>(panel)].Get())
            target->Setup(icon);
        m_bIsGenerateSkin = true;
        return;
    }
    // The grand prize icon was made before the draw; a panel that does not win it must not leave
    // it in the scene.
    if (icon) eng::Destroy(icon);
    CreateScratchIcon(panel);
}

// Sets the odds by the panels left, counting the one being scratched, so it must run before
// m_iScratchNum goes down. With 9 panels the first gets a normal prize, 8 to 4 left use the low
// chance, 3 and 2 the high one, and at 1 RewardSetting gives the grand prize if it is still due.
void ScratchManager::LotteryReward(int panel) {
    if (m_iScratchNum == _SCRATCH_PANEL_NUM) {
        CreateScratchIcon(panel);
        return;
    }
    RewardSetting(false, panel, m_iScratchNum < 4 ? m_fHighProbability : m_fLowProbability);
}

// The steps listed here repeat the limits in LotteryReward and RewardSetting by hand; a change to
// either has to be made here too.
std::string ScratchManager::OddsText() const {
    if (!m_soScratchContentData) return "No prizes today.";
    const auto& rows = m_soScratchContentData->Rows();
    std::string text = "GRAND PRIZE, once per card:\n  ";
    text += m_selectSprite ? std::string("a new train") : PlusText(rows.front().AddParam) + " coins";
    text += "\n  1st scratch: 0%\n";
    text += "  2nd to 6th: " + Percent(m_fLowProbability / 100.0) + " each\n";
    text += "  7th and 8th: " + Percent(m_fHighProbability / 100.0) + " each\n";
    text += "  9th: 100% if not won before\n\n";
    text += "OTHER PANELS, chance and most per card:\n";
    double total = 0.0;
    // With rates 0.5, 0.3 and 0.1 the total is 0.9, so the first prize is listed with 0.5 + 0.1,
    // or 60.0%. These shares hold until a prize reaches its Max.
    for (size_t r = 1; r < rows.size(); ++r) total += rows[r].Rate;
    for (size_t r = 1; r < rows.size(); ++r) {
        // The first prize also takes the share no other prize claims.
        const double share = rows[r].Rate + (r == 1 ? std::max(0.0, 1.0 - total) : 0.0);
        const std::string what = rows[r].Item_Type == ScratchContentData::kTypeCoin ? " coins" : " EXP";
        text += "  " + PlusText(rows[r].AddParam) + what + ": " + Percent(share) + ", up to " +
                std::to_string(rows[r].Max) + "\n";
    }
    return text;
}

// ---- scratching ---------------------------------------------------------------------

int ScratchManager::PanelIndexOf(const std::string& panelName) const {
    for (size_t i = 0; i < m_loScratchPanelList.size(); ++i) {
        if (m_loScratchPanelList[i] && m_loScratchPanelList[i]->gameObject()->name() == panelName)
            return static_cast<int>(i);
    }
    return -1;
}

// Handles one scratch from the draw to the next state of the card. The order matters: the draw
// needs the panel count from before this scratch, and the prize and the ticket are written before
// any animation starts.
void ScratchManager::OnPushScrapeScratch(const std::string& panelName) {
    PlaySe();
    const int p = PanelIndexOf(panelName);
    if (p < 0 || !m_soScratchContentData) {
        eng::Log::Error("スクラッチパネルが見つかりません: " + panelName);
        return;
    }
    if (Tickets() <= 0) {
        // Panels are shut without a ticket; a press that gets through reveals nothing.
        eng::Log::Warning("スクラッチ券がありません: " + panelName);
        SetUnscratchedPanelsActive(false);
        SetAllPanelsLock(true);
        return;
    }
    LotteryReward(p);
    ExclusiveLock(PanelTags());
    // Shuts the card while this press is dealt with; the branch for further play below opens it
    // again.
    SetAllPanelsLock(true);

    // The prize is the player's the moment it shows: stored with the ticket it took in
    // one flush, so leaving at once or a kill loses neither. The animations follow.
    const int item = m_iPanelIconIndexs[static_cast<size_t>(p)];
    // Without a skin picture the same Item_No counts as coins, and Validate has made sure that row
    // 0 is a coin row.
    const bool skin = item == ScratchContentData::kGrandPrizeItemNo && m_selectSprite;
    const ScratchContentData::Param* row = m_soScratchContentData->GetParamByItemNo(item);
    const bool coins = !skin && row && row->Item_Type == ScratchContentData::kTypeCoin;
    if (skin) {
        eng::PlayerPrefs::SetInt(std::to_string(m_selectSkinIndex),
                                 static_cast<int>(SkinPanel::STATUS::Open));
    } else if (coins) {
        m_iTotalCoin += row->AddParam;
        eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_TOTAL_COIN, m_iTotalCoin);
    }
    m_iScratchNum -= 1;
    SetTickets(Tickets() - 1);
    eng::PlayerPrefs::Save();
    // Draws the slots after the ticket is taken, so they show the new count.
    if (m_cScratchItem) m_cScratchItem->DecreaseItems();
    ShowHowTo();
    if (skin) {
        m_cEventRoutines[static_cast<size_t>(p)] = StartRoutine(EventGetSkinRoutine(p));
    } else if (coins) {
        m_cEventRoutines[static_cast<size_t>(p)] = StartRoutine(EventGetCoinRoutine(p));
    }

    // Three ways on: no tickets but panels left offers the refill, both left opens the next panel,
    // and no panels left ends the card. Starting with 3 tickets on 9 panels, the third scratch
    // leaves 6 panels and leads to the refill.
    if (Tickets() <= 0 && m_iScratchNum > 0) {
        OfferRefill();
        return;
    }
    if (Tickets() > 0 && m_iScratchNum > 0) {
        // Play goes on at once, even while coins are still flying; flights can overlap because
        // each panel has its own routine and particle slot.
        SetUnscratchedPanelsActive(true);
        SetAllPanelsLock(false);
        ExclusiveReboot(PanelTags());
        ExclusiveRecover(PanelTags());
        return;
    }
    // The card is done: what tickets are left are not needed here.
    if (m_cScratchItem) m_cScratchItem->gameObject()->SetActive(false);
    Show(m_oNextButton, true);
    StartRoutine(WaitBtnAnims(m_oNextBtnAnim));
    ExclusiveRecover(SysButtonTags());
}

// Uses the camera assigned to this component, or the engine's main camera if there is none.
eng::Vector3 ScratchManager::SeenThroughMainCamera(eng::GameObject* node) const {
    return CoinFlight::SeenThrough(node, m_cMainCamera ? m_cMainCamera.Get() : eng::Camera::main());
}

// The coins were paid when the panel showed them; this only flies them to the counter.
eng::Routine ScratchManager::EventGetCoinRoutine(int panel) {
    const size_t p = static_cast<size_t>(panel);
    // Looked up before the delay from the number recorded for the panel; the routine ends quietly
    // if there is no such row.
    const ScratchContentData::Param* row =
        m_soScratchContentData ? m_soScratchContentData->GetParamByItemNo(m_iPanelIconIndexs[p]) : nullptr;
    co_await eng::WaitSeconds{kEventDelay};
    if (!row) {
        m_cEventRoutines[p] = {};
        co_return;
    }
    ParticleManager* particles = ParticleManager::Instance();
    eng::GameObject* anchor = p < m_loPanelParticleList.size() ? m_loPanelParticleList[p].Get() : nullptr;
    // Any missing piece (no manager, no node for this panel, no effect) leaves the index at -1.
    // The landing routine still runs then, with a null effect and the same amount.
    const int index = particles && anchor ? particles->CreateParticle(Particle::COIN_GET_SCRATCH, nullptr,
                                                                      SeenThroughMainCamera(anchor),
                                                                      kEffectOrder, "Particle2D")
                                          : -1;
    ParticleBase* effect = index >= 0 ? particles->GetParticle(Particle::COIN_GET_SCRATCH, index) : nullptr;
    // Noted so that OnDestroy can switch the effect off if the scene ends during the flight.
    if (effect) m_iParticleIndexs[p] = index;
    // Stays empty when no target node is set, which the landing routine is told as a missing end
    // point.
    std::optional<eng::Vector3> end;
    if (m_oCoinPerticleNode) end = SeenThroughMainCamera(m_oCoinPerticleNode.Get());
    // A named routine: g++ 12 can destroy temporaries inside co_await twice.
    eng::Routine land =
        CoinFlight::LandRoutine(effect ? eng::Ref<eng::GameObject>(effect->gameObject()) : nullptr, end,
                                m_cCoinCounter, row->AddParam);
    co_await land;
    // The flight is over: OnDestroy must no longer touch this index, nor stop a finished routine.
    m_iParticleIndexs[p] = -1;
    m_cEventRoutines[p] = {};
}

// The skin was made the player's when the panel showed it; this only celebrates it.
eng::Routine ScratchManager::EventGetSkinRoutine(int panel) {
    co_await eng::WaitSeconds{kEventDelay};
    Show(m_oRewardGetIcon, true);
    if (Window::WindowSystem* windows = Window::WindowSystem::Instance()) {
        windows->WindowShow(WindowId::Popup_Reward_GetSkin, true);
        Window::WindowBase* top = windows->GetCurrentTopWindow();
        // The window just shown is expected on top; the picture is set only if that one has the
        // skin component.
        if (auto* window = top ? top->GetComponent<SkinGetWindowBase>() : nullptr) {
            if (eng::Image* image = window->_SkinImage()) image->SetSprite(m_selectSprite);
        }
    } else {
        eng::Log::Error("WindowSystemがありません。スキン獲得の画面を出せません");
    }
    m_cEventRoutines[static_cast<size_t>(panel)] = {};
}

// ---- refill by advertisement ----------------------------------------------------------

void ScratchManager::GreyItemButton() {
    // The lit pictures are remembered on the first call only. A second call while grey would
    // otherwise store the grey ones, and Update could not bring the lit ones back.
    if (!itemButtonGrey_) {
        itemButtonGrey_ = true;
        litBaseSprite_ = ButtonBaseImage ? ButtonBaseImage->sprite() : nullptr;
        litTextSprite_ = ItemButtonImage ? ItemButtonImage->sprite() : nullptr;
    }
    if (m_oItemButton) m_oItemButton->SetInteractable(false);
    if (ButtonBaseImage && ItemNonButtonSprite) ButtonBaseImage->SetSprite(ItemNonButtonSprite);
    if (ItemButtonImage && ItemNonTextSprite) ItemButtonImage->SetSprite(ItemNonTextSprite);
}

void ScratchManager::Update() {
    // An advertisement that loads after the button went grey lights it again (no ad can
    // be up meanwhile: a grey button takes no press).
    if (!itemButtonGrey_) return;
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsLoadRewarded()) return;
    itemButtonGrey_ = false;
    if (m_oItemButton) m_oItemButton->SetInteractable(true);
    if (ButtonBaseImage && litBaseSprite_) ButtonBaseImage->SetSprite(litBaseSprite_);
    if (ItemButtonImage && litTextSprite_) ItemButtonImage->SetSprite(litTextSprite_);
}

// Shows the way out at once if it is still hidden. Needed because pressing the refill button stops
// the routine that would have shown it after its delay.
void ScratchManager::ShowNoThanks() {
    if (m_oNoThanksButton && !m_oNoThanksButton->activeSelf()) {
        m_oNoThanksButton->SetActive(true);
        m_cADButtonRoutine = {};
    }
}

// Brings in the refill button after a short delay and the refusal button after a further one.
// Clearing the handle at the end marks the offer as fully shown.
eng::Routine ScratchManager::ShowADSButtonRoutine() {
    co_await eng::WaitSeconds{kEventDelay};
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsLoadRewarded()) GreyItemButton();
    Show(m_oADButtons, true);
    StartRoutine(WaitBtnAnims(m_oADButtonAnim));
    co_await eng::WaitSeconds{_DELAY_TIME_NOTHANKS};
    Show(m_oNoThanksButton, true);
    m_cADButtonRoutine = {};
}

// Tells of the missing connection; closing the window leads to the title. Without a window system
// it goes there directly, so the player is not left on a card that cannot be refilled.
void ScratchManager::ShowConnectionError() {
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    if (!windows) {
        eng::Log::Error("WindowSystemがありません。タイトルへ戻ります");
        eng::Engine::Current().LoadScene("TitleScene");
        return;
    }
    windows->WindowShow(WindowId::Popup_ConnectionError, true);
    Window::WindowBase* top = windows->GetCurrentTopWindow();
    if (auto* window = top ? top->GetComponent<OKWindowBase>() : nullptr)
        window->SetWindowCloseFunc([] { eng::Engine::Current().LoadScene("TitleScene"); });
}

// Checks the connection before touching any state, so a failed check leaves the offer's routine
// running.
void ScratchManager::OnPushAddScrapeScratch() {
    PlaySe();
    if (!GlobalFunctionManager::InternetConditionCheck()) {
        ShowConnectionError();
        return;
    }
    m_bIsRewarded = false;
    ExclusiveLock(SysButtonTags());
    if (m_cADButtonRoutine) StopRoutine(m_cADButtonRoutine);
    m_cADButtonRoutine = {};
    // A second press after an ad closed unpaid replaces the wait for the first one.
    if (m_cRewardRoutine) StopRoutine(m_cRewardRoutine);
    m_cRewardRoutine = {};
    m_cRewardRoutine = StartRoutine(WaitRewardAcquisition());
}

// Common way back when no advertisement was seen: the system buttons work again and the refusal
// button is there, even if its delay was cut short.
void ScratchManager::RestoreAfterAdFailure(const std::string& why) {
    eng::Log::Warning("リワード広告を見られませんでした: " + why);
    ExclusiveRecover(SysButtonTags());
    ShowNoThanks();
}

// Shows the advertisement and waits for its outcome. The loop ends on a reward or a display
// failure; a close without reward gives the buttons back but keeps waiting.
eng::Routine ScratchManager::WaitRewardAcquisition() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsLoadRewarded()) {
        // Nothing to show: the button greys out and the way out stays open.
        RestoreAfterAdFailure("not loaded");
        // Greyed after the recovery, so the refill button ends up switched off whatever the
        // recovery does to it.
        GreyItemButton();
        co_return;
    }
    // The SDK's events only raise flags; this routine acts on them between frames.
    m_bAdFailedToDisplay = false;
    m_bAdClosed = false;
    ads->ClearRewardedCallbacks();
    ads->cbHandleOnRewardedAdFailedToDisplay =
        AdManager::WhileAlive(this, [this](const std::string&, int) { m_bAdFailedToDisplay = true; });
    ads->cbHandleOnRewardedAdDismissed =
        AdManager::WhileAlive(this, [this](const std::string&) { m_bAdClosed = true; });
    ads->ShowRewarded();
    for (;;) {
        AdManager* manager = AdManager::Instance();
        // Tested before the two flags: if the reward and the close arrive in the same frame, the
        // reward wins.
        if (manager && manager->IsRewarded()) break;
        if (m_bAdFailedToDisplay) {
            m_bAdFailedToDisplay = false;
            RestoreAfterAdFailure("failed to display");
            m_cRewardRoutine = {};
            co_return;
        }
        if (m_bAdClosed) {
            // Closed unpaid: the buttons come back; a reward that still arrives counts.
            m_bAdClosed = false;
            CloseVideoReward();
        }
        co_await eng::NextFrame{};
    }
    co_await eng::NextFrame{};
    // Set before the call below, which reads it to choose between paying the refill and only
    // restoring the buttons.
    m_bIsRewarded = true;
    m_cRewardRoutine = {};
    CloseVideoReward();
}

// Ends a viewing in one of two ways, by m_bIsRewarded: refill the tickets and open the rest of the
// card, or just bring the refill offer back.
void ScratchManager::CloseVideoReward() {
    if (m_bIsRewarded) {
        eng::Log::Info("リワードを閉じた");
        if (AdManager* ads = AdManager::Instance()) ads->ClearRewardedCallbacks();
        Show(m_oNoThanksButton, false);
        Show(m_oADButtons, false);
        if (m_oADButtonAnim) m_oADButtonAnim->SetRuntimeAnimatorController(m_oAniCtrlADBtn);
        if (m_cScratchItem) m_cScratchItem->gameObject()->SetActive(true);
        PlayItemGetAni();
        // Sets the full number instead of adding to the count, as the refill is offered when no
        // tickets are left. The slots and the hint below read the new count, so they come after
        // it.
        SetTickets(_SCRATCH_ITEM_NUM);
        // Flushed at once: a kill before the next scratch must not lose the refill.
        eng::PlayerPrefs::Save();
        if (m_cScratchItem) m_cScratchItem->SetScratchItems();
        ShowHowTo();
        // Panels already scratched keep their state; the card goes on with m_iScratchNum and the
        // rate table as they were.
        SetUnscratchedPanelsActive(true);
        SetAllPanelsLock(false);
        ExclusiveReboot(PanelTags());
        ExclusiveRecover(PanelTags());
        return;
    }
    ExclusiveRecover(SysButtonTags());
    ShowNoThanks();
}

void ScratchManager::PlayItemGetAni() {
    if (!m_oItemParentAnim) return;
    // The get controller may still be in place from an earlier refill; going through the empty one
    // means it is assigned anew each time.
    m_oItemParentAnim->SetRuntimeAnimatorController(m_oAniCtrlEmpty);
    m_oItemParentAnim->SetRuntimeAnimatorController(m_oAniCtrlItemGet);
    m_oItemParentAnim->Play("Get_Anim");
}

// Waits for a button's entrance to reach the state "Wait", then hands it the base button
// controller. The Ref is tested every frame, so the wait also ends if the animator is destroyed.
eng::Routine ScratchManager::WaitBtnAnims(eng::Ref<eng::Animator> animator) {
    // Without the state the wait would never end; the button keeps its own controller.
    if (animator && !animator->HasState(0, eng::Animator::StringToHash("Wait"))) {
        eng::Log::Warning("ScratchManager: no animation state Wait on " + animator->gameObject()->name());
        co_return;
    }
    while (animator && !animator->GetCurrentAnimatorStateInfo(0).IsName("Wait")) co_await eng::NextFrame{};
    if (animator) animator->SetRuntimeAnimatorController(m_oAniCtrlBaseBtn);
}

// ---- leaving and the odds -----------------------------------------------------------

void ScratchManager::LeaveToTitle() {
    PlaySe();
    ExclusiveLock(SysButtonTags());
    // Tickets left over are given up and the zero is flushed before the scene changes; prizes were
    // saved when they were drawn.
    SetTickets(0);
    eng::PlayerPrefs::Save();
    if (GameFlowManager* flow = GameFlowManager::Instance()) {
        flow->ChangeScene(GameFlowManager::eGameScene::TITLE);
    } else {
        eng::Log::Error("GameFlowManagerがありません。タイトルを直接読み込みます");
        eng::Engine::Current().LoadScene("TitleScene");
    }
}

void ScratchManager::OnPushNextButton() { LeaveToTitle(); }
void ScratchManager::OnPushMigrationTitleScene() { LeaveToTitle(); }

void ScratchManager::OnPushOddsButton() {
    PlaySe();
    // Built anew at each opening from the table and the chances in use, so the window follows the
    // skin picked for this card.
    if (m_cOddsText) m_cOddsText->SetText(OddsText());
    Show(m_oOddsWindow, true);
}

void ScratchManager::OnPushOddsClose() {
    PlaySe();
    Show(m_oOddsWindow, false);
}

// ---- panels and button groups -------------------------------------------------------

void ScratchManager::SetUnscratchedPanelsActive(bool active) {
    for (const eng::Ref<ScratchPanel>& panel : m_loScratchPanelList) {
        if (panel && !panel->IsPush()) panel->SetActive(active);
    }
}

// Reaches every panel, scratched or not, unlike the function above.
void ScratchManager::SetAllPanelsLock(bool lock) {
    for (const eng::Ref<ScratchPanel>& panel : m_loScratchPanelList) {
        if (panel) panel->SetLock(lock);
    }
}

// The button group component is optional: without it this and the three functions below do
// nothing, and the panel locks alone hold back presses on the card.
void ScratchManager::ExclusiveSetup() {
    if (m_cButtonExclusive) m_cButtonExclusive->Setup(std::nullopt);
}
void ScratchManager::ExclusiveLock(const Tags& tags) {
    if (m_cButtonExclusive) m_cButtonExclusive->Lock(tags);
}
void ScratchManager::ExclusiveRecover(const Tags& tags) {
    if (m_cButtonExclusive) m_cButtonExclusive->Recover(tags);
}
void ScratchManager::ExclusiveReboot(const Tags& tags) {
    if (m_cButtonExclusive) m_cButtonExclusive->Reboot(tags);
}
