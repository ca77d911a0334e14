#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AdSdk.h"

namespace eng::sdk {

// An ad SDK for tests: it records every call as a line of text and does nothing on
// its own; the test decides which placements are ready and fires the events, which
// reach the listeners at once (as the frame loop would deliver them).
class ScriptedAdSdk final : public AdSdk {
public:
    void SetSdkKey(std::string_view key) override;
    void SetOnSdkInitialized(std::function<void()> listener) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool restricted) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetEvents(AdFormat format, AdEvents events) override;
    void CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) override;
    void SetAdViewBackgroundColor(AdFormat format, std::string_view adUnitId, const Vector4& color) override;
    void ShowAdView(AdFormat format, std::string_view adUnitId) override;
    void HideAdView(AdFormat format, std::string_view adUnitId) override;
    void UpdateAdViewPosition(AdFormat format, std::string_view adUnitId, AdViewPosition position) override;
    void LoadAd(AdFormat format, std::string_view adUnitId) override;
    bool IsAdReady(AdFormat format, std::string_view adUnitId) const override;
    void ShowAd(AdFormat format, std::string_view adUnitId) override;

    // Every call so far, e.g. "InitializeSdk", "LoadAd Interstitial 0123456789abcdef",
    // "CreateAdView Banner 0123456789abcdef BottomCenter", "SetHasUserConsent false".
    // IsAdReady is not recorded (it is asked every frame).
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // How many recorded calls start with `prefix`.
    int CountCalls(std::string_view prefix) const;

    // What IsAdReady answers for a format, for any unit id.
    void SetReady(AdFormat format, bool ready) { ready_[static_cast<int>(format)] = ready; }

    // Fires the start-completed listener (and marks the SDK started); false when none.
    bool FireSdkInitialized();
    // Fires one event of a placement kind; false when no listener takes it.
    bool Fire(AdFormat format, AdEventKind kind, const std::string& adUnitId, int errorCode = 0,
              const AdReward& reward = {});

private:
    void Record(std::string line) { calls_.push_back(std::move(line)); }

    std::vector<std::string> calls_;
    std::function<void()> onInitialized_;
    AdEvents events_[4];
    bool ready_[4] = {false, false, false, false};
    bool initialized_ = false;
};

}  // namespace eng::sdk
