#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AdManager;
class ButtonManager;
class CounterAnimController;
class DispNumberImage;
class ScratchItem;
class TitleSceneFlowManager;

// The results screen that follows every stage. On a clear it advances the stage
// counters, pays the coins the trains collected (multiplied after a rewarded ad when
// the player asks), may offer a surprise box, flies the coins into the counter and
// offers the next stage or, with a full ticket stock, the scratch lottery. On a loss it
// waits for the player: RETRY plays the same stage again with its lines kept, TITLE goes
// back to the title. Every second result of a run is followed by an interstitial.
class ResultManager : public eng::Component {
public:
    // Also the index into the per-outcome objects of the screen.
    enum class eGAMECLEAR_STATUS { NONE = -1, eWIN = 0, eLOSE = 1 };

    // The flat payment of the multiplier when no coin was collected.
    static constexpr int kZeroCoinReward = 10;
    static constexpr int kEffectOrder = 300;

    eGAMECLEAR_STATUS WinLose_ = eGAMECLEAR_STATUS::NONE;
    // Coins collected on the field; after the multiplier step, the coins paid.
    int GetCoin = 0;
    int MultipleNum = 0;
    bool IsSurprise = false;
    bool SurpriseOpen = false;
    bool IsSurpriseRewarded = false;
    bool IsGetCoinRewarded = false;
    // The loss panel has been left (its RETRY or its TITLE).
    bool LossLeft = false;
    eng::RoutineHandle ResultEffect;
    // Chance in percent of a surprise box on a clear.
    int SurpriseProbability = 10;

    // ---- set by the screen's builder ----
    std::vector<eng::Ref<eng::GameObject>> ResultObjectArray;
    std::vector<eng::Ref<eng::GameObject>> NoThanksButtonArray;
    std::vector<eng::Ref<eng::GameObject>> ClaimButtonArray;
    std::vector<eng::Ref<eng::GameObject>> NextButtonArray;
    std::vector<eng::Ref<eng::GameObject>> CompletedObjectArray;
    // Shown on the clear of the last stage, before the game starts again at stage 1.
    eng::Ref<eng::GameObject> AllStagesClearedObj;
    // The daily's own clear moment: its number and the streak it makes.
    eng::Ref<eng::GameObject> DailyClearedObj;
    eng::Ref<eng::Text> _DailyClearedText;
    eng::Ref<eng::Animator> _ResultAnimator;
    eng::Ref<eng::GameObject> _ScratchButton;
    eng::Ref<TitleSceneFlowManager> _TitleSceneFlowManager;
    eng::Ref<ButtonManager> _ButtonManager;
    eng::Ref<eng::Camera> CoinCamera;
    eng::Ref<eng::GameObject> CoinStartNode;
    eng::Ref<eng::GameObject> CoinEndNode;
    eng::Ref<eng::GameObject> CoinImageObj;
    eng::Ref<CounterAnimController> _CounterAnimController;
    eng::Ref<DispNumberImage> _DispCoinNumberImage;
    eng::Ref<DispNumberImage> _DispStageNumberImage;
    eng::Ref<ScratchItem> _ScratchItem;
    eng::Ref<eng::GameObject> DisplayScratchItemObj;
    eng::Ref<eng::Button> GetCoinButton;
    eng::Ref<DispNumberImage> _DispGetCoinNumberImage;
    eng::Ref<DispNumberImage> _DispNonGetCoinNumberImage;
    eng::Ref<eng::Image> GetCoinBackgroundImage;
    eng::Ref<eng::Image> GetCoinIconImage;
    std::shared_ptr<eng::Sprite> ActiveButtonSprite;
    std::shared_ptr<eng::Sprite> NonActiveButtonSprite;
    std::shared_ptr<eng::Sprite> MultipleSprite;
    std::shared_ptr<eng::Sprite> PlusSprite;
    std::shared_ptr<eng::Sprite> NonMultipleSprite;
    std::shared_ptr<eng::Sprite> NonPlusSprite;
    eng::Ref<eng::Animator> _SurpriseAnimator;
    eng::Ref<eng::GameObject> SurpriseObj;
    eng::Ref<eng::Image> SupriseBoxImage;
    std::shared_ptr<eng::Sprite> OpenSprite;
    eng::Ref<eng::GameObject> ScratchItemObj;
    eng::Ref<eng::GameObject> CoinObj;
    eng::Ref<DispNumberImage> _DispSupriseNumberImage;
    eng::Ref<eng::GameObject> SurpriseCoinStartNode;
    eng::Ref<eng::GameObject> SurpriseFlashNode;
    eng::Ref<eng::GameObject> ConfettiNode;

    CounterAnimController* getCounterAnimController_() const { return _CounterAnimController.Get(); }

    void ResultSetting(eGAMECLEAR_STATUS status, int coins);
    // Builds the screen for WinLose_ and GetCoin and starts its sequence.
    void ResultStart();
    void TitleTransition();

    void OnButtonReward();
    void OnButtonGameClearNoThanks();
    void OnButtonSurpriseBoxOpen();
    void OnButtonNext();
    void OnButtonGarage();
    void OnButtonGameOverNoThanks();
    void OnButtonSkip();
    // The loss panel's RETRY: the interstitial when one is due, then the same stage again.
    void OnButtonRetry();

    eng::Routine WaitResultAnimation();
    eng::Routine WinResultEffect();
    eng::Routine RewardRoutine();
    eng::Routine GameClearNoThanksRoutine();
    eng::Routine SurpriseOpenRoutine();
    eng::Routine DispGameFinButton();
    eng::Routine GetCoinRoutine(eng::Ref<eng::GameObject> start, int coins);
    eng::Routine GarageRoutine();
    // Loads the title after every second result when an interstitial is ready, at once
    // otherwise.
    void AutoAdvertisement();
    // The same pacing with another way on than the title.
    void AutoAdvertisement(std::function<void()> leave);

    // Where the coin flight of `coins` starts, in the parent space of CoinImageObj: left
    // of the coin number by 75 + 35 per digit.
    static eng::Vector3 CoinFlightStart(const eng::Vector3& coinImageLocal, int coins);

    // A key by weight: r is drawn uniformly from [0, sum of weights] and the entries are
    // walked in order, subtracting each weight, until r is used up. The first key when
    // the walk ends early (logged) or the entries are empty of weight.
    template <class K>
    static K DetermineFromDict(const std::vector<std::pair<K, float>>& dict);
    // The same walk with a given draw.
    template <class K>
    static K DetermineFromDict(const std::vector<std::pair<K, float>>& dict, float r);

    // Empties the ad slots this screen filled and that are still waiting.
    void OnDestroy() override;

private:
    // Takes the unopened surprise box off the screen, touches locked meanwhile.
    eng::Routine PutAwaySurpriseBox();
    // The ad manager when a rewarded ad may be asked for; otherwise none, after the
    // connection error when offline.
    AdManager* RewardedAdManager();
    // Shows a rewarded ad: `earned` turns true when its reward arrives and `afterwards`
    // starts once it is closed, watched to the end or not.
    void ShowRewardedAd(AdManager& ads, bool ResultManager::*earned,
                        eng::Routine (ResultManager::*afterwards)());
    void ClearAdCallbacks();
    static void ClearInterstitialSlots(AdManager& ads);
    static void ClearRewardedSlots(AdManager& ads);
    bool IsRewardLoaded() const;
    void SetBoxTouchable(bool touchable);
    void Lock();
    void Unlock();
    void ShowConnectionError();
    void HideCommonOnPay();
    static void LoadTitleScene();
    // A results screen can come again in the same scene after a retry: every per-screen
    // flag starts afresh.
    void ClearScreenState();
    void ShowDailyCleared(bool shown);
    // Leaves the loss panel once; false when it has been left already.
    bool LeaveLossPanel();
    static void Show(const eng::Ref<eng::GameObject>& object, bool show);
    static void ShowAt(const std::vector<eng::Ref<eng::GameObject>>& list, int index, bool show);
    int Outcome() const { return static_cast<int>(WinLose_); }

    bool filledInterstitialSlots_ = false;
    bool filledRewardedSlots_ = false;
};

void LogDetermineFailure();

template <class K>
K ResultManager::DetermineFromDict(const std::vector<std::pair<K, float>>& dict, float r) {
    for (const auto& [key, weight] : dict) {
        r -= weight;
        if (r <= 0.0f) return key;
    }
    LogDetermineFailure();
    return dict.empty() ? K{} : dict.front().first;
}
