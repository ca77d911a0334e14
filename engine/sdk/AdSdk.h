#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng::sdk {

// The four kinds of placement an ad mediation SDK serves.
enum class AdFormat { Banner = 0, MRec = 1, Interstitial = 2, Rewarded = 3 };

// Where a banner or MREC sits, numbered as mediation SDKs number them.
enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// The events an SDK reports about a placement.
enum class AdEventKind {
    Loaded,
    LoadFailed,
    FailedToDisplay,
    Displayed,
    Clicked,
    Hidden,
    Collapsed,
    Expanded,
    ReceivedReward,
};

// What a rewarded placement grants when it was watched to the end.
struct AdReward {
    std::string label;
    int amount = 0;
};

// The listeners of one placement kind. Every one is optional. Banners and MRECs use
// loaded, loadFailed, clicked, collapsed and expanded; interstitials and rewarded
// ads use loaded, loadFailed, failedToDisplay, displayed, clicked and hidden;
// rewarded ads also receivedReward.
struct AdEvents {
    using UnitCallback = std::function<void(const std::string& adUnitId)>;
    using ErrorCallback = std::function<void(const std::string& adUnitId, int errorCode)>;
    using RewardCallback = std::function<void(const std::string& adUnitId, const AdReward& reward)>;

    UnitCallback loaded;
    ErrorCallback loadFailed;
    ErrorCallback failedToDisplay;
    UnitCallback displayed;
    UnitCallback clicked;
    UnitCallback hidden;
    UnitCallback collapsed;
    UnitCallback expanded;
    RewardCallback receivedReward;
};

// An ad mediation SDK as the game uses it. Every call and every event happens on
// the main thread; an implementation delivers events from the frame loop, never
// from inside the call that caused them.
class AdSdk {
public:
    virtual ~AdSdk() = default;

    // The SDK the game talks to. Until one is set (or after SetInstance(nullptr)) it
    // is a HouseAdSdk configured from the settings file "Settings/Ads".
    static void SetInstance(std::shared_ptr<AdSdk> sdk);
    static std::shared_ptr<AdSdk> Instance();

    virtual void SetSdkKey(std::string_view key) = 0;
    // Replaces the start-completed listener.
    virtual void SetOnSdkInitialized(std::function<void()> listener) = 0;
    // Starts the SDK; the start-completed listener follows from the frame loop.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;

    // Replaces the listeners of one placement kind.
    virtual void SetEvents(AdFormat format, AdEvents events) = 0;

    // Banner and MREC (format Banner or MRec; others are refused with a logged error).
    // A created view loads by itself and stays hidden until shown.
    virtual void CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) = 0;
    virtual void SetAdViewBackgroundColor(AdFormat format, std::string_view adUnitId,
                                          const Vector4& color) = 0;
    virtual void ShowAdView(AdFormat format, std::string_view adUnitId) = 0;
    virtual void HideAdView(AdFormat format, std::string_view adUnitId) = 0;
    virtual void UpdateAdViewPosition(AdFormat format, std::string_view adUnitId,
                                      AdViewPosition position) = 0;

    // Interstitial and rewarded (format Interstitial or Rewarded).
    virtual void LoadAd(AdFormat format, std::string_view adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, std::string_view adUnitId) const = 0;
    // Showing an ad that is not ready ends in failedToDisplay.
    virtual void ShowAd(AdFormat format, std::string_view adUnitId) = 0;

    // Calls the listener of `kind` in `events` when there is one; false when there is none.
    static bool Deliver(const AdEvents& events, AdEventKind kind, const std::string& adUnitId,
                        int errorCode = 0, const AdReward& reward = {});

    static bool IsAdView(AdFormat format) { return format == AdFormat::Banner || format == AdFormat::MRec; }
    static const char* FormatName(AdFormat format);
    static const char* PositionName(AdViewPosition position);
    static const char* EventName(AdEventKind kind);
};

}  // namespace eng::sdk
