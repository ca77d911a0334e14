#include <gtest/gtest.h>

#include "src/economy/PriceData.h"
#include "src/economy/SelectSkinData.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using SkinTablesTest = economy_test::EconomyTest;

TEST_F(SkinTablesTest, ShippedTablesFitEachOther) {
    const SelectSkinData* skins = SelectSkinData::GetInstance(SelectSkinData::TableName);
    const PriceData* prices = PriceData::GetInstance(PriceData::TableName);
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(prices, nullptr);
    const auto& skinRows = skins->Rows();
    ASSERT_EQ(skinRows.size(), 15u);
    // Row k is skin k + 1 and every skin has a cargo-car model.
    for (size_t k = 0; k < skinRows.size(); ++k) {
        EXPECT_EQ(skinRows[k].Id, static_cast<int>(k + 1));
        EXPECT_GE(skinRows[k].RearNum, 1);
    }
    // One price per possible unowned count 1..N-1, at position count - 1, never cheaper
    // as the collection grows.
    const auto& priceRows = prices->Rows();
    ASSERT_EQ(priceRows.size(), skinRows.size() - 1);
    for (size_t k = 0; k < priceRows.size(); ++k) {
        EXPECT_EQ(priceRows[k].RemainingNum, static_cast<int>(k + 1));
        EXPECT_GT(priceRows[k].Price, 0);
        if (k > 0) {
            EXPECT_GE(priceRows[k - 1].Price, priceRows[k].Price);
        }
    }
}

}  // namespace
