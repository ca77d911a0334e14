#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Core.h"
#include "engine/sdk/AdSdk.h"
#include "engine/sdk/AdSettings.h"

// The game's only contact with the ad mediation SDK. Persistent singleton (kept
// across scenes only when its object is a root). On its first frame it starts the
// SDK; once the SDK is up it prepares a banner, an MREC, an interstitial and a
// rewarded ad, keeps the two full-screen ones loaded (a failed load retries after
// 2, 4, 8, ... s of game time), turns the "ADSControlVolume" mixer parameter down
// while one is on screen, and passes every SDK event on to the callback slot of
// whichever screen filled it. The key and the unit ids come from "Settings/Ads".
class AdManager : public eng::Component {
public:
    // Screen position of the banner or MREC.
    enum class ADPOS {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        CenterLeft = 3,
        Center = 4,
        CenterRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
    };

    using D_CALLBACK_DEFAULT = std::function<void(const std::string& adUnitId)>;
    using D_CALLBACK_ERROR = std::function<void(const std::string& adUnitId, int errorCode)>;
    using D_CALLBACK_REWARD =
        std::function<void(const std::string& adUnitId, const eng::sdk::AdReward& reward)>;

    static constexpr std::string_view kMixerVolumeParameter = "ADSControlVolume";
    static constexpr float kMutedDecibels = -80.0f;

    static eng::Ref<AdManager> _Instance;
    static AdManager* Instance() { return _Instance.Get(); }

    // The SDK's position for one of ours: CenterLeft and Center swap numbers on the
    // way, and anything outside 0..8 is centred.
    static eng::sdk::AdViewPosition ToSdkPosition(ADPOS pos);

    // A callback that runs `fn` only while `owner` lives, for a screen that may be
    // gone when the SDK's event arrives.
    template <class F>
    static auto WhileAlive(eng::Component* owner, F fn) {
        return [owner = eng::Ref<eng::Component>(owner), fn = std::move(fn)](const auto&... args) {
            if (owner) fn(args...);
        };
    }

    // The start-up hook for the app shell: a new object "AdManager" under `parent`
    // (a root object when null) carrying the manager. With a mixer, full-screen ads
    // silence its AdsControlGroup. The SDK is AdSdk::Instance() and the key and ids
    // come from "Settings/Ads", both taken on the first frame. Inside a BuildScope the
    // manager wakes when the scope closes; a second one destroys itself then.
    static AdManager* Create(eng::Transform* parent = nullptr,
                             std::shared_ptr<eng::AudioMixer> mixer = nullptr);
    // The group of `mixer` whose exposed volume "ADSControlVolume" the ads turn down,
    // "ADSControl" under the master, added when missing. Every game sound must play
    // through it or a group below it to be silenced.
    static std::shared_ptr<eng::AudioMixerGroup> AdsControlGroup(eng::AudioMixer& mixer);
    static constexpr std::string_view kAdsControlGroupName = "ADSControl";

    // Set before the first frame: the SDK (AdSdk::Instance() otherwise) and the
    // settings (read from "Settings/Ads" otherwise).
    void SetSdk(std::shared_ptr<eng::sdk::AdSdk> sdk) { m_cSdk = std::move(sdk); }
    void SetSettings(eng::sdk::AdSettings settings);
    // The mixer group whose mixer has the exposed "ADSControlVolume"; none leaves SetMute idle.
    void SetAudioMixerGroup(std::shared_ptr<eng::AudioMixer> mixer,
                            std::shared_ptr<eng::AudioMixerGroup> group);

    const std::shared_ptr<eng::AudioMixerGroup>& audioMixerGroup() const { return m_cAudioMixerGroup; }

    bool IsInit() const { return m_bIsInit; }
    bool IsReady() const { return m_bIsReady; }
    bool IsEnableBanner() const { return m_bIsEnableBanner; }
    bool IsEnableMrec() const { return m_bIsEnableMrec; }
    bool IsRewarded() const { return m_bIsRewarded; }
    // Seconds before a full-screen load is retried after its `attempt`-th failure in a
    // row: 2^attempt, but never more than `cap`.
    static float RetryDelay(int attempt, float cap);
    float MaxRetryDelay() const { return m_fMaxRetryDelay; }
    int RetryAttemptInterstitial() const { return m_iRetryAttemptInterstitial; }
    int RetryAttemptRewarded() const { return m_iRetryAttemptRewarded; }

    void EnableBanner();
    void DisableBanner();
    // The debug menu's switch: while set, the banner is hidden and EnableBanner waits;
    // clearing it shows the banner again on the title.
    void SetBannerHiddenByDebug(bool hidden);
    bool BannerHiddenByDebug() const { return m_bBannerHiddenByDebug; }
    void EnableMRec();
    void DisableMRec();
    void UpdateBannerPos(ADPOS pos);
    void UpdateMRecPos(ADPOS pos);
    bool IsLoadInterstitial();
    bool IsLoadRewarded();
    void ShowInterstitial();
    void ShowRewarded();
    void LoadInterstitial();
    void LoadRewardedAd();
    void SetMute(bool isMute);

    // Empties the interstitial's six slots; the rewarded ad's seven.
    void ClearInterstitialCallbacks();
    void ClearRewardedCallbacks();

    // Callback slots: screens empty the ones they use, then fill them.
    D_CALLBACK_DEFAULT cbHandleOnBannerAdLoaded;
    D_CALLBACK_ERROR cbHandleOnBannerAdLoadFailed;
    D_CALLBACK_DEFAULT cbHandleOnBannerAdClicked;
    D_CALLBACK_DEFAULT cbHandleOnBannerAdCollapsed;
    D_CALLBACK_DEFAULT cbHandleOnBannerAdExpanded;
    D_CALLBACK_DEFAULT cbHandleOnMRecAdLoaded;
    D_CALLBACK_ERROR cbHandleOnMRecAdLoadFailed;
    D_CALLBACK_DEFAULT cbHandleOnMRecAdClicked;
    D_CALLBACK_DEFAULT cbHandleOnMRecAdCollapsed;
    D_CALLBACK_DEFAULT cbHandleOnMRecAdExpanded;
    D_CALLBACK_DEFAULT cbHandleOnInterstitialLoaded;
    D_CALLBACK_ERROR cbHandleOnInterstitialFailed;
    D_CALLBACK_ERROR cbHandleOnInterstitialFailedToDisplay;
    D_CALLBACK_DEFAULT cbHandleOnInterstitialDisplayed;
    D_CALLBACK_DEFAULT cbHandleOnInterstitialClicked;
    D_CALLBACK_DEFAULT cbHandleOnInterstitialDismissed;
    D_CALLBACK_DEFAULT cbHandleOnRewardedAdLoaded;
    D_CALLBACK_ERROR cbHandleOnRewardedAdFailed;
    D_CALLBACK_ERROR cbHandleOnRewardedAdFailedToDisplay;
    D_CALLBACK_DEFAULT cbHandleOnRewardedAdDisplayed;
    D_CALLBACK_DEFAULT cbHandleOnRewardedAdClicked;
    D_CALLBACK_DEFAULT cbHandleOnRewardedAdDismissed;
    D_CALLBACK_REWARD cbHandleOnRewardedAdReceivedReward;

    // The SDK's events, as registered with it.
    void HandleOnSdkInitialized();
    void HandleOnBannerAdLoaded(const std::string& adUnitId);
    void HandleOnBannerAdLoadFailed(const std::string& adUnitId, int errorCode);
    void HandleOnBannerAdClicked(const std::string& adUnitId);
    void HandleOnBannerAdCollapsed(const std::string& adUnitId);
    void HandleOnBannerAdExpanded(const std::string& adUnitId);
    void HandleOnMRecAdLoaded(const std::string& adUnitId);
    void HandleOnMRecAdLoadFailed(const std::string& adUnitId, int errorCode);
    void HandleOnMRecAdClicked(const std::string& adUnitId);
    void HandleOnMRecAdCollapsed(const std::string& adUnitId);
    void HandleOnMRecAdExpanded(const std::string& adUnitId);
    void HandleOnInterstitialLoaded(const std::string& adUnitId);
    void HandleOnInterstitialFailed(const std::string& adUnitId, int errorCode);
    void HandleOnInterstitialFailedToDisplay(const std::string& adUnitId, int errorCode);
    void HandleOnInterstitialDisplayed(const std::string& adUnitId);
    void HandleOnInterstitialClicked(const std::string& adUnitId);
    void HandleOnInterstitialDismissed(const std::string& adUnitId);
    void HandleOnRewardedAdLoaded(const std::string& adUnitId);
    void HandleOnRewardedAdFailed(const std::string& adUnitId, int errorCode);
    void HandleOnRewardedAdFailedToDisplay(const std::string& adUnitId, int errorCode);
    void HandleOnRewardedAdDisplayed(const std::string& adUnitId);
    void HandleOnRewardedAdClicked(const std::string& adUnitId);
    void HandleOnRewardedAdDismissed(const std::string& adUnitId);
    void HandleOnRewardedAdReceivedReward(const std::string& adUnitId, const eng::sdk::AdReward& reward);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the SDK once; the first frame does it.
    void InitialiseSdk();

    const std::string& AD_SDK_KEY() const { return _AD_SDK_KEY; }
    const std::string& AD_UNITID_BANNER() const { return _AD_UNITID_BANNER; }
    const std::string& AD_UNITID_MREC() const { return _AD_UNITID_MREC; }
    const std::string& AD_UNITID_INTERSTITIAL() const { return _AD_UNITID_INTERSTITIAL; }
    const std::string& AD_UNITID_REWARDED() const { return _AD_UNITID_REWARDED; }

private:
    bool IsSurvivor() const { return _Instance.Get() == this; }
    eng::sdk::AdSdk* Sdk();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    template <class Slot, class... Args>
    static void Call(const Slot& slot, const Args&... args) {
        if (!slot) return;
        // A copy lives through the call even when the callback refills its own slot.
        Slot copy = slot;
        copy(args...);
    }

    std::string _AD_SDK_KEY;
    std::string _AD_UNITID_BANNER;
    std::string _AD_UNITID_MREC;
    std::string _AD_UNITID_INTERSTITIAL;
    std::string _AD_UNITID_REWARDED;
    bool m_bSettingsGiven = false;

    std::shared_ptr<eng::sdk::AdSdk> m_cSdk;
    std::shared_ptr<eng::AudioMixer> m_cAudioMixer;
    std::shared_ptr<eng::AudioMixerGroup> m_cAudioMixerGroup;

    float m_fMaxRetryDelay = eng::sdk::AdSettings{}.maxRetryDelaySeconds;
    int m_iRetryAttemptInterstitial = 0;
    int m_iRetryAttemptRewarded = 0;
    bool m_bIsInit = false;
    bool m_bIsReady = false;
    bool m_bIsEnableBanner = false;
    bool m_bBannerHiddenByDebug = false;
    bool m_bIsEnableMrec = false;
    bool m_bIsRewarded = false;
};
