#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Core.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/economy/ScratchContentData.h"
#include "src/economy/ScratchPanel.h"

class ButtonExclusiveProcessing;
class CounterAnimController;
class ScratchItem;
class ScratchPanel;

// The scratch lottery: a card of nine panels, one ticket per scratch. The grand prize
// (a skin the player does not own, or coins when every skin is owned) is drawn when the
// scene starts and shown above the card; it is never under the first panel and always
// under the last one when it has not come up before. When the tickets run out with
// panels left, a rewarded ad refills them. Leaving discards the tickets left.
class ScratchManager : public eng::Component, public eng::AnimationEventReceiver {
public:
    static constexpr int _SCRATCH_ITEM_NUM = 3;
    static constexpr int _SCRATCH_PANEL_NUM = 9;
    static constexpr float _DELAY_TIME_NOTHANKS = 1.5f;
    static constexpr float kEventDelay = 0.5f;
    static constexpr int kEffectOrder = 300;
    static constexpr std::string_view _TAG_PANELS = "Panels";
    static constexpr std::string_view _TAG_SYSBUTTON = "SysButton";
    static constexpr std::string_view _LAYER_SCRATCH = "ScratchScene";
    static constexpr std::string_view _LAYER_SCRATCHEFFECT = "ScratchSceneEffect";
    static constexpr std::string_view _LAYER_COMMONUI = "MainGameUIHigh";
    static constexpr std::string_view _LAYER_POPUPEFFECT = "PopupEffect";

    // One normal prize of the card: its row, its share [min, max) of the draw and how
    // often it has been placed on this card.
    struct RateTable {
        const ScratchContentData::Param* m_cParam = nullptr;
        float m_fRateMin = 0.0f;
        float m_fRateMax = 0.0f;
        int m_iSetCount = 0;
    };

    // ---- set by the scene's builder ----
    eng::Ref<eng::GameObject> m_oScratchParent;
    eng::Ref<eng::GameObject> m_oRewardIconParent;
    eng::Ref<eng::GameObject> m_oRewardGetIcon;
    eng::Ref<eng::Button> m_oItemButton;
    eng::Ref<eng::GameObject> m_oADButtons;
    eng::Ref<eng::GameObject> m_oNextButton;
    eng::Ref<eng::GameObject> m_oNoThanksButton;
    eng::Ref<ScratchItem> m_cScratchItem;
    eng::Ref<CounterAnimController> m_cCoinCounter;
    eng::Ref<eng::GameObject> m_oPanelPerticleNodes;
    eng::Ref<eng::GameObject> m_oCoinPerticleNode;
    std::optional<eng::Prefab> m_oCoinIconTemplate;
    std::optional<eng::Prefab> m_oExpIconTemplate;
    std::optional<eng::Prefab> m_oSkinIconTemplate;
    eng::Ref<eng::Image> BackgroundImage;
    eng::Ref<eng::Image> ButtonBaseImage;
    eng::Ref<eng::Image> ItemButtonImage;
    std::shared_ptr<eng::Sprite> ItemNonButtonSprite;
    std::shared_ptr<eng::Sprite> ItemNonTextSprite;
    bool DebugFlag = false;
    // Chances of the grand prize in percent: from the second panel on, and for the
    // last three panels.
    float m_fLowProbability = 50.0f;
    float m_fHighProbability = 60.0f;
    eng::Ref<eng::Animator> m_oADButtonAnim;
    eng::Ref<eng::Animator> m_oItemParentAnim;
    eng::Ref<eng::Animator> m_oNextBtnAnim;
    std::shared_ptr<const eng::AnimatorController> m_oAniCtrlBaseBtn;
    std::shared_ptr<const eng::AnimatorController> m_oAniCtrlEmpty;
    std::shared_ptr<const eng::AnimatorController> m_oAniCtrlADBtn;
    std::shared_ptr<const eng::AnimatorController> m_oAniCtrlNextBtn;
    std::shared_ptr<const eng::AnimatorController> m_oAniCtrlItemGet;
    // The camera the card is seen through (coin flights start and end on its view).
    eng::Ref<eng::Camera> m_cMainCamera;
    // One line on the card saying what to do, shown until the first panel is scratched.
    eng::Ref<eng::GameObject> m_oHowToObj;
    eng::Ref<eng::Text> m_cHowToText;
    static constexpr std::string_view kHowToScratch = "Tap a panel to scratch it!";
    static constexpr std::string_view kHowToRefill = "No tickets: watch the video for 3";
    // The odds window and the text that lists the chances.
    eng::Ref<eng::GameObject> m_oOddsWindow;
    eng::Ref<eng::Text> m_cOddsText;

    // ---- state ----
    const std::vector<eng::Ref<ScratchPanel>>& PanelList() const { return m_loScratchPanelList; }
    const std::vector<RateTable>& RateTables() const { return m_lcRateTable; }
    int SelectSkinIndex() const { return m_selectSkinIndex; }
    const std::shared_ptr<eng::Sprite>& SelectSprite() const { return m_selectSprite; }
    const std::array<int, _SCRATCH_PANEL_NUM>& PanelIconIndexs() const { return m_iPanelIconIndexs; }
    int TotalCoin() const { return m_iTotalCoin; }
    int ScratchNum() const { return m_iScratchNum; }
    bool IsScratchReady() const { return m_bIsScratchReady; }
    bool IsRewarded() const { return m_bIsRewarded; }
    bool IsGenerateSkin() const { return m_bIsGenerateSkin; }
    bool HasContent() const { return m_soScratchContentData != nullptr; }
    // The prize table to draw from (not owned); the first frame loads the shipped one
    // when none was given.
    void SetContent(const ScratchContentData* table) { m_soScratchContentData = table; }

    // ---- buttons and the scene's animations ----
    void OnPushScrapeScratch(const std::string& panelName);
    void OnPushAddScrapeScratch();
    void OnPushNextButton();
    void OnPushMigrationTitleScene();
    void OnPushOddsButton();
    void OnPushOddsClose();
    void PlayItemGetAni();
    // Makes the card playable; the scene's opening animation calls it at its end.
    void SetReary();

    // ---- the draw ----
    void CreateRateTable();
    // The entry a uniform draw in [0, 1] falls in, looked for from the last entry down;
    // 0 (the first remaining entry) when it falls in none.
    int GetRatingIndex() const;
    int GetRatingIndex(float x) const;
    void CreateScratchIcon(int panel);
    void RewardSetting(bool iconOnly, int panel = -1, float chance = 0.0f);
    void LotteryReward(int panel);
    // One line per prize with its chance on a panel, from the table.
    std::string OddsText() const;

    // Every skin id of the skin table whose key says it is not owned.
    static std::vector<int> UnownedSkins();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnAnimationEvent(const eng::AnimationEvent& event) override;

    eng::Routine EventGetCoinRoutine(int panel);
    eng::Routine EventGetSkinRoutine(int panel);
    eng::Routine ShowADSButtonRoutine();
    eng::Routine WaitRewardAcquisition();
    eng::Routine WaitBtnAnims(eng::Ref<eng::Animator> animator);
    void CloseVideoReward();

private:
    using Tags = std::optional<std::vector<std::string>>;
    static Tags PanelTags() { return std::vector<std::string>{std::string(_TAG_PANELS)}; }
    static Tags SysButtonTags() { return std::vector<std::string>{std::string(_TAG_SYSBUTTON)}; }

    int PanelIndexOf(const std::string& panelName) const;
    eng::GameObject* CreateItemIcon(const ScratchContentData::Param& row) const;
    eng::GameObject* CreateGrandPrizeIcon() const;
    void SetUnscratchedPanelsActive(bool active);
    void SetAllPanelsLock(bool lock);
    void ExclusiveLock(const Tags& tags);
    void ExclusiveRecover(const Tags& tags);
    void ExclusiveReboot(const Tags& tags);
    void ExclusiveSetup();
    // The rewarded ad could not be had: the buttons come back and No Thanks stays.
    void RestoreAfterAdFailure(const std::string& why);
    void ShowNoThanks();
    // The tickets are out with panels left: the card shuts and the refill ad is offered.
    void OfferRefill();
    // Before the first scratch, the card's line says what to do now; afterwards it hides.
    void ShowHowTo();
    void GreyItemButton();
    void ShowConnectionError();
    void LeaveToTitle();
    eng::Vector3 SeenThroughMainCamera(eng::GameObject* node) const;

    std::vector<eng::Ref<ScratchPanel>> m_loScratchPanelList;
    std::vector<eng::Ref<eng::GameObject>> m_loPanelParticleList;
    std::vector<RateTable> m_lcRateTable;
    int m_selectSkinIndex = 0;
    std::shared_ptr<eng::Sprite> m_selectSprite;
    // The refill button's looks before it went grey for want of an advertisement.
    bool itemButtonGrey_ = false;
    std::shared_ptr<eng::Sprite> litBaseSprite_;
    std::shared_ptr<eng::Sprite> litTextSprite_;
    const ScratchContentData* m_soScratchContentData = nullptr;
    std::array<int, _SCRATCH_PANEL_NUM> m_iPanelIconIndexs{};
    std::array<int, _SCRATCH_PANEL_NUM> m_iParticleIndexs{};
    std::array<eng::RoutineHandle, _SCRATCH_PANEL_NUM> m_cEventRoutines{};
    eng::RoutineHandle m_cADButtonRoutine;
    eng::RoutineHandle m_cRewardRoutine;
    ButtonExclusiveProcessing* m_cButtonExclusive = nullptr;
    int m_iTotalCoin = 0;
    int m_iScratchNum = _SCRATCH_PANEL_NUM;
    bool m_bIsScratchReady = false;
    bool m_bIsRewarded = false;
    bool m_bIsGenerateSkin = false;
    bool m_bAdFailedToDisplay = false;
    bool m_bAdClosed = false;
};
