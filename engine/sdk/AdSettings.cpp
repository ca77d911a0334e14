/*
 * Turns the ad settings JSON into a checked AdSettings, or into nothing plus a logged error. Load
 * fetches the JSON and Parse runs the field readers in a chain that stops at the first failure, so
 * the shared error string describes that one field. The readers check ranges and shapes, starting
 * from the struct defaults for optional fields. A failed Parse discards its partly filled result,
 * so callers get either complete settings or none.
 */
#include "engine/sdk/AdSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/storage/JsonRead.h"
#include "engine/storage/ResourceLoader.h"

namespace eng::sdk {

namespace {

// Both are exact lengths, not upper limits. The expected texts passed in Parse repeat these
// numbers and must change with them.
constexpr size_t kSdkKeyLength = 86;
constexpr size_t kUnitIdLength = 16;

// The text is read straight into out and checked there, so out can hold a rejected value after a
// failure; Parse then drops the whole struct.
bool ReadId(const nlohmann::json& json, std::string_view key, std::string& out, std::string& error,
            bool (*valid)(std::string_view), std::string_view expected) {
    if (!ReadString(json, key, out, error)) return false;
    if (!valid(out)) {
        error = "field \"" + std::string(key) + "\": expected " + std::string(expected);
        return false;
    }
    return true;
}

bool ReadRate(const nlohmann::json& json, std::string_view key, float& out, std::string& error) {
    // Starting from the current value lets an absent optional field keep its default.
    float value = out;
    if (!ReadFloat(json, key, value, error, JsonField::Optional)) return false;
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected too.
    if (!(value >= 0.0f && value <= 1.0f)) {
        error = "field \"" + std::string(key) + "\": expected a number from 0 to 1";
        return false;
    }
    out = value;
    return true;
}

bool ReadSeconds(const nlohmann::json& json, std::string_view key, float& out, std::string& error) {
    float value = out;
    if (!ReadFloat(json, key, value, error, JsonField::Optional)) return false;
    // Both ends are allowed: 0 means no wait, 3600 passes and 3601 fails.
    if (!(value >= 0.0f && value <= 3600.0f)) {
        error = "field \"" + std::string(key) + "\": expected seconds from 0 to 3600";
        return false;
    }
    out = value;
    return true;
}

bool ReadMaxRetryDelay(const nlohmann::json& json, float& out, std::string& error) {
    float value = out;
    if (!ReadFloat(json, "MaxRetryDelaySeconds", value, error, JsonField::Optional)) return false;
    // Below a second a placement without fill would be asked for again every frame.
    if (!(value >= 1.0f && value <= 3600.0f)) {
        error = "field \"MaxRetryDelaySeconds\": expected seconds from 1 to 3600";
        return false;
    }
    out = value;
    return true;
}

bool ReadHouseAds(const nlohmann::json& json, HouseAdSettings& out, std::string& error) {
    // Fields are read into a copy, so a failure partway leaves the caller's settings unchanged.
    HouseAdSettings read = out;
    if (!ReadRate(json, "FillRate", read.fillRate, error) ||
        !ReadSeconds(json, "LoadDelaySeconds", read.loadDelaySeconds, error) ||
        !ReadRate(json, "DisplayFailureRate", read.displayFailureRate, error) ||
        !ReadSeconds(json, "InterstitialSeconds", read.interstitialSeconds, error) ||
        !ReadSeconds(json, "RewardedSeconds", read.rewardedSeconds, error) ||
        !ReadSeconds(json, "AdViewRetrySeconds", read.adViewRetrySeconds, error) ||
        !ReadString(json, "RewardLabel", read.rewardLabel, error, JsonField::Optional) ||
        !ReadInt(json, "RewardAmount", read.rewardAmount, error, JsonField::Optional)) {
        return false;
    }
    // Stays null when the field is absent, which keeps the default failure codes.
    const nlohmann::json* codes = nullptr;
    if (!ReadArray(json, "FailureCodes", codes, error, JsonField::Optional)) return false;
    if (codes) {
        // Codes are used in turn, so the list needs at least one entry.
        if (!codes->is_array() || codes->empty()) {
            error = "field \"FailureCodes\": expected a non-empty array of integers";
            return false;
        }
        // The file's list replaces the default instead of extending it: [1, 2] gives {1, 2}, not
        // {204, 1, 2}.
        read.failureCodes.clear();
        for (const nlohmann::json& code : *codes) {
            int value = 0;
            if (!AsInt(code, value, error)) {
                // The right side is built before the assignment, so the reason from AsInt survives
                // behind the field name.
                error = "field \"FailureCodes\": " + error;
                return false;
            }
            read.failureCodes.push_back(value);
        }
    }
    // Read as 64 bits so the range can be checked before narrowing; otherwise the cast would turn
    // 4294967296 into 0 and -1 into 4294967295.
    int64_t seed = read.seed;
    if (!ReadInt64(json, "Seed", seed, error, JsonField::Optional)) return false;
    if (seed < 0 || seed > static_cast<int64_t>(UINT32_MAX)) {
        error = "field \"Seed\": expected an integer from 0 to 4294967295";
        return false;
    }
    read.seed = static_cast<uint32_t>(seed);
    out = std::move(read);
    return true;
}

}  // namespace

std::optional<AdSettings> AdSettings::Load(std::string_view resourcePath) {
    const std::optional<nlohmann::json> json = ResourceLoader::LoadJson(resourcePath);
    if (!json) return std::nullopt;
    return Parse(*json, resourcePath);
}

std::optional<AdSettings> AdSettings::Parse(const nlohmann::json& json, std::string_view source) {
    AdSettings settings;
    std::string error;
    const nlohmann::json* house = nullptr;
    // The order matters: the object test comes first so the readers only see an object, and house
    // is dereferenced only when ReadObject has set it.
    const bool ok =
        json.is_object() &&
        ReadId(json, "SdkKey", settings.sdkKey, error, &IsValidSdkKey, "86 letters, digits and hyphens") &&
        ReadId(json, "BannerUnitId", settings.bannerUnitId, error, &IsValidUnitId,
               "16 lowercase hex digits") &&
        ReadId(json, "MRecUnitId", settings.mrecUnitId, error, &IsValidUnitId, "16 lowercase hex digits") &&
        ReadId(json, "InterstitialUnitId", settings.interstitialUnitId, error, &IsValidUnitId,
               "16 lowercase hex digits") &&
        ReadId(json, "RewardedUnitId", settings.rewardedUnitId, error, &IsValidUnitId,
               "16 lowercase hex digits") &&
        ReadMaxRetryDelay(json, settings.maxRetryDelaySeconds, error) &&
        ReadObject(json, "HouseAds", house, error, JsonField::Optional) &&
        (!house || ReadHouseAds(*house, settings.houseAds, error));
    if (!ok) {
        // A non-object stops the chain before any reader runs, so error is still empty and gets
        // its text here.
        if (!json.is_object()) error = "expected an object";
        Log::Error("Ad settings " + std::string(source) + ": " + error);
        return std::nullopt;
    }
    return settings;
}

bool AdSettings::IsValidSdkKey(std::string_view key) {
    return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               // The cast is needed because isalnum is undefined for negative char values other
               // than EOF, which non-ASCII bytes can produce.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
           });
}

// Uppercase digits are refused: "0123456789abcdef" passes, "0123456789ABCDEF" does not.
bool AdSettings::IsValidUnitId(std::string_view id) {
    return id.size() == kUnitIdLength && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string AdSettings::Masked(std::string_view secret) {
    constexpr size_t kShown = 4;
    // Up to eight characters become all stars, since showing four would reveal half or more. Nine
    // characters such as "abcdefghi" give "*****fghi"; the length is kept either way.
    if (secret.size() <= 2 * kShown) return std::string(secret.size(), '*');
    return std::string(secret.size() - kShown, '*') + std::string(secret.substr(secret.size() - kShown));
}

}  // namespace eng::sdk
