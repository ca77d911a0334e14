#pragma once

#include <filesystem>

#include "engine/storage/AssetPaths.h"
#include "src/economy/PriceData.h"
#include "src/economy/SelectSkinData.h"
#include "tests/support/EngineFixture.h"

namespace economy_test {

inline std::filesystem::path ShippedAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// A headless engine reading the shipped tables, with every table forgotten around
// each test.
class EconomyTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        previousRoot_ = eng::AssetPaths::AssetRoot();
        UseAssets(ShippedAssets());
    }
    void TearDown() override {
        UseAssets(previousRoot_);
        test::EngineTest::TearDown();
    }
    void UseAssets(const std::filesystem::path& root) {
        eng::AssetPaths::SetAssetRoot(root);
        SelectSkinData::ResetForTests();
        PriceData::ResetForTests();
    }

private:
    std::filesystem::path previousRoot_;
};

}  // namespace economy_test
