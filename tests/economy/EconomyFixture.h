#pragma once

#include <filesystem>

#include "engine/storage/AssetPaths.h"
#include "src/economy/PriceData.h"
#include "src/economy/SelectSkinData.h"
#include "src/shell/DispNumberImage.h"
#include "tests/support/EngineFixture.h"

namespace economy_test {

inline std::filesystem::path ShippedAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The number a digit display shows, read back from its digit sprites (ones first,
// up to the first hidden digit).
inline int ShownNumber(const DispNumberImage* display) {
    int value = 0;
    int power = 1;
    for (const auto& image : display->DispNumObjList) {
        if (!image->gameObject()->activeSelf()) break;
        for (size_t d = 0; d < display->SpriteArray.size(); ++d) {
            if (image->sprite() == display->SpriteArray[d]) value += static_cast<int>(d) * power;
        }
        power *= 10;
    }
    return value;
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
