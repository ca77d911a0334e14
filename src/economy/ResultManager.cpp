/*
 * Runs the screen after a stage: it books the result, offers extra rewards for watching an ad and
 * leads on to the next scene. ResultSetting must come before ResultStart, which works from the
 * outcome and coins it stored. Coins go into PlayerPrefs the moment they are paid, while the
 * counter catches up later through GetCoinRoutine. Buttons start coroutines directly or, for
 * rewarded offers, through callbacks on AdManager that start them when the ad ends.
 * ClearScreenState resets the flags these steps share, so the same object can show one result
 * after another.
 */
#include "src/economy/ResultManager.h"
#include "src/shell/DailyProgress.h"

#include <cstdint>
#include <optional>

#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/StageDataConfig.h"
#include "src/common/ConstDefine.h"
#include "src/economy/CoinFlight.h"
#include "src/economy/CounterAnimController.h"
#include "src/economy/GameManager.h"
#include "src/economy/ResultTables.h"
#include "src/economy/ScratchContentData.h"
#include "src/economy/ScratchItem.h"
#include "src/media/AudioManager.h"
#include "src/media/ParticleManager.h"
#include "src/presentation/CameraControl.h"
#include "src/services/AdManager.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/ScreenCapture.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/WindowSystem.h"

using eGameScene = GameFlowManager::eGameScene;
using Particle = ParticleManager::ePARTICLE_TYPE;

namespace {

constexpr std::string_view kParticleLayer = "Particle2D";

void PlaySe() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
}

void Play(const eng::Ref<eng::Animator>& animator, std::string_view state) {
    if (animator) animator->Play(state);
}

// Waits for the state's end; a missing animator has nothing to wait for.
eng::Routine WaitEnd(eng::Ref<eng::Animator> animator, std::string state) {
    if (!animator) co_return;
    co_await GlobalFunctionManager::WaitEndAnimRoutine(animator, std::move(state));
}

int TotalCoin() { return eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_TOTAL_COIN, 0); }
int Tickets() { return eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SCRATCHITEM, 0); }

// The lottery is offered only when its scene exists and its prize table loads; a
// broken table would give a card that cannot be filled, so the player goes on instead.
bool ScratchSceneExists() {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine || !engine->HasScene(GameFlowManager::SceneNameOf(GameFlowManager::eGameScene::SCRATCH)))
        return false;
    // GetInstance doubles as the test that the prize table can be loaded.
    return ScratchContentData::GetInstance(ScratchContentData::cSCRIPTABLE_OBJECT_NAME) != nullptr;
}

// Adds to the stored total and flushes at once, so a payment is kept even if the player leaves
// during its animation.
void AddTotalCoin(int coins) {
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_TOTAL_COIN, TotalCoin() + coins);
    eng::PlayerPrefs::Save();
}

// Counts decimal digits without the sign: 0 and 9 give 1, 10 gives 2, 250 gives 3. CoinFlightStart
// uses it to judge the width of the number.
int Digits(int value) {
    int digits = 1;
    for (int v = value < 0 ? -value : value; v >= 10; v /= 10) ++digits;
    return digits;
}

void SetNumber(const eng::Ref<DispNumberImage>& display, int value) {
    if (display) display->DispCountDown(value);
}

}  // namespace

void LogDetermineFailure() { eng::Log::Error("抽選ができませんでした"); }

// Sums the weights and lets the overload pick an entry for a random point within that sum. The
// weights are therefore relative: 1 and 3 give the same odds as 25 and 75.
template <class K>
K ResultManager::DetermineFromDict(const std::vector<std::pair<K, float>>& dict) {
    float sum = 0.0f;
    for (const auto& entry : dict) sum += entry.second;
    return DetermineFromDict(dict, eng::Random::Range(0.0f, sum));
}

// The template's body is in a source file, so other translation units can link only the
// instantiations made here; a new key type needs its own line.
template int ResultManager::DetermineFromDict<int>(const std::vector<std::pair<int, float>>&);

void ResultManager::ResultSetting(eGAMECLEAR_STATUS status, int coins) {
    WinLose_ = status;
    GetCoin = coins;
    // GameManager persists across scenes, so its copy of the result is still there after this
    // screen has gone.
    if (GameManager* game = GameManager::Instance()) {
        game->LastStageOutcome = static_cast<int>(status);
        game->LastStageCoins = coins;
    }
}

eng::Vector3 ResultManager::CoinFlightStart(const eng::Vector3& coinImageLocal, int coins) {
    // Each digit moves the start 35 units further left of the coin image: 5 coins shift it by 110,
    // 250 coins by 180.
    const float shift = 75.0f + 35.0f * static_cast<float>(Digits(coins));
    return eng::Vector3(coinImageLocal.x - shift, coinImageLocal.y, 0.0f);
}

void ResultManager::Show(const eng::Ref<eng::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// An index outside the list is ignored, so a screen may leave its object arrays short or empty.
void ResultManager::ShowAt(const std::vector<eng::Ref<eng::GameObject>>& list, int index, bool show) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    Show(list[static_cast<size_t>(index)], show);
}

void ResultManager::LoadTitleScene() {
    // Whatever the daily's result, the title comes back on the player's own stage.
    DailyProgress::SetPlaying(false);
    eng::Engine::Current().LoadScene("TitleScene");
}

// A missing AdManager counts as no ad loaded, which puts the offers in their inactive look.
bool ResultManager::IsRewardLoaded() const {
    AdManager* ads = AdManager::Instance();
    return ads && ads->IsLoadRewarded();
}

void ResultManager::SetBoxTouchable(bool touchable) {
    if (SupriseBoxImage) SupriseBoxImage->SetRaycastTarget(touchable);
}

void ResultManager::Lock() {
    if (_ButtonManager) _ButtonManager->ButtonLock();
}

void ResultManager::Unlock() {
    if (_ButtonManager) _ButtonManager->ButtonUnLock();
}

// Drops the callbacks of both ad kinds whether or not this object filled them, so a new result
// starts without handlers from an earlier one.
void ResultManager::ClearAdCallbacks() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    ads->ClearInterstitialCallbacks();
    ads->ClearRewardedCallbacks();
}

void ResultManager::ShowConnectionError() {
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    // With no window there would be no close button to lead out of the screen, so the title loads
    // straight away.
    if (!windows) {
        eng::Log::Error("WindowSystemがありません。タイトルへ戻ります");
        LoadTitleScene();
        return;
    }
    windows->WindowShow(Window::WindowSystem::eWindowListId::Popup_ConnectionError, true);
    // The close handler goes to whatever window is on top, so the error window has to be shown
    // first.
    Window::WindowBase* top = windows->GetCurrentTopWindow();
    if (auto* window = top ? top->GetComponent<OKWindowBase>() : nullptr)
        window->SetWindowCloseFunc([] { LoadTitleScene(); });
}

void ResultManager::ShowDailyCleared(bool shown) {
    Show(DailyClearedObj, shown);
    // An ordinary win passes false, which hides a message left from an earlier daily and leaves
    // its text alone.
    if (!shown || !_DailyClearedText) return;
    _DailyClearedText->SetText("DAILY #" + std::to_string(DailyProgress::PuzzleNumber()) +
                               " CLEARED!  STREAK " + std::to_string(DailyProgress::Streak()));
}

void ResultManager::ClearScreenState() {
    // Coroutines of the previous result could otherwise go on showing buttons or paying coins on
    // the new one.
    StopAllRoutines();
    ResultEffect = {};
    MultipleNum = 0;
    IsSurprise = false;
    SurpriseOpen = false;
    IsSurpriseRewarded = false;
    IsGetCoinRewarded = false;
    LossLeft = false;
}

// A win is stored completely here, before any animation or button, so the later steps only add to
// it. A loss merely swaps the panels. Both end by starting WaitResultAnimation.
void ResultManager::ResultStart() {
    ClearScreenState();
    ClearAdCallbacks();
    if (AdManager* ads = AdManager::Instance()) ads->EnableBanner();

    gameObject()->SetActive(true);
    SetNumber(_DispStageNumberImage, eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_SHOWNAME, 0));
    if (_ScratchItem) _ScratchItem->SetScratchItems();
    // Raised before AutoAdvertisement reads it: the first result of a run leaves with count 1 and
    // no ad, the second with count 2 and possibly one.
    if (GameManager* game = GameManager::Instance()) game->GamePlayCount += 1;

    if (WinLose_ == eGAMECLEAR_STATUS::eLOSE) {
        ShowAt(ResultObjectArray, 0, false);
        ShowAt(ResultObjectArray, 1, true);
    } else if (WinLose_ == eGAMECLEAR_STATUS::eWIN) {
        const bool daily = DailyProgress::Playing();
        // The daily counts days, not stages: the stage counters stay where they are.
        if (daily) DailyProgress::RecordClear();
        // Called after RecordClear, so the number and streak in the text are read once the clear
        // has been recorded.
        ShowDailyCleared(daily);
        uint16_t shown =
            static_cast<uint16_t>(eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_SHOWNAME, 0) + 1);
        // Only the displayed number is held at a maximum: 998 becomes 999, but a result of 1000 is
        // replaced by MAX_STAGESHOWNUM. The stage counter below goes on rising.
        if (shown >= 1000) shown = ConstDefine::MAX_STAGESHOWNUM;
        uint16_t next =
            static_cast<uint16_t>(eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_NUM, 0) + 1);
        const StageDataConfig* stages = StageDataConfig::GetInstance("StageDataConfig");
        // With 50 rows, the win that moves the counter from 50 to 51 shows the message; the next
        // one, to 52, no longer matches.
        const size_t stageCount = stages ? stages->Rows().size() : 0;
        // The stages go on past the last shipped one, made on the device; the player is
        // told once, on finishing the last shipped stage.
        const bool lastStage = !daily && next == stageCount + 1;
        if (!daily) {
            eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_SHOWNAME, shown);
            eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_NUM, next);
        }
        // The collected coins are the player's from here on, whatever becomes of the
        // screen (offline at an ad, the app killed): stored with the counters in one
        // flush. The multiplier and the box later add only what they give on top; the
        // counter still counts them up in the flight.
        if (GetCoin > 0) eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_TOTAL_COIN, TotalCoin() + GetCoin);
        Show(AllStagesClearedObj, lastStage);
        // Flushes on every win, since a daily without coins may still have changed the store
        // through RecordClear.
        eng::PlayerPrefs::Save();

        ShowAt(ResultObjectArray, 0, true);
        ShowAt(ResultObjectArray, 1, false);
        // The ways onward stay hidden until DispGameFinButton has shown the coins flying.
        ShowAt(NextButtonArray, 0, false);
        Show(_ScratchButton, false);
        Show(DisplayScratchItemObj, false);
        Show(SurpriseObj, false);
        ShowAt(CompletedObjectArray, 0, true);
        SetNumber(_DispCoinNumberImage, GetCoin);

        // Asked once, so button, icon, number and surprise box all follow the same answer even if
        // an ad finishes loading in between.
        const bool loaded = IsRewardLoaded();
        if (GetCoin != 0) {
            std::vector<std::pair<int, float>> dict;
            const GetCoinData* table = GetCoinData::GetInstance(GetCoinData::TableName);
            if (table) {
                // Reads at most kRowsRead rows and accepts a shorter table; the draw then runs
                // over the rows there are.
                for (size_t i = 0; i < GetCoinData::kRowsRead && i < table->Rows().size(); ++i)
                    dict.emplace_back(table->Rows()[i].MultipleCoin,
                                      static_cast<float>(table->Rows()[i].Probability));
            }
            // Without a table the offer still stands, as a plain double.
            MultipleNum = dict.empty() ? 2 : DetermineFromDict(dict);
            // Both displays get the number, because which of the two is visible is settled only
            // further down.
            SetNumber(_DispGetCoinNumberImage, MultipleNum);
            SetNumber(_DispNonGetCoinNumberImage, MultipleNum);
            if (GetCoinIconImage) GetCoinIconImage->SetSprite(loaded ? MultipleSprite : NonMultipleSprite);
        } else {
            // Multiplying no coins would give nothing, so the offer becomes a fixed amount, the
            // same one RewardRoutine pays. MultipleNum stays 0 in this case.
            SetNumber(_DispGetCoinNumberImage, kZeroCoinReward);
            SetNumber(_DispNonGetCoinNumberImage, kZeroCoinReward);
            if (GetCoinIconImage) GetCoinIconImage->SetSprite(loaded ? PlusSprite : NonPlusSprite);
        }
        if (GetCoinButton) GetCoinButton->SetInteractable(loaded);
        if (GetCoinBackgroundImage)
            GetCoinBackgroundImage->SetSprite(loaded ? ActiveButtonSprite : NonActiveButtonSprite);
        if (_DispGetCoinNumberImage) _DispGetCoinNumberImage->gameObject()->SetActive(loaded);
        if (_DispNonGetCoinNumberImage) _DispNonGetCoinNumberImage->gameObject()->SetActive(!loaded);

        SetBoxTouchable(true);
        const int draw = eng::Random::Range(1, 101);
        // With a probability of 30 the draws 1 to 30 bring the box, and 0 never does, as draws
        // start at 1. The box is opened by watching a rewarded ad, so without a loaded one it does
        // not appear.
        if (SurpriseProbability >= draw && loaded) {
            IsSurprise = true;
            Show(SurpriseObj, true);
        }
    }
    // Hidden for now; WaitResultAnimation brings it back on a loss and WinResultEffect on a win.
    ShowAt(NoThanksButtonArray, Outcome(), false);
    StartRoutine(WaitResultAnimation());
}

eng::Routine ResultManager::WaitResultAnimation() {
    co_await eng::NextFrame{};
    Play(_ResultAnimator, "Wait");
    if (WinLose_ == eGAMECLEAR_STATUS::eLOSE) {
        // The panel stays until the player chooses: RETRY or the title.
        ShowAt(NoThanksButtonArray, Outcome(), true);
    } else if (WinLose_ == eGAMECLEAR_STATUS::eWIN) {
        // The handle is kept so that RewardRoutine can stop the effect before its last step.
        ResultEffect = StartRoutine(WinResultEffect());
    }
}

// Plays the win entrance with buttons and box locked, then unlocks them. The button that declines
// the offer follows one second later, so the offer stands alone at first.
eng::Routine ResultManager::WinResultEffect() {
    SetBoxTouchable(false);
    Lock();
    co_await eng::NextFrame{};
    ShowAt(ClaimButtonArray, 0, true);
    // The box has its own version of the entrance. Play and WaitEnd must get the same name, or the
    // wait would be for a state that was not started.
    const std::string clear = IsSurprise ? "GameClearSurprise" : "GameClear";
    Play(_ResultAnimator, clear);
    co_await eng::WaitSeconds{0.1f};
    if (ParticleManager* particles = ParticleManager::Instance()) {
        particles->CreateParticle(Particle::KAMIHUBUKI, ConfettiNode ? ConfettiNode->transform() : nullptr,
                                  std::nullopt, kEffectOrder, kParticleLayer);
    }
    co_await WaitEnd(_ResultAnimator, clear);
    Play(_SurpriseAnimator, "SurpriseTapWait");
    SetBoxTouchable(true);
    Unlock();
    co_await eng::WaitSeconds{1.0f};
    ShowAt(NoThanksButtonArray, 0, true);
}

// Removes both offers and the button that declines them once the player has decided, so nothing
// can be claimed during the coin flight.
void ResultManager::HideCommonOnPay() {
    ShowAt(ClaimButtonArray, Outcome(), false);
    ShowAt(NoThanksButtonArray, Outcome(), false);
    for (const auto& object : CompletedObjectArray) Show(object, false);
    Show(SurpriseObj, false);
}

eng::Routine ResultManager::PutAwaySurpriseBox() {
    SetBoxTouchable(false);
    Lock();
    // After an opening, SurpriseOpenRoutine has already played this animation, and SurpriseOpen
    // keeps it from running twice.
    if (IsSurprise && !SurpriseOpen) {
        Play(_SurpriseAnimator, "SurpriseOut");
        co_await WaitEnd(_SurpriseAnimator, "SurpriseOut");
    }
    Unlock();
}

// Runs when the ad has ended, whether or not it was watched to the reward; IsGetCoinRewarded tells
// the two apart. Without the reward the flow still goes on, with the collected coins only.
eng::Routine ResultManager::RewardRoutine() {
    // The routine is held in a local before it is awaited; the note in GetCoinRoutine gives the
    // reason.
    eng::Routine putAway = PutAwaySurpriseBox();
    co_await putAway;
    // WinResultEffect may still be in its final second and would bring back the declining button
    // after HideCommonOnPay has hidden it.
    if (ResultEffect) StopRoutine(ResultEffect);
    ResultEffect = {};
    GlobalFunctionManager::InternetConditionCheck();
    HideCommonOnPay();
    const int collected = GetCoin;
    if (IsGetCoinRewarded) GetCoin = GetCoin == 0 ? kZeroCoinReward : GetCoin * MultipleNum;
    SetNumber(_DispCoinNumberImage, GetCoin);
    // ResultStart has already stored the collected coins, so only the difference is paid. With 20
    // collected and a multiplier of 3, GetCoin becomes 60 and 40 are added; without the reward the
    // two are equal and nothing is stored.
    if (GetCoin != collected) AddTotalCoin(GetCoin - collected);
    StartRoutine(DispGameFinButton());
}

// Nothing is paid here: the collected coins are in the store already, and GetCoin keeps their
// number for the flight.
eng::Routine ResultManager::GameClearNoThanksRoutine() {
    eng::Routine putAway = PutAwaySurpriseBox();
    co_await putAway;
    HideCommonOnPay();
    StartRoutine(DispGameFinButton());
}

// Pays the box's prize if the ad gave its reward, then puts the box away and unlocks the buttons.
// An unrewarded ad or a missing table skips the prize but not the rest.
eng::Routine ResultManager::SurpriseOpenRoutine() {
    if (IsSurpriseRewarded) {
        if (SupriseBoxImage) SupriseBoxImage->SetSprite(OpenSprite);
        const SurpriseData* table = SurpriseData::GetInstance(SurpriseData::TableName);
        // The rows are read by index below, so a table shorter than kRowsRead is refused as a
        // whole.
        if (!table || table->Rows().size() < SurpriseData::kRowsRead) {
            eng::Log::Error("SurpriseDataがありません。サプライズボックスは空です");
        } else {
            const auto& rows = table->Rows();
            std::vector<std::pair<int, float>> dict;
            // The key is the row's index, not an amount, so the draw tells which row to pay from.
            for (int i = 0; i < static_cast<int>(SurpriseData::kRowsRead); ++i)
                dict.emplace_back(i, static_cast<float>(rows[static_cast<size_t>(i)].Probability));
            const int prize = DetermineFromDict(dict);
            ParticleManager* particles = ParticleManager::Instance();
            eng::Transform* flashParent = SurpriseFlashNode ? SurpriseFlashNode->transform() : nullptr;
            // Row 0 is the scratch ticket. When the player already holds SCRATCH_ITEM_NUM tickets,
            // the same row pays its CoinNum instead, so the draw is never empty.
            if (prize == 0 && Tickets() < ConstDefine::SCRATCH_ITEM_NUM) {
                Show(ScratchItemObj, true);
                Show(CoinObj, false);
                // Stored and flushed before the animation, so the ticket is kept if the screen is
                // left during it.
                eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SCRATCHITEM, Tickets() + 1);
                eng::PlayerPrefs::Save();
                if (particles)
                    particles->CreateParticle(Particle::FLASH_SMALL, flashParent, std::nullopt, kEffectOrder,
                                              kParticleLayer);
                Play(_SurpriseAnimator, "SupriseScratch");
                co_await eng::WaitSeconds{1.0f};
                if (_ScratchItem) {
                    _ScratchItem->SetScratchItems();
                    // Tickets() already includes the new one, so the last index is its slot: with
                    // 2 tickets the effect plays at 1.
                    _ScratchItem->PlayParticle(Tickets() - 1);
                }
                co_await WaitEnd(_SurpriseAnimator, "SupriseScratch");
            } else {
                const int coins = rows[static_cast<size_t>(prize)].CoinNum;
                Show(ScratchItemObj, false);
                Show(CoinObj, true);
                SetNumber(_DispSupriseNumberImage, coins);
                // Paid apart from GetCoin, which stays as it is, so a multiplier claimed later
                // applies only to the stage's own coins.
                AddTotalCoin(coins);
                if (particles)
                    particles->CreateParticle(Particle::FLASH_SMALL, flashParent, std::nullopt, kEffectOrder,
                                              kParticleLayer);
                Play(_SurpriseAnimator, "Wait");
                co_await GetCoinRoutine(SurpriseCoinStartNode, coins);
            }
        }
    }
    // Set before the closing animation, so a PutAwaySurpriseBox that starts meanwhile does not
    // play it again.
    SurpriseOpen = true;
    Play(_SurpriseAnimator, "SurpriseOut");
    co_await WaitEnd(_SurpriseAnimator, "SurpriseOut");
    Show(SurpriseObj, false);
    // Ends the lock that OnButtonSurpriseBoxOpen took before the ad.
    Unlock();
}

// Last step of a win, reached with or without the reward: it flies the coins to the counter, then
// offers either the scratch scene or the next stage.
eng::Routine ResultManager::DispGameFinButton() {
    if (CoinStartNode && CoinImageObj) {
        // Placed only now because the reward may have changed GetCoin and with it the number of
        // digits.
        CoinStartNode->transform()->SetLocalPosition(
            CoinFlightStart(CoinImageObj->transform()->localPosition(), GetCoin));
    }
    // The counter gets the whole GetCoin, collected coins included, as it has not shown any of
    // them yet. After a tripled 20 it rises by 60, while the store received 20 and then 40.
    co_await GetCoinRoutine(CoinStartNode, GetCoin);
    if (WinLose_ != eGAMECLEAR_STATUS::eWIN) co_return;
    // Counted after the flight, so a ticket won from the box on this screen can complete the set.
    if (Tickets() >= ConstDefine::SCRATCH_ITEM_NUM && ScratchSceneExists()) {
        Show(DisplayScratchItemObj, true);
        Show(_ScratchButton, true);
        Play(_ResultAnimator, "GameClearNextScratch");
    } else {
        ShowAt(NextButtonArray, 0, true);
        Play(_ResultAnimator, "GameClearNext");
    }
}

eng::Routine ResultManager::GetCoinRoutine(eng::Ref<eng::GameObject> start, int coins) {
    // The flight only shows a payment: every coin was stored when it was paid, and the
    // counter may still lag behind the store (the field's coins fly last).
    eng::Camera* camera = CoinCamera.Get();
    eng::Ref<eng::GameObject> effect = CoinFlight::LaunchForUI(Particle::COIN_GET, start.Get(), camera);
    std::optional<eng::Vector3> end;
    // The end stays empty when the node or camera is missing; the attractor then keeps its place
    // and the counter is still paid.
    if (CoinEndNode && camera) end = CoinFlight::SeenThrough(CoinEndNode.Get(), camera);
    // A named routine: g++ 12 can destroy temporaries inside co_await twice.
    eng::Routine land = CoinFlight::LandRoutine(effect, end, _CounterAnimController, coins);
    co_await land;
}

void ResultManager::AutoAdvertisement() { AutoAdvertisement(&ResultManager::LoadTitleScene); }

// Calls leave at once when no ad is due or possible, otherwise when the ad ends. An ad is tried
// only on even counts, and the order of the tests means that odd counts skip the connection check.
// Without a GameManager the count is 0, which is even.
void ResultManager::AutoAdvertisement(std::function<void()> leave) {
    GameManager* game = GameManager::Instance();
    const int count = game ? game->GamePlayCount : 0;
    eng::Log::Info("プレイ回数:" + std::to_string(count));
    AdManager* ads = AdManager::Instance();
    if (count % 2 == 1 || !GlobalFunctionManager::InternetConditionCheck() || !ads ||
        !ads->IsLoadInterstitial()) {
        leave();
        return;
    }
    eng::Log::Info("自動広告視聴");
    // The manager reloads after every dismissal; a later load failure must not find
    // these handlers and throw the player out of the next stage.
    const auto ended = [leave] {
        if (AdManager* manager = AdManager::Instance()) ClearInterstitialSlots(*manager);
        leave();
    };
    // A failed load, a failed display and a dismissal all lead to leave, so each of these endings
    // moves the player on. The slots are filled before the ad is shown, so its reports find them
    // in place.
    ads->cbHandleOnInterstitialFailed = [ended](const std::string&, int) { ended(); };
    ads->cbHandleOnInterstitialFailedToDisplay = [ended](const std::string&, int) { ended(); };
    ads->cbHandleOnInterstitialDismissed = [ended](const std::string&) { ended(); };
    // Tells OnDestroy that these slots were filled from here.
    filledInterstitialSlots_ = true;
    ads->ShowInterstitial();
}

void ResultManager::ClearInterstitialSlots(AdManager& ads) {
    ads.cbHandleOnInterstitialFailed = nullptr;
    ads.cbHandleOnInterstitialFailedToDisplay = nullptr;
    ads.cbHandleOnInterstitialDismissed = nullptr;
}

// Covers exactly the four slots that ShowRewardedAd fills; a callback added there must be emptied
// here too.
void ResultManager::ClearRewardedSlots(AdManager& ads) {
    ads.cbHandleOnRewardedAdReceivedReward = nullptr;
    ads.cbHandleOnRewardedAdDismissed = nullptr;
    ads.cbHandleOnRewardedAdFailed = nullptr;
    ads.cbHandleOnRewardedAdFailedToDisplay = nullptr;
}

void ResultManager::OnDestroy() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The flags limit the clean-up to slots this object has filled, so handlers set by others
    // survive a screen that showed no ad.
    if (filledInterstitialSlots_) ClearInterstitialSlots(*ads);
    if (filledRewardedSlots_) ClearRewardedSlots(*ads);
}

void ResultManager::TitleTransition() {
    if (_TitleSceneFlowManager) _TitleSceneFlowManager->OnPushDispScreen(eGameScene::TITLE);
}

void ResultManager::OnButtonReward() {
    PlaySe();
    AdManager* ads = RewardedAdManager();
    if (!ads) return;
    // The flag named here is the one RewardRoutine reads, so the pair must stay together; the
    // surprise box uses its own flag and routine in the same way.
    ShowRewardedAd(*ads, &ResultManager::IsGetCoinRewarded, &ResultManager::RewardRoutine);
}

void ResultManager::OnButtonGameClearNoThanks() {
    PlaySe();
    StartRoutine(GameClearNoThanksRoutine());
}

void ResultManager::OnButtonSurpriseBoxOpen() {
    PlaySe();
    AdManager* ads = RewardedAdManager();
    if (!ads) return;
    if (ads->IsLoadRewarded()) {
        // Closes the gap between the press and the ad, in which a second press could ask for
        // another one. SurpriseOpenRoutine unlocks again.
        SetBoxTouchable(false);
        Lock();
    }
    ShowRewardedAd(*ads, &ResultManager::IsSurpriseRewarded, &ResultManager::SurpriseOpenRoutine);
}

// Null tells the button handler to stop. Offline, the error window has been raised by then and
// leads to the title when closed.
AdManager* ResultManager::RewardedAdManager() {
    if (!GlobalFunctionManager::InternetConditionCheck()) {
        ShowConnectionError();
        return nullptr;
    }
    return AdManager::Instance();
}

// Serves both rewarded offers: `earned` is the flag set when the reward arrives, `afterwards` the
// coroutine started once the ad has ended. The reward callback only sets the flag, so paying waits
// until the ad is over.
void ResultManager::ShowRewardedAd(AdManager& ads, bool ResultManager::*earned,
                                   eng::Routine (ResultManager::*afterwards)()) {
    // Closed, failed to load or failed to show: whichever comes first ends the ad, the
    // reward counting only when it arrived. The flow then goes on and unlocks, so a
    // failing ad never leaves the screen without a pressable button.
    const auto ended = [this, afterwards] {
        // The slots are emptied before the coroutine starts, so a second report about the same ad
        // cannot start it, and pay, again.
        if (AdManager* manager = AdManager::Instance()) ClearRewardedSlots(*manager);
        filledRewardedSlots_ = false;
        StartRoutine((this->*afterwards)());
    };
    // The handlers use this object, hence the WhileAlive wrapper; those of the interstitial hold
    // only the leave function.
    ads.cbHandleOnRewardedAdReceivedReward = AdManager::WhileAlive(
        this, [this, earned](const std::string&, const eng::sdk::AdReward&) { this->*earned = true; });
    ads.cbHandleOnRewardedAdDismissed = AdManager::WhileAlive(this, [ended](const std::string&) { ended(); });
    ads.cbHandleOnRewardedAdFailed =
        AdManager::WhileAlive(this, [ended](const std::string&, int) { ended(); });
    ads.cbHandleOnRewardedAdFailedToDisplay =
        AdManager::WhileAlive(this, [ended](const std::string&, int) { ended(); });
    filledRewardedSlots_ = true;
    ads.ShowRewarded();
}

void ResultManager::OnButtonNext() {
    PlaySe();
    GlobalFunctionManager::InternetConditionCheck();
    // After a loss the way out is RETRY or the title, so this button then does nothing more.
    if (WinLose_ != eGAMECLEAR_STATUS::eWIN) return;
    ShowAt(ResultObjectArray, 0, false);
    AutoAdvertisement();
}

void ResultManager::OnButtonGarage() {
    PlaySe();
    GlobalFunctionManager::InternetConditionCheck();
    if (_ButtonManager) _ButtonManager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
    StartRoutine(GarageRoutine());
}

// Photographs the stage from the quarter view before leaving for the scratch scene. Without a view
// or a capture object a warning is logged and the scene change still happens.
eng::Routine ResultManager::GarageRoutine() {
    CameraControl* cameras = _TitleSceneFlowManager ? _TitleSceneFlowManager->GetCameraControl() : nullptr;
    eng::Transform* view = cameras ? cameras->_QuaterViewNode.Get() : nullptr;
    ScreenCapture* capture = ScreenCapture::Instance();
    if (view && capture) {
        capture->GetCaptureTexture(view->position(), view->eulerAngles());
    } else {
        eng::Log::Warning("ステージの写真を撮れませんでした");
    }
    // The capture is requested first and a frame passes before the scene change begins.
    co_await eng::NextFrame{};
    if (_TitleSceneFlowManager) _TitleSceneFlowManager->OnPushDispScreen(eGameScene::SCRATCH);
}

// Says whether a press may leave the screen. After a win it always may; after a loss only the
// first press gets true, until ClearScreenState resets LossLeft.
bool ResultManager::LeaveLossPanel() {
    if (WinLose_ != eGAMECLEAR_STATUS::eLOSE) return true;
    // RETRY and TITLE pressed in one frame: the first one counts.
    if (LossLeft) return false;
    LossLeft = true;
    return true;
}

void ResultManager::OnButtonRetry() {
    // The outcome is tested first, so a press that does not belong to a loss never uses up the
    // single exit. A refused press makes no sound and takes no lock.
    if (WinLose_ != eGAMECLEAR_STATUS::eLOSE || !LeaveLossPanel()) return;
    PlaySe();
    if (_ButtonManager) _ButtonManager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
    GlobalFunctionManager::InternetConditionCheck();
    eng::Log::Info("結果: eLOSE (RETRY)");
    std::function<void()> retry = _TitleSceneFlowManager ? _TitleSceneFlowManager->_RetryStageFunc : nullptr;
    // Without a retry function the player goes to the title. Either way the exit passes through
    // AutoAdvertisement, so a retry counts for ads like any other exit.
    if (!retry) retry = &ResultManager::LoadTitleScene;
    AutoAdvertisement(std::move(retry));
}

void ResultManager::OnButtonGameOverNoThanks() {
    // A win passes this check as well, so the code below handles both outcomes.
    if (!LeaveLossPanel()) return;
    if (_ButtonManager) _ButtonManager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
    GlobalFunctionManager::InternetConditionCheck();
    eng::Log::Info(std::string("結果: ") + (WinLose_ == eGAMECLEAR_STATUS::eWIN ? "eWIN" : "eLOSE"));
    ShowAt(ResultObjectArray, Outcome(), false);
    AutoAdvertisement();
}

void ResultManager::OnButtonSkip() {
    if (_ButtonManager) _ButtonManager->ButtonLockFixedTime(ButtonManager::NO_BUTTON_SECOND);
    GlobalFunctionManager::InternetConditionCheck();
    ShowAt(ResultObjectArray, Outcome(), false);
    // Goes straight to the title, without the interstitial that the other exits may show.
    LoadTitleScene();
}
