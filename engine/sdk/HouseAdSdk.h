#pragma once

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sdk/AdSdk.h"
#include "engine/sdk/AdSettings.h"
#include "engine/sdk/HouseAdScreen.h"

namespace eng::sdk {

class SdkDriver;

// The ad SDK the game ships with: local house ads drawn by the engine. A banner is
// a strip at the bottom of the screen, an MREC a rectangle, interstitial and
// rewarded ads a full-screen card over the game with a countdown and a close
// button. An interstitial can be closed once its countdown has run out; a rewarded
// ad can be closed at any time but grants its reward only when watched to the end.
// Loads find an ad at the settings' fill rate after their load delay; everything
// runs on real time, so a paused or fast-forwarded game does not change it.
// Events come from the frame loop (through SdkDriver), in the order they arose.
// One view per format: creating a second banner replaces the first.
// Create it with std::make_shared; it ticks only while a shared_ptr owns it.
class HouseAdSdk final : public AdSdk, public std::enable_shared_from_this<HouseAdSdk> {
public:
    static constexpr int kErrorNotInitialized = -1;
    static constexpr int kErrorNotReady = -2;
    static constexpr int kErrorAlreadyShowing = -3;
    static constexpr int kErrorDisplayFailed = -4;

    explicit HouseAdSdk(HouseAdSettings settings = {});
    ~HouseAdSdk() override;

    const HouseAdSettings& settings() const { return settings_; }
    // Applies to loads and shows asked for from now on.
    void SetSettings(HouseAdSettings settings);

    void SetSdkKey(std::string_view key) override;
    void SetOnSdkInitialized(std::function<void()> listener) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void SetHasUserConsent(bool consent) override { consent_ = consent; }
    void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void SetEvents(AdFormat format, AdEvents events) override;

    void CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) override;
    void SetAdViewBackgroundColor(AdFormat format, std::string_view adUnitId, const Vector4& color) override;
    void ShowAdView(AdFormat format, std::string_view adUnitId) override;
    void HideAdView(AdFormat format, std::string_view adUnitId) override;
    void UpdateAdViewPosition(AdFormat format, std::string_view adUnitId, AdViewPosition position) override;

    void LoadAd(AdFormat format, std::string_view adUnitId) override;
    bool IsAdReady(AdFormat format, std::string_view adUnitId) const override;
    void ShowAd(AdFormat format, std::string_view adUnitId) override;

    // What a player sees and does.
    const std::string& sdkKey() const { return sdkKey_; }
    bool hasUserConsent() const { return consent_; }
    bool isAgeRestrictedUser() const { return ageRestricted_; }
    bool doNotSell() const { return doNotSell_; }
    // A banner or MREC is on screen once shown and loaded.
    bool IsAdViewOnScreen(AdFormat format) const;
    std::optional<AdViewPosition> adViewPosition(AdFormat format) const;
    bool IsCardShowing() const { return card_.has_value(); }
    // Real seconds left of the card's countdown (0 when none).
    float cardSecondsLeft() const;
    // Closes the card as its close button does; false when there is no card or it
    // cannot be closed yet (an interstitial still counting down).
    bool CloseCard();
    // The screen the house ads draw on (built once the SDK has ticked).
    const HouseAdScreen& screen() const { return screen_; }

private:
    struct AdView {
        std::string unit;
        AdViewPosition position = AdViewPosition::BottomCenter;
        Vector4 background{0, 0, 0, 0};
        bool shown = false;
        bool loaded = false;
        float timer = 0;  // until the current load resolves
    };
    enum class UnitState { Idle, Loading, Ready };
    struct FullScreenUnit {
        UnitState state = UnitState::Idle;
        float timer = 0;
    };
    struct Card {
        AdFormat format;
        std::string unit;
        float elapsed = 0;
        bool rewardGranted = false;
    };
    struct Pending {
        bool sdkInitialized = false;
        AdFormat format = AdFormat::Banner;
        AdEventKind kind = AdEventKind::Loaded;
        std::string unit;
        int errorCode = 0;
        AdReward reward;
    };

    void Attach();
    bool Tick(float dt);
    void Post(AdFormat format, AdEventKind kind, std::string unit, int errorCode = 0, AdReward reward = {});
    bool Draw(float rate);
    int NextFailureCode();
    AdView* ViewFor(AdFormat format, std::string_view unit, const char* call);
    std::map<std::string, FullScreenUnit, std::less<>>* UnitsFor(AdFormat format, const char* call);
    const std::map<std::string, FullScreenUnit, std::less<>>* UnitsFor(AdFormat format) const;
    float CardLength() const;
    bool CardClosable() const;
    void RefreshScreen();

    HouseAdSettings settings_;
    std::mt19937 random_;
    size_t nextFailure_ = 0;
    std::string sdkKey_;
    bool consent_ = false;
    bool ageRestricted_ = false;
    bool doNotSell_ = false;
    bool initRequested_ = false;
    bool initialized_ = false;
    std::function<void()> onInitialized_;
    AdEvents events_[4];
    std::optional<AdView> views_[2];  // Banner, MRec
    std::map<std::string, FullScreenUnit, std::less<>> interstitials_;
    std::map<std::string, FullScreenUnit, std::less<>> rewardeds_;
    std::optional<Card> card_;
    std::vector<Pending> pending_;
    HouseAdScreen screen_;
    Ref<SdkDriver> driver_;
    int tickId_ = -1;
};

}  // namespace eng::sdk
