/*
 * Connects the game to the ad SDK for banner, MREC, interstitial and rewarded ads. Awake keeps one
 * instance, Start initialises the SDK, and the SDK's own report of being initialised creates the
 * placements and sets m_bIsReady, which the show and hide calls wait for. SDK events arrive
 * through Forward at the HandleOn methods, which do the manager's own work (retry, reload, mute,
 * reward guard) and pass the event to the callback set by the game. Settings handed over through
 * SetSettings must come before Start, or they are loaded from file.
 */
#include "src/services/AdManager.h"

#include <cmath>

#include "src/shell/GameFlowManager.h"

using eng::sdk::AdEvents;
using eng::sdk::AdFormat;
using eng::sdk::AdViewPosition;

eng::Ref<AdManager> AdManager::_Instance;

namespace {

// These names link the functions registered in Awake to the delayed Invoke calls made after a
// failed load, so both places must use the same constant.
constexpr const char* kLoadInterstitial = "LoadInterstitial";
constexpr const char* kLoadRewardedAd = "LoadRewardedAd";

// The SDK is shared by the whole run and may outlive this manager, so every
// handler registered with it checks that the manager is still there.
template <class... Args>
std::function<void(Args...)> Forward(eng::Ref<AdManager> self, void (AdManager::*method)(Args...)) {
    // Args follows from the method's own signature, so one template serves handlers that take an
    // id alone, an id with an error code, or an id with a reward.
    return [self, method](Args... args) {
        if (self) (self.Get()->*method)(args...);
    };
}

}  // namespace

eng::sdk::AdViewPosition AdManager::ToSdkPosition(ADPOS pos) {
    switch (pos) {
        case ADPOS::TopLeft:
            return AdViewPosition::TopLeft;
        case ADPOS::TopCenter:
            return AdViewPosition::TopCenter;
        case ADPOS::TopRight:
            return AdViewPosition::TopRight;
        case ADPOS::CenterLeft:
            return AdViewPosition::CenterLeft;
        case ADPOS::Center:
            return AdViewPosition::Centered;
        case ADPOS::CenterRight:
            return AdViewPosition::CenterRight;
        case ADPOS::BottomLeft:
            return AdViewPosition::BottomLeft;
        case ADPOS::BottomCenter:
            return AdViewPosition::BottomCenter;
        case ADPOS::BottomRight:
            return AdViewPosition::BottomRight;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it falls
    // back to the centre.
    return AdViewPosition::Centered;
}

AdManager* AdManager::Create(eng::Transform* parent, std::shared_ptr<eng::AudioMixer> mixer) {
    AdManager* manager = eng::GameObject::Create("AdManager", parent)->AddComponent<AdManager>();
    if (mixer) {
        // Fetched in its own statement because the next line moves the mixer: inside that call the
        // pointer could already be empty when dereferenced.
        std::shared_ptr<eng::AudioMixerGroup> group = AdsControlGroup(*mixer);
        manager->SetAudioMixerGroup(std::move(mixer), std::move(group));
    }
    return manager;
}

std::shared_ptr<eng::AudioMixerGroup> AdManager::AdsControlGroup(eng::AudioMixer& mixer) {
    // Reuses a group that already has this name. A new one is added with the same volume parameter
    // that SetMute writes to.
    if (std::shared_ptr<eng::AudioMixerGroup> group = mixer.FindGroup(kAdsControlGroupName)) return group;
    return mixer.AddGroup(std::string(kAdsControlGroupName), nullptr, std::string(kMixerVolumeParameter));
}

void AdManager::SetSettings(eng::sdk::AdSettings settings) {
    _AD_SDK_KEY = std::move(settings.sdkKey);
    _AD_UNITID_BANNER = std::move(settings.bannerUnitId);
    _AD_UNITID_MREC = std::move(settings.mrecUnitId);
    _AD_UNITID_INTERSTITIAL = std::move(settings.interstitialUnitId);
    _AD_UNITID_REWARDED = std::move(settings.rewardedUnitId);
    m_fMaxRetryDelay = settings.maxRetryDelaySeconds;
    // Makes InitialiseSdk use these values instead of loading the settings file.
    m_bSettingsGiven = true;
}

void AdManager::SetAudioMixerGroup(std::shared_ptr<eng::AudioMixer> mixer,
                                   std::shared_ptr<eng::AudioMixerGroup> group) {
    m_cAudioMixer = std::move(mixer);
    m_cAudioMixerGroup = std::move(group);
}

void AdManager::Awake() {
    // A second manager removes itself and returns before it registers anything, leaving _Instance
    // on the first.
    if (_Instance && _Instance.Get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    _Instance = this;
    // Under another object it lives and dies with that object's scene.
    if (!transform()->parent()) eng::DontDestroyOnLoad(gameObject());
    RegisterInvoke(kLoadInterstitial, [this] { LoadInterstitial(); });
    RegisterInvoke(kLoadRewardedAd, [this] { LoadRewardedAd(); });
}

void AdManager::Start() {
    // A copy waiting for its destruction must not take the SDK's events over.
    if (!IsSurvivor()) return;
    InitialiseSdk();
}

void AdManager::OnDestroy() {
    // A discarded copy is destroyed too, and must not clear the reference to the manager that
    // stays.
    if (_Instance.Get() == this) _Instance.Reset();
}

eng::sdk::AdSdk* AdManager::Sdk() {
    // Fetched on first use and then kept, so later calls share the same SDK object.
    if (!m_cSdk) m_cSdk = eng::sdk::AdSdk::Instance();
    return m_cSdk.get();
}

void AdManager::InitialiseSdk() {
    if (m_bIsInit) return;
    if (!m_bSettingsGiven) {
        // The loader has already said what is wrong with the file.
        std::optional<eng::sdk::AdSettings> settings = eng::sdk::AdSettings::Load();
        // Leaves m_bIsInit false, so InitialiseSdk can be called again once settings are
        // available.
        if (!settings) return;
        SetSettings(std::move(*settings));
    }
    eng::sdk::AdSdk* sdk = Sdk();
    eng::Ref<AdManager> self(this);
    // Set before InitializeSdk, so a report that comes during that call is not missed.
    sdk->SetOnSdkInitialized([self] {
        if (self) self->HandleOnSdkInitialized();
    });
    sdk->SetSdkKey(_AD_SDK_KEY);
    sdk->InitializeSdk();
    m_bIsInit = true;
}

void AdManager::HandleOnSdkInitialized() {
    // An SDK that reports its start twice must not get every placement twice.
    if (m_bIsReady) return;
    eng::sdk::AdSdk* sdk = Sdk();
    // The privacy flags go in before the placements below are created, so the first ad requests
    // are made with them already set.
    sdk->SetHasUserConsent(false);
    sdk->SetIsAgeRestrictedUser(false);
    sdk->SetDoNotSell(false);
    InitializeBannerAds();
    InitializeMRecAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    // Set last, so the enable, disable and show methods do nothing until all four formats are set
    // up.
    m_bIsReady = true;
}

void AdManager::InitializeBannerAds() {
    eng::Ref<AdManager> self(this);
    AdEvents events;
    events.loaded = Forward(self, &AdManager::HandleOnBannerAdLoaded);
    events.loadFailed = Forward(self, &AdManager::HandleOnBannerAdLoadFailed);
    events.clicked = Forward(self, &AdManager::HandleOnBannerAdClicked);
    events.collapsed = Forward(self, &AdManager::HandleOnBannerAdCollapsed);
    events.expanded = Forward(self, &AdManager::HandleOnBannerAdExpanded);
    // The handlers are registered before the view is created, so the result of its first load
    // finds them in place.
    Sdk()->SetEvents(AdFormat::Banner, std::move(events));
    Sdk()->CreateAdView(AdFormat::Banner, _AD_UNITID_BANNER, AdViewPosition::BottomCenter);
    Sdk()->SetAdViewBackgroundColor(AdFormat::Banner, _AD_UNITID_BANNER, eng::Vector4(0, 0, 0, 1));
}

void AdManager::InitializeMRecAds() {
    eng::Ref<AdManager> self(this);
    AdEvents events;
    events.loaded = Forward(self, &AdManager::HandleOnMRecAdLoaded);
    events.loadFailed = Forward(self, &AdManager::HandleOnMRecAdLoadFailed);
    events.clicked = Forward(self, &AdManager::HandleOnMRecAdClicked);
    events.collapsed = Forward(self, &AdManager::HandleOnMRecAdCollapsed);
    events.expanded = Forward(self, &AdManager::HandleOnMRecAdExpanded);
    // Same order as for the banner: events first, then the view that can raise them.
    Sdk()->SetEvents(AdFormat::MRec, std::move(events));
    Sdk()->CreateAdView(AdFormat::MRec, _AD_UNITID_MREC, AdViewPosition::CenterLeft);
}

void AdManager::InitializeInterstitialAds() {
    eng::Ref<AdManager> self(this);
    AdEvents events;
    events.loaded = Forward(self, &AdManager::HandleOnInterstitialLoaded);
    events.loadFailed = Forward(self, &AdManager::HandleOnInterstitialFailed);
    events.failedToDisplay = Forward(self, &AdManager::HandleOnInterstitialFailedToDisplay);
    events.displayed = Forward(self, &AdManager::HandleOnInterstitialDisplayed);
    events.clicked = Forward(self, &AdManager::HandleOnInterstitialClicked);
    events.hidden = Forward(self, &AdManager::HandleOnInterstitialDismissed);
    Sdk()->SetEvents(AdFormat::Interstitial, std::move(events));
    // Loads at once, because ShowInterstitial shows only an ad that is already there. This first
    // request also starts the cycle in which a dismissed or failed ad leads to the next load.
    LoadInterstitial();
}

void AdManager::InitializeRewardedAds() {
    eng::Ref<AdManager> self(this);
    AdEvents events;
    events.loaded = Forward(self, &AdManager::HandleOnRewardedAdLoaded);
    events.loadFailed = Forward(self, &AdManager::HandleOnRewardedAdFailed);
    events.failedToDisplay = Forward(self, &AdManager::HandleOnRewardedAdFailedToDisplay);
    events.displayed = Forward(self, &AdManager::HandleOnRewardedAdDisplayed);
    events.clicked = Forward(self, &AdManager::HandleOnRewardedAdClicked);
    events.hidden = Forward(self, &AdManager::HandleOnRewardedAdDismissed);
    // The rewarded format alone has this event. It is separate from hidden, so closing the ad does
    // not by itself pay anything.
    events.receivedReward = Forward(self, &AdManager::HandleOnRewardedAdReceivedReward);
    Sdk()->SetEvents(AdFormat::Rewarded, std::move(events));
    LoadRewardedAd();
}

void AdManager::EnableBanner() {
    // A request that comes too early or while the debug switch hides the banner is dropped, not
    // remembered, so the caller has to ask again. The enabled flag keeps repeated calls from
    // reaching the SDK.
    if (!m_bIsReady || m_bIsEnableBanner || m_bBannerHiddenByDebug) return;
    Sdk()->ShowAdView(AdFormat::Banner, _AD_UNITID_BANNER);
    m_bIsEnableBanner = true;
}

void AdManager::DisableBanner() {
    if (!m_bIsReady || !m_bIsEnableBanner) return;
    Sdk()->HideAdView(AdFormat::Banner, _AD_UNITID_BANNER);
    m_bIsEnableBanner = false;
}

void AdManager::SetBannerHiddenByDebug(bool hidden) {
    // Stored before the branches, because EnableBanner reads it and would refuse while it is still
    // true.
    m_bBannerHiddenByDebug = hidden;
    if (hidden) {
        DisableBanner();
    } else if (const GameFlowManager* flow = GameFlowManager::Instance();
               flow && flow->CurrentGameScene() == GameFlowManager::eGameScene::TITLE) {
        EnableBanner();
    }
}

void AdManager::EnableMRec() {
    // As with the banner, a call before m_bIsReady is set has no later effect.
    if (!m_bIsReady || m_bIsEnableMrec) return;
    Sdk()->ShowAdView(AdFormat::MRec, _AD_UNITID_MREC);
    m_bIsEnableMrec = true;
}

void AdManager::DisableMRec() {
    if (!m_bIsReady || !m_bIsEnableMrec) return;
    Sdk()->HideAdView(AdFormat::MRec, _AD_UNITID_MREC);
    m_bIsEnableMrec = false;
}

void AdManager::UpdateBannerPos(ADPOS pos) {
    Sdk()->UpdateAdViewPosition(AdFormat::Banner, _AD_UNITID_BANNER, ToSdkPosition(pos));
}

void AdManager::UpdateMRecPos(ADPOS pos) {
    Sdk()->UpdateAdViewPosition(AdFormat::MRec, _AD_UNITID_MREC, ToSdkPosition(pos));
}

bool AdManager::IsLoadInterstitial() {
    // The ready flag is tested first, so the SDK is not asked about a placement before its setup
    // has finished.
    return m_bIsReady && Sdk()->IsAdReady(AdFormat::Interstitial, _AD_UNITID_INTERSTITIAL);
}

bool AdManager::IsLoadRewarded() {
    return m_bIsReady && Sdk()->IsAdReady(AdFormat::Rewarded, _AD_UNITID_REWARDED);
}

void AdManager::ShowInterstitial() {
    // Without a loaded ad nothing is shown and no callback is called from here, so code that waits
    // for the dismissal should check IsLoadInterstitial first.
    if (IsLoadInterstitial()) Sdk()->ShowAd(AdFormat::Interstitial, _AD_UNITID_INTERSTITIAL);
}

void AdManager::ShowRewarded() {
    // The same holds here: check IsLoadRewarded before waiting for a reward or a dismissal.
    if (IsLoadRewarded()) Sdk()->ShowAd(AdFormat::Rewarded, _AD_UNITID_REWARDED);
}

void AdManager::LoadInterstitial() { Sdk()->LoadAd(AdFormat::Interstitial, _AD_UNITID_INTERSTITIAL); }

void AdManager::LoadRewardedAd() { Sdk()->LoadAd(AdFormat::Rewarded, _AD_UNITID_REWARDED); }

void AdManager::SetMute(bool isMute) {
    // A manager created without a mixer has nothing to mute, and ads then leave the game's sound
    // as it is.
    if (!m_cAudioMixerGroup || !m_cAudioMixer) return;
    // Unmuting writes 0 dB, the unchanged level, and not the value the parameter had before the
    // ad.
    m_cAudioMixer->SetFloat(kMixerVolumeParameter, isMute ? kMutedDecibels : 0.0f);
}

void AdManager::ClearInterstitialCallbacks() {
    // Only the game's callbacks are dropped. The handlers registered with the SDK stay, so
    // reloading, retrying and muting go on.
    cbHandleOnInterstitialLoaded = nullptr;
    cbHandleOnInterstitialFailed = nullptr;
    cbHandleOnInterstitialFailedToDisplay = nullptr;
    cbHandleOnInterstitialDisplayed = nullptr;
    cbHandleOnInterstitialClicked = nullptr;
    cbHandleOnInterstitialDismissed = nullptr;
}

void AdManager::ClearRewardedCallbacks() {
    // Clears the reward callback as well, so a reward that arrives after this call no longer
    // reaches the game.
    cbHandleOnRewardedAdLoaded = nullptr;
    cbHandleOnRewardedAdFailed = nullptr;
    cbHandleOnRewardedAdFailedToDisplay = nullptr;
    cbHandleOnRewardedAdDisplayed = nullptr;
    cbHandleOnRewardedAdClicked = nullptr;
    cbHandleOnRewardedAdDismissed = nullptr;
    cbHandleOnRewardedAdReceivedReward = nullptr;
}

// Doubles the wait with each failed attempt: 2, 4 and 8 seconds for attempts 1 to 3. With a cap of
// 64, attempt 7 would give 128 and is cut to 64. The power is taken in double, and even an
// infinite result comes out as the cap.
float AdManager::RetryDelay(int attempt, float cap) {
    // Uncapped, 2^n overflows a float from n = 128 and the retry would never come.
    return static_cast<float>(std::min(std::pow(2.0, static_cast<double>(attempt)), static_cast<double>(cap)));
}

// Banner and MREC: pass the event on, nothing more.
void AdManager::HandleOnBannerAdLoaded(const std::string& adUnitId) {
    Call(cbHandleOnBannerAdLoaded, adUnitId);
}
void AdManager::HandleOnBannerAdLoadFailed(const std::string& adUnitId, int errorCode) {
    Call(cbHandleOnBannerAdLoadFailed, adUnitId, errorCode);
}
void AdManager::HandleOnBannerAdClicked(const std::string& adUnitId) {
    Call(cbHandleOnBannerAdClicked, adUnitId);
}
void AdManager::HandleOnBannerAdCollapsed(const std::string& adUnitId) {
    Call(cbHandleOnBannerAdCollapsed, adUnitId);
}
void AdManager::HandleOnBannerAdExpanded(const std::string& adUnitId) {
    Call(cbHandleOnBannerAdExpanded, adUnitId);
}
void AdManager::HandleOnMRecAdLoaded(const std::string& adUnitId) { Call(cbHandleOnMRecAdLoaded, adUnitId); }
void AdManager::HandleOnMRecAdLoadFailed(const std::string& adUnitId, int errorCode) {
    Call(cbHandleOnMRecAdLoadFailed, adUnitId, errorCode);
}
void AdManager::HandleOnMRecAdClicked(const std::string& adUnitId) {
    Call(cbHandleOnMRecAdClicked, adUnitId);
}
void AdManager::HandleOnMRecAdCollapsed(const std::string& adUnitId) {
    Call(cbHandleOnMRecAdCollapsed, adUnitId);
}
void AdManager::HandleOnMRecAdExpanded(const std::string& adUnitId) {
    Call(cbHandleOnMRecAdExpanded, adUnitId);
}

void AdManager::HandleOnInterstitialLoaded(const std::string& adUnitId) {
    // A successful load ends the run of failures, so the next failure starts again at the shortest
    // wait.
    m_iRetryAttemptInterstitial = 0;
    Call(cbHandleOnInterstitialLoaded, adUnitId);
}

void AdManager::HandleOnInterstitialFailed(const std::string& adUnitId, int errorCode) {
    // Counted before the delay is worked out, so the first retry waits 2 seconds and not 1.
    ++m_iRetryAttemptInterstitial;
    Invoke(kLoadInterstitial, RetryDelay(m_iRetryAttemptInterstitial, m_fMaxRetryDelay));
    Call(cbHandleOnInterstitialFailed, adUnitId, errorCode);
}

void AdManager::HandleOnInterstitialFailedToDisplay(const std::string& adUnitId, int errorCode) {
    // The ad that could not be shown is replaced at once, without the growing delay used for
    // failed loads.
    LoadInterstitial();
    Call(cbHandleOnInterstitialFailedToDisplay, adUnitId, errorCode);
}

void AdManager::HandleOnInterstitialDisplayed(const std::string& adUnitId) {
    // Sound is off from here until HandleOnInterstitialDismissed turns it on again.
    SetMute(true);
    Call(cbHandleOnInterstitialDisplayed, adUnitId);
}

void AdManager::HandleOnInterstitialClicked(const std::string& adUnitId) {
    Call(cbHandleOnInterstitialClicked, adUnitId);
}

void AdManager::HandleOnInterstitialDismissed(const std::string& adUnitId) {
    // Sound returns before the game's callback runs, and the next ad is requested only after that
    // callback has returned.
    SetMute(false);
    Call(cbHandleOnInterstitialDismissed, adUnitId);
    LoadInterstitial();
}

void AdManager::HandleOnRewardedAdLoaded(const std::string& adUnitId) {
    // Rearms the reward guard: the newly loaded ad may pay once.
    m_bIsRewarded = false;
    m_iRetryAttemptRewarded = 0;
    Call(cbHandleOnRewardedAdLoaded, adUnitId);
}

void AdManager::HandleOnRewardedAdFailed(const std::string& adUnitId, int errorCode) {
    // Has its own counter, so failures of interstitial ads do not lengthen the wait for rewarded
    // ones.
    ++m_iRetryAttemptRewarded;
    Invoke(kLoadRewardedAd, RetryDelay(m_iRetryAttemptRewarded, m_fMaxRetryDelay));
    Call(cbHandleOnRewardedAdFailed, adUnitId, errorCode);
}

void AdManager::HandleOnRewardedAdFailedToDisplay(const std::string& adUnitId, int errorCode) {
    LoadRewardedAd();
    Call(cbHandleOnRewardedAdFailedToDisplay, adUnitId, errorCode);
}

void AdManager::HandleOnRewardedAdDisplayed(const std::string& adUnitId) {
    SetMute(true);
    Call(cbHandleOnRewardedAdDisplayed, adUnitId);
}

void AdManager::HandleOnRewardedAdClicked(const std::string& adUnitId) {
    Call(cbHandleOnRewardedAdClicked, adUnitId);
}

void AdManager::HandleOnRewardedAdDismissed(const std::string& adUnitId) {
    SetMute(false);
    Call(cbHandleOnRewardedAdDismissed, adUnitId);
    // Prepares the next ad; when it has loaded, HandleOnRewardedAdLoaded lets a reward through
    // again.
    LoadRewardedAd();
}

void AdManager::HandleOnRewardedAdReceivedReward(const std::string& adUnitId,
                                                 const eng::sdk::AdReward& reward) {
    // One ad pays once: a second grant before the next ad has loaded is the SDK
    // repeating itself.
    if (m_bIsRewarded) return;
    Call(cbHandleOnRewardedAdReceivedReward, adUnitId, reward);
    // Stays set until the next rewarded ad has loaded, so dismissing this one does not reopen the
    // guard.
    m_bIsRewarded = true;
}
