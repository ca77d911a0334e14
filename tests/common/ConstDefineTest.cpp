/*
 * Checks how the web addresses are read from "Settings/Urls.json" under the asset root, and what
 * comes back when the file is absent, incomplete or malformed. The addresses are loaded when first
 * asked for and kept until ReloadUrls, so a change of asset root has to be paired with a reload.
 */
#include "src/common/ConstDefine.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "tests/support/TempDir.h"

namespace {

class UrlSettingsTest : public ::testing::Test {
protected:
    UrlSettingsTest() : previousRoot_(eng::AssetPaths::AssetRoot()) {
        eng::Log::SetEchoToStderr(false);
        eng::AssetPaths::SetAssetRoot(dir_.Path());
        // Forgets what an earlier test loaded. The file is read at the next access, which is why a
        // test can still write it after this constructor.
        ConstDefine::ReloadUrls();
    }
    ~UrlSettingsTest() override {
        // Without this, addresses from the temporary folder would stay loaded for later tests.
        ConstDefine::ReloadUrls();
        eng::AssetPaths::SetAssetRoot(previousRoot_);
        eng::Log::SetEchoToStderr(true);
    }
    test::TempDir dir_;
    std::filesystem::path previousRoot_;
    eng::LogCapture log_;
};

TEST_F(UrlSettingsTest, AddressesComeFromTheSettingsFile) {
    dir_.Write(
        "Settings/Urls.json",
        R"({"StoreUrl": "https://store.example/app", "PrivacyPolicyUrl": "https://x.example/terms/policy.html"})");
    EXPECT_EQ(ConstDefine::StoreUrl(), "https://store.example/app");
    EXPECT_EQ(ConstDefine::PrivacyPolicyUrl(), "https://x.example/terms/policy.html");
    // A key the file leaves out gives an empty address and no log entry.
    EXPECT_EQ(ConstDefine::TermsOfUseUrl(), "");
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(UrlSettingsTest, WithoutTheFileEveryAddressIsEmptyAndNothingIsLogged) {
    EXPECT_EQ(ConstDefine::StoreUrl(), "");
    EXPECT_EQ(ConstDefine::PrivacyPolicyUrl(), "");
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(UrlSettingsTest, AMalformedFileIsReportedOnceAndGivesNoAddresses) {
    dir_.Write("Settings/Urls.json", R"({"StoreUrl": 12, "TermsOfUseUrl": "https://t.example"})");
    // One bad field rejects the whole file, so this well-formed address is lost too. The second
    // read does not report the error again.
    EXPECT_EQ(ConstDefine::TermsOfUseUrl(), "");
    EXPECT_EQ(ConstDefine::StoreUrl(), "");
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "field \"StoreUrl\": expected a string, got number"));
}

TEST_F(UrlSettingsTest, ASettingsFileThatIsNotAnObjectIsReportedAndGivesNoAddresses) {
    dir_.Write("Settings/Urls.json", R"(["https://store.example/app"])");
    EXPECT_EQ(ConstDefine::StoreUrl(), "");
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "is not a JSON object (it is array)"));
}

TEST(ShippedUrlSettings, PrivacyPolicyIsTheMakersPolicyPage) {
    const std::filesystem::path previous = eng::AssetPaths::AssetRoot();
    // Three steps up from this source file: tests/common, tests, then the project root that holds
    // "assets".
    eng::AssetPaths::SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                  "assets");
    ConstDefine::ReloadUrls();
    // Kept as an own string, so it outlives the reload and the return to the previous root.
    const std::string policy = ConstDefine::PrivacyPolicyUrl();
    ConstDefine::ReloadUrls();
    eng::AssetPaths::SetAssetRoot(previous);
    EXPECT_NE(policy.find("/terms/policy.html"), std::string::npos) << policy;
}

}  // namespace
