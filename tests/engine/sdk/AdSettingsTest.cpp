/*
 * Checks how ad settings are parsed from JSON, validated and masked for display. Most cases start
 * from one valid object and change a field, so a refusal can be traced to that change. The table
 * of bad cases drives a parameterized test that expects no result and an error naming both the
 * field and the source. One test loads the real settings rather than a made-up object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/AdSettings.h"

namespace {

using eng::sdk::AdSettings;
using nlohmann::json;

// 86 characters is a length the check accepts; the ShortKey case below uses 85.
const std::string kKey(86, 'a');

// Holds just the required fields. HouseAds and MaxRetryDelaySeconds are left out, which makes this
// the base for testing their defaults too.
json Valid() {
    return {{"SdkKey", kKey},
            {"BannerUnitId", "0123456789abcdef"},
            {"MRecUnitId", "00000000000000ff"},
            {"InterstitialUnitId", "fedcba9876543210"},
            {"RewardedUnitId", "a1b2c3d4e5f60718"}};
}

TEST(AdSettingsTest, ShippedFileHasAKeyAndFourDistinctUnitIds) {
    eng::LogCapture log;
    const std::optional<AdSettings> settings = AdSettings::Load();
    // On failure the first log entry is printed, since the empty optional does not say why loading
    // failed.
    ASSERT_TRUE(settings) << (log.Entries().empty() ? "" : log.Entries().front().text);
    EXPECT_TRUE(AdSettings::IsValidSdkKey(settings->sdkKey));
    const std::string ids[] = {settings->bannerUnitId, settings->mrecUnitId, settings->interstitialUnitId,
                               settings->rewardedUnitId};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(AdSettings::IsValidUnitId(ids[i])) << ids[i];
        // With j below i each pair is compared once, six comparisons for four ids.
        for (int j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
    EXPECT_GE(settings->houseAds.fillRate, 0.0f);
    EXPECT_LE(settings->houseAds.fillRate, 1.0f);
}

TEST(AdSettingsTest, ReadsHouseAdsAndKeepsDefaultsForAbsentFields) {
    json j = Valid();
    // The seed is above 2147483647, the largest signed 32-bit value, so it comes through intact
    // only if it is read as unsigned or wider. The delay is a JSON integer that must be accepted
    // for a float field.
    j["HouseAds"] = {
        {"FillRate", 0.25}, {"LoadDelaySeconds", 3}, {"FailureCodes", {7, -9}}, {"Seed", 4000000000LL}};
    const std::optional<AdSettings> s = AdSettings::Parse(j, "test");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bannerUnitId, "0123456789abcdef");
    EXPECT_FLOAT_EQ(s->houseAds.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s->houseAds.loadDelaySeconds, 3.0f);
    EXPECT_EQ(s->houseAds.failureCodes, (std::vector<int>{7, -9}));
    EXPECT_EQ(s->houseAds.seed, 4000000000u);
    // A HouseAds object that is present but incomplete keeps the struct's own defaults for the
    // fields it lacks.
    EXPECT_FLOAT_EQ(s->houseAds.rewardedSeconds, eng::sdk::HouseAdSettings{}.rewardedSeconds);
    EXPECT_FLOAT_EQ(s->maxRetryDelaySeconds, 64.0f);

    j["MaxRetryDelaySeconds"] = 300;
    EXPECT_FLOAT_EQ(AdSettings::Parse(j, "test")->maxRetryDelaySeconds, 300.0f);
}

TEST(AdSettingsTest, MaskedKeepsOnlyTheLastFourOfALongSecret) {
    // 16 characters become 12 stars and the last 4, so the length stays the same.
    EXPECT_EQ(AdSettings::Masked("0123456789abcdef"), "************cdef");
    const std::string masked = AdSettings::Masked(kKey);
    EXPECT_EQ(masked.size(), kKey.size());
    // Four letters may remain at the end; a run of five would mean that more of the key shows.
    EXPECT_EQ(masked.find("aaaaa"), std::string::npos);
    EXPECT_EQ(AdSettings::Masked("abcdefgh"), "********") << "a short one shows nothing";
    EXPECT_EQ(AdSettings::Masked(""), "");
}

// The maker is a plain function pointer, which lambdas without captures convert to. The JSON is
// therefore built when the test runs, not when the table is set up.
struct BadCase {
    const char* name;
    json (*make)();
    const char* field;  // named in the error
};

const BadCase kBadCases[] = {
    {"ShortKey",
     [] {
         json j = Valid();
         j["SdkKey"] = std::string(85, 'a');
         return j;
     },
     "SdkKey"},
    {"KeyWithUnderscore",
     [] {
         json j = Valid();
         // The length is right at 86, so the underscore alone must cause the refusal.
         j["SdkKey"] = std::string(85, 'a') + "_";
         return j;
     },
     "SdkKey"},
    {"UppercaseUnitId",
     [] {
         json j = Valid();
         // Sixteen hex digits, wrong only in their case.
         j["MRecUnitId"] = "0123456789ABCDEF";
         return j;
     },
     "MRecUnitId"},
    {"MissingRewardedId",
     [] {
         json j = Valid();
         j.erase("RewardedUnitId");
         return j;
     },
     "RewardedUnitId"},
    {"NumberAsId",
     [] {
         json j = Valid();
         // A number is refused rather than turned into text.
         j["BannerUnitId"] = 123;
         return j;
     },
     "BannerUnitId"},
    {"FillRateAboveOne",
     [] {
         json j = Valid();
         j["HouseAds"] = {{"FillRate", 1.5}};
         return j;
     },
     "FillRate"},
    {"NegativeDelay",
     [] {
         json j = Valid();
         j["HouseAds"] = {{"LoadDelaySeconds", -1}};
         return j;
     },
     "LoadDelaySeconds"},
    {"NoFailureCodes",
     [] {
         json j = Valid();
         // Leaving the list out keeps the default, but a list that is given must not be empty.
         j["HouseAds"] = {{"FailureCodes", json::array()}};
         return j;
     },
     "FailureCodes"},
    {"TextFailureCode",
     [] {
         json j = Valid();
         j["HouseAds"] = {{"FailureCodes", {"x"}}};
         return j;
     },
     "FailureCodes"},
    {"RetryCapBelowASecond",
     [] {
         json j = Valid();
         j["MaxRetryDelaySeconds"] = 0;
         return j;
     },
     "MaxRetryDelaySeconds"},
    {"HouseAdsNotObject",
     [] {
         json j = Valid();
         j["HouseAds"] = 3;
         return j;
     },
     "HouseAds"},
};

class AdSettingsBadTest : public ::testing::TestWithParam<BadCase> {};

// Errors are expected here, so echoing to stderr is off while the test runs. The checks are EXPECT
// and not ASSERT, so a failed one still reaches the last line, which turns the echo on again.
TEST_P(AdSettingsBadTest, RefusedWithTheFieldNamed) {
    eng::Log::SetEchoToStderr(false);
    eng::LogCapture log;
    EXPECT_FALSE(AdSettings::Parse(GetParam().make(), "Settings/Bad"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, GetParam().field));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Settings/Bad"));
    eng::Log::SetEchoToStderr(true);
}

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, AdSettingsBadTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
