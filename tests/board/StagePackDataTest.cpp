/*
 * Checks the table that splits the stage numbers into packs, each with its own look, and checks
 * that boards wear that look. Two helpers build the table as JSON in memory, so the parser tests
 * feed good and broken rows straight to StagePackData::FromJson and read back either a table or an
 * error text. The parameterised fixture uses the shipped assets instead: it stores a stage number,
 * builds the board, then compares its tile, props and ground with the pack that Find returns for
 * that number.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include "src/board/StageBackgroundBuilder.h"
#include "src/board/StagePackData.h"
#include "tests/board/BoardTestKit.h"

namespace {

using board_test::BoardTest;

// A pack row with every field; `extra` overrides or adds fields.
nlohmann::json Pack(const std::string& name, int first, int last, const nlohmann::json& extra = {}) {
    nlohmann::json row = {
        {"PackName", name},
        {"FirstStage", first},
        {"LastStage", last},
        {"Title", "MEADOW"},
        {"Subtitle", "First lines"},
        {"TileColors",
         {{"緑", "#80C060"}, {"オレンジ", "#F0A050"}, {"白", "#F0F0E0"}, {"ピンク", "#F0A0C0"}}},
        {"GroundColor", "#70B050"},
        {"Props", {"Windmill", "Tree"}}};
    // The default extra is a JSON null, which update would throw on, hence the check. Fields are
    // replaced whole, not merged: a TileColors holding one colour leaves the row with one, not
    // four.
    if (extra.is_object()) row.update(extra);
    return row;
}

// Wraps the rows as the single entry of the "sheets" array, the shape FromJson is given.
nlohmann::json Table(const nlohmann::json& rows) {
    return {{"sheets", {{{"name", "StagePackData"}, {"list", rows}}}}};
}

TEST(StagePackDataTest, ReadsPacksAndFindsTheirStages) {
    std::string error;
    const auto table = StagePackData::FromJson(Table({Pack("Meadow", 1, 20), Pack("Pines", 21, 40)}), error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->Rows().size(), 2u);
    EXPECT_EQ(table->Find(1)->PackName, "Meadow");
    EXPECT_EQ(table->Find(20)->PackName, "Meadow");
    EXPECT_EQ(table->Find("Stage21")->PackName, "Pines");
    EXPECT_EQ(table->Find("Stage40")->PackName, "Pines");
    // Numbers outside 1 to 40 and names without a stage number give null, not the nearest pack.
    EXPECT_EQ(table->Find(41), nullptr);
    EXPECT_EQ(table->Find(0), nullptr);
    EXPECT_EQ(table->Find("Station"), nullptr);
    const StagePackData::Param& meadow = table->Rows()[0];
    // Index 1 is オレンジ, "#F0A050", so F0, A0 and 50 become 240, 160 and 80 over 255. The JSON
    // object sorts its keys, which would put ピンク second, so this also pins the fixed word order.
    EXPECT_LT(glm::distance(meadow.TileColors[1], eng::Vector4(240 / 255.0f, 160 / 255.0f, 80 / 255.0f, 1)),
              1e-6f);
    EXPECT_EQ(meadow.Props, (std::vector<std::string>{"Windmill", "Tree"}));
}

TEST(StagePackDataTest, RefusesPacksTheGameCannotPlay) {
    struct Case {
        nlohmann::json rows;
        std::string expected;
    };
    // Packs must cover the stages from 1 without gap or overlap: after a pack ending at 20 the
    // next begins at 21, so both 20 and 25 are refused. The 10 to 5 row also misses stage 1, yet
    // its error must name the reversed range.
    const Case cases[] = {
        {{Pack("Meadow", 2, 20)}, "pack Meadow begins at stage 2, not at 1"},
        {{Pack("Meadow", 1, 20), Pack("Pines", 20, 40)}, "pack Pines begins at stage 20, not at 21"},
        {{Pack("Meadow", 1, 20), Pack("Pines", 25, 40)}, "pack Pines begins at stage 25, not at 21"},
        {{Pack("Meadow", 1, 20), Pack("Meadow", 21, 40)}, "pack Meadow is named twice"},
        {{Pack("Meadow", 10, 5)}, "LastStage 5 comes before FirstStage 10"},
        {{Pack("Meadow", 1, 300)}, "field \"LastStage\""},
        {{Pack("Meadow", 1, 20, {{"GroundColor", "green"}})}, "GroundColor: expected a colour \"#RRGGBB\""},
        {{Pack("Meadow", 1, 20, {{"TileColors", {{"緑", "#80C060"}}}})}, "one colour for each of"},
        {{Pack("Meadow", 1, 20,
               {{"TileColors",
                 {{"緑", "#80C060"}, {"青", "#F0A050"}, {"白", "#F0F0E0"}, {"ピンク", "#F0A0C0"}}}})},
         "no colour for オレンジ"},
        {{Pack("Meadow", 1, 20,
               {{"TileColors",
                 {{"緑", "#80C06G"}, {"オレンジ", "#F0A050"}, {"白", "#F0F0E0"}, {"ピンク", "#F0A0C0"}}}})},
         "TileColors.緑: expected a colour"},
        {{Pack("Meadow", 1, 20, {{"Props", {"Tree", 3}}})}, "Props[1]: expected a scenery kind"},
        {{Pack("Meadow", 1, 20, {{"Title", ""}})}, "field \"Title\""},
        {{Pack("Meadow", 1, 20, {{"Subtitle", std::string(StagePackData::MaxSubtitleLength + 1, 's')}})},
         "field \"Subtitle\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(StagePackData::FromJson(Table(c.rows), error)) << c.rows.dump();
        // Only a part of the message is matched, so wording around it may change.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

class ShippedPackTest : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        UseAssets(board_test::ShippedAssets());
    }
};

// A stage's tiles and ground take its pack's colours, and every prop it stands is made.
TEST_P(ShippedPackTest, TheBoardWearsItsPacksLook) {
    const int number = GetParam();
    const StagePackData* packs = StagePackData::Shipped();
    ASSERT_NE(packs, nullptr);
    const StagePackData::Param* pack = packs->Find(number);
    ASSERT_NE(pack, nullptr);
    // The stage number has to be stored before InitSetting, which sets up the stage the rest of
    // the test inspects.
    eng::PlayerPrefs::SetInt("STAGE_NUM", number);
    MakeBoard()->InitSetting();
    const PanelData* tile = board->GetData(0, 0);
    ASSERT_NE(tile, nullptr);
    const eng::MeshRenderer* surface = tile->_PanelBreed._MeshRen.Get();
    ASSERT_NE(surface, nullptr);
    const std::string word = board->_StageDataConfigManager->_CurrentStageDataConfig->Stage_Color;
    // Must keep the same order as TileColors, since the position found here indexes that array: 白
    // gives 2.
    const char* words[] = {"緑", "オレンジ", "白", "ピンク"};
    const size_t index =
        static_cast<size_t>(std::find(std::begin(words), std::end(words), word) - std::begin(words));
    // An unknown word makes find return the end, index 4, which must stop the test before the
    // array is read.
    ASSERT_LT(index, 4u);
    ASSERT_TRUE(surface->sharedMaterial());
    EXPECT_EQ(surface->sharedMaterial()->color, pack->TileColors[index]) << word;

    const eng::GameObject* background = board->_BackGroundObj.Get();
    ASSERT_NE(background, nullptr);
    const eng::Transform* ground = nullptr;
    int props = 0;
    for (const eng::Transform* child : background->transform()->children()) {
        const std::string& name = child->gameObject()->name();
        if (name == "Ground") ground = child;
        // Drops the last underscore and what follows, so "Tree_3" gives "Tree"; a name without one
        // stays whole.
        const std::string kind = name.substr(0, name.rfind('_'));
        if (name.rfind("goal_", 0) == 0 || name == "Ground") continue;
        ++props;
        EXPECT_TRUE(StageBackgroundBuilder::IsSceneryKind(kind)) << name;
        EXPECT_FALSE(child->children().empty()) << name << " stands empty";
    }
    EXPECT_GE(props, 6);
    ASSERT_NE(ground, nullptr);
    const auto* renderer = ground->gameObject()->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Guards the front call below, which is undefined on an empty list.
    ASSERT_FALSE(renderer->mesh()->colors.empty());
    EXPECT_EQ(renderer->mesh()->colors.front(), pack->GroundColor);
}

// Both ends of each range are run, so a boundary off by one, such as stage 21 wearing the look of
// stage 20, shows up. A new pack needs its own two numbers here.
INSTANTIATE_TEST_SUITE_P(FirstAndLastOfEachPack, ShippedPackTest, ::testing::Values(1, 20, 21, 40, 41, 60));

}  // namespace
