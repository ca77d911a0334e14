/*
 * Checks how the skin number in the SELECT_SKIN_NUM preference becomes the two model prefabs of a
 * train. Tests set the preference or leave it unset, then call SetTrainObject for the lead car and
 * SetRearObject for the cargo car. The lead's path follows the number itself, while the cargo's
 * goes through a row of the SelectSkinData table, so one can be found while the other is not.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/content/TrainModelTemplates.h"
#include "src/economy/SkinSelectManager.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/support/TempDir.h"

namespace {

class SkinSelectManagerTest : public economy_test::EconomyTest {
protected:
    void SetUp() override {
        economy_test::EconomyTest::SetUp();
        // engine belongs to the base fixture, so the base SetUp has to run first.
        TrainModelTemplates::Register(engine->prefabs());
        shop = eng::GameObject::Create("SkinSelect")->AddComponent<SkinSelectManager>();
    }
    SkinSelectManager* shop = nullptr;
};

TEST_F(SkinSelectManagerTest, TheSelectedSkinNamesBothModels) {
    struct Case {
        int selected;
        const char* lead;
        const char* cargo;
    };
    const Case cases[] = {
        {1, "Prefabs/MainGame/Models/Kisya/train_kisya_001", "Prefabs/MainGame/Models/Kamotu/kamotu_001"},
        {7, "Prefabs/MainGame/Models/Kisya/train_kisya_007", "Prefabs/MainGame/Models/Kamotu/kamotu_007"},
        {15, "Prefabs/MainGame/Models/Kisya/train_kisya_015", "Prefabs/MainGame/Models/Kamotu/kamotu_015"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        eng::PlayerPrefs::SetInt("SELECT_SKIN_NUM", c.selected);
        const auto lead = shop->SetTrainObject();
        const auto cargo = shop->SetRearObject();
        ASSERT_TRUE(lead && cargo);
        EXPECT_EQ(lead->path, c.lead);
        EXPECT_EQ(cargo->path, c.cargo);
        // They are the registered models: the lead's name carries the skin number.
        eng::GameObject* model = eng::Instantiate(*lead);
        ASSERT_NE(model, nullptr);
        // Takes what follows the last slash, so skin 7 expects a model named train_kisya_007.
        EXPECT_EQ(model->name(), std::string(c.lead).substr(std::string(c.lead).rfind('/') + 1));
    }
}

TEST_F(SkinSelectManagerTest, WithoutTheKeySkinOneIsUsed) {
    // Makes sure the answer below comes from the default and not from a value left in the store.
    ASSERT_FALSE(eng::PlayerPrefs::HasKey("SELECT_SKIN_NUM"));
    const auto lead = shop->SetTrainObject();
    const auto cargo = shop->SetRearObject();
    ASSERT_TRUE(lead && cargo);
    EXPECT_EQ(lead->path, "Prefabs/MainGame/Models/Kisya/train_kisya_001");
    EXPECT_EQ(cargo->path, "Prefabs/MainGame/Models/Kamotu/kamotu_001");
}

// The cargo car follows the table's RearNum, not the skin number.
TEST_F(SkinSelectManagerTest, TheCargoModelIsTheRowsRearNum) {
    test::TempDir assets;
    assets.Write(
        "Tables/SelectSkinData.json",
        R"({"sheets":[{"name":"SelectSkinData","list":[{"Id":1,"RearNum":12},{"Id":2,"RearNum":3}]}]})");
    UseAssets(assets.Path());
    // Skin 2 has RearNum 3 here, so the two cars must end in different numbers: cargo 003, lead
    // 002.
    eng::PlayerPrefs::SetInt("SELECT_SKIN_NUM", 2);
    const auto cargo = shop->SetRearObject();
    const auto lead = shop->SetTrainObject();
    ASSERT_TRUE(lead && cargo);
    EXPECT_EQ(cargo->path, "Prefabs/MainGame/Models/Kamotu/kamotu_003");
    EXPECT_EQ(lead->path, "Prefabs/MainGame/Models/Kisya/train_kisya_002");
    eng::PlayerPrefs::SetInt("SELECT_SKIN_NUM", 3);  // beyond the table
    // kamotu_003 was just returned for skin 2, yet skin 3 has no row of its own, so its number
    // alone yields no cargo model.
    EXPECT_FALSE(shop->SetRearObject().has_value());
}

TEST_F(SkinSelectManagerTest, ASkinWithoutModelsGivesNone) {
    // 0 and 16 lie just outside the skins 1 to 15, and -2 covers negative numbers.
    for (const int selected : {0, 16, -2}) {
        SCOPED_TRACE(selected);
        eng::PlayerPrefs::SetInt("SELECT_SKIN_NUM", selected);
        // Cleared each round, so the error must come from this number and not from the one before.
        log.Clear();
        EXPECT_FALSE(shop->SetTrainObject().has_value());
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "could not be found"));
        EXPECT_FALSE(shop->SetRearObject().has_value());
    }
}

TEST_F(SkinSelectManagerTest, AMissingTableGivesNoCargoModel) {
    test::TempDir empty;
    UseAssets(empty.Path());
    EXPECT_FALSE(shop->SetRearObject().has_value());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "SelectSkinData"));
}

}  // namespace
