#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng::sdk {

// How the local house ads behave. Times are real seconds: ads run on unscaled time.
struct HouseAdSettings {
    float fillRate = 1.0f;               // share of loads that find an ad, 0..1
    float loadDelaySeconds = 1.0f;       // from a load request to its result
    std::vector<int> failureCodes{204};  // error codes of loads that find none, used in turn
    float displayFailureRate = 0.0f;     // share of shows that fail to display, 0..1
    float interstitialSeconds = 5.0f;    // countdown before an interstitial can be closed
    float rewardedSeconds = 10.0f;       // watching time that earns the reward
    float adViewRetrySeconds = 10.0f;    // a banner or MREC that found no ad tries again after this
    std::string rewardLabel = "coins";
    int rewardAmount = 1;
    uint32_t seed = 1;  // of the fill and display-failure draws
};

// The ad settings file: the SDK key, the four ad unit ids and the house ads.
//
//   { "SdkKey": "<86 letters, digits and hyphens>",
//     "BannerUnitId": "<16 lowercase hex digits>", "MRecUnitId": "...",
//     "InterstitialUnitId": "...", "RewardedUnitId": "...",
//     "MaxRetryDelaySeconds": 64,
//     "HouseAds": { "FillRate": 1.0, "LoadDelaySeconds": 1.0, "FailureCodes": [204],
//                   "DisplayFailureRate": 0.0, "InterstitialSeconds": 5, "RewardedSeconds": 10,
//                   "AdViewRetrySeconds": 10, "RewardLabel": "coins", "RewardAmount": 1, "Seed": 1 } }
//
// The key and the ids are required; "MaxRetryDelaySeconds", "HouseAds" and each of
// its fields are optional.
struct AdSettings {
    static constexpr std::string_view kResourcePath = "Settings/Ads";

    std::string sdkKey;
    std::string bannerUnitId;
    std::string mrecUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    // Longest wait before a full-screen ad that failed to load is asked for again
    // (the wait doubles with every failure up to this), 1..3600 s.
    float maxRetryDelaySeconds = 64.0f;
    HouseAdSettings houseAds;

    // The settings at a resource path; none (with one logged error naming the path
    // and the field) when the file is missing or any value is malformed.
    static std::optional<AdSettings> Load(std::string_view resourcePath = kResourcePath);
    // The same for JSON already read; `source` names it in the error.
    static std::optional<AdSettings> Parse(const nlohmann::json& json, std::string_view source);

    static bool IsValidSdkKey(std::string_view key);
    static bool IsValidUnitId(std::string_view id);
    // A key or id fit for a log line: stars, then at most its last four characters
    // (none of a short one), so two ids can be told apart without giving either away.
    static std::string Masked(std::string_view secret);
};

}  // namespace eng::sdk
