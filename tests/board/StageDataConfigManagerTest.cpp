/*
 * Checks how a row of the stage table is picked by name and how its words become materials and
 * directions. StageTableTest writes a small table and builds a board around it; its tests select a
 * stage and then ask the config manager for tile material, train materials and directions. The
 * colour cases set the current row directly, and the remaining tests cover refused tables, the
 * shipped table and the player's chosen board look. The log counts as part of the result
 * throughout, so it is often cleared just before the call under test.
 */
#include "src/board/StageDataConfigManager.h"

#include "engine/storage/PlayerPrefs.h"
#include "src/economy/BoardLookData.h"

#include "tests/board/BoardTestKit.h"

namespace {

using board_test::BoardTest;
using board_test::StageRow;
using eng::LogLevel;

class StageTableTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Stage05 appears twice with different tile colours and directions, so a test can tell
        // which row was taken. Stage06 has a colour word that names no tile material.
        WriteTable({StageRow{"Stage01", "緑"},
                    StageRow{"Stage05", "オレンジ", {"青", "なし", "紫"}, {"上", "下", "左"}},
                    StageRow{"Stage05", "白", {"黄", "なし", "赤", "緑"}, {"右", "左", "なし", "上"}},
                    StageRow{"Stage06", "紫"}});
        MakeBoard();
    }
};

// A repeated name still counts: four rows, though only three different stages.
TEST_F(StageTableTest, CountsTheRowsOfTheFirstSheet) { EXPECT_EQ(config->GetStageMaxNum(), 4); }

TEST_F(StageTableTest, TheLastRowOfAStageNameWins) {
    config->StageColorDataSetting("Stage05");
    ASSERT_TRUE(config->_CurrentStageDataConfig);
    EXPECT_EQ(config->_CurrentStageDataConfig->Stage_Color, "白");
    EXPECT_EQ(config->GetPanelTex(), config->_PanelMatArray[2]);
    EXPECT_EQ(config->GetTrainDir(), (std::array<std::string, 4>{"右", "左", "なし", "上"}));

    // Cleared so that the warning and the absence of errors below belong to GetTrainTex alone.
    log.Clear();
    const auto trains = config->GetTrainTex();
    ASSERT_TRUE(trains);
    // The material array has its own order: yellow is entry 3, red 2 and green 1. "なし" gives null
    // and a warning but keeps its place, so later trains do not move up.
    EXPECT_EQ((*trains)[0], config->_TrainMatArray[3]);
    EXPECT_EQ((*trains)[1], nullptr);
    EXPECT_EQ((*trains)[2], config->_TrainMatArray[2]);
    EXPECT_EQ((*trains)[3], config->_TrainMatArray[1]);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "なし"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Rows written before a fourth train existed read as "no fourth train".
TEST_F(StageTableTest, ARowWithoutTrainFourReadsItAsNone) {
    // This row gives no train colours or directions of its own, so the checks also rest on what
    // StageRow fills in.
    config->StageColorDataSetting("Stage01");
    log.Clear();
    const auto dirs = config->GetTrainDir();
    const auto trains = config->GetTrainTex();
    ASSERT_TRUE(dirs && trains);
    EXPECT_EQ((*dirs)[3], "なし");
    EXPECT_EQ((*trains)[3], nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(StageTableTest, AnUnknownTileColourGivesNoMaterialQuietly) {
    config->StageColorDataSetting("Stage06");
    log.Clear();
    // An unknown tile colour is silent, unlike an unknown train colour, which logs an error.
    EXPECT_EQ(config->GetPanelTex(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(StageTableTest, AMissingStageSelectsNothing) {
    // Selecting a real stage first shows that the failed look-up drops the old selection and does
    // not keep Stage05.
    config->StageColorDataSetting("Stage05");
    log.Clear();
    config->StageColorDataSetting("Stage99");
    EXPECT_FALSE(config->_CurrentStageDataConfig);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ステージデータを取得出来ませんでした。"));
    log.Clear();
    EXPECT_EQ(config->GetPanelTex(), nullptr);
    EXPECT_FALSE(config->GetTrainTex());
    EXPECT_FALSE(config->GetTrainDir());
    // One error from each of the three getters above.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ステージ情報が取得されていません。"));
}

// The word is tried both as a tile colour and as a train colour; trainLog counts only when
// trainText is set.
struct Colour {
    const char* word;
    int tile;   // index into _PanelMatArray, -1 for none
    int train;  // index into _TrainMatArray, -1 for none
    LogLevel trainLog;
    const char* trainText;  // nullptr: no log
};

class ColourTest : public StageTableTest, public ::testing::WithParamInterface<Colour> {};

TEST_P(ColourTest, WordsPickMaterials) {
    const Colour& c = GetParam();
    StageDataConfig::Param row;
    row.StageName = "StageX";
    row.Stage_Color = c.word;
    // Set by hand, so that words can be tried without a table row for each.
    config->_CurrentStageDataConfig = row;
    EXPECT_EQ(config->GetPanelTex(), c.tile < 0 ? nullptr : config->_PanelMatArray[c.tile]);
    // Cleared after the tile look-up, so the single entry expected below can only come from the
    // train look-up.
    log.Clear();
    EXPECT_EQ(config->GetTrainMatData(c.word), c.train < 0 ? nullptr : config->_TrainMatArray[c.train]);
    if (c.trainText) {
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, c.trainLog);
        EXPECT_EQ(log.Entries()[0].text, c.trainText);
    } else {
        EXPECT_TRUE(log.Entries().empty());
    }
}

// Tiles and trains know different words. Green is the only one here that both accept, as tile
// entry 0 and train entry 1; white is a tile colour only, blue a train colour only.
INSTANTIATE_TEST_SUITE_P(
    Words, ColourTest,
    ::testing::Values(
        Colour{"緑", 0, 1, LogLevel::Info, nullptr},
        Colour{"オレンジ", 1, -1, LogLevel::Error, "登録されていない色名  setColorName: オレンジ"},
        Colour{"白", 2, -1, LogLevel::Error, "登録されていない色名  setColorName: 白"},
        Colour{"ピンク", 3, -1, LogLevel::Error, "登録されていない色名  setColorName: ピンク"},
        Colour{"青", -1, 0, LogLevel::Info, nullptr}, Colour{"赤", -1, 2, LogLevel::Info, nullptr},
        Colour{"黄", -1, 3, LogLevel::Info, nullptr}, Colour{"なし", -1, -1, LogLevel::Warning, "なし"},
        Colour{"", -1, -1, LogLevel::Error, "登録されていない色名  setColorName: "}));

TEST_F(BoardTest, ATableRowMissingAFieldIsRefused) {
    dir.Write("Tables/StageDataConfig.json",
              R"({"sheets": [{"name": "S", "list": [{"StageName": "Stage01", "Stage_Color": "緑"}]}]})");
    StageDataConfigManager* manager = eng::GameObject::Create("T")->AddComponent<StageDataConfigManager>();
    // One incomplete row makes the whole table unusable, so the count is 0 and not 1.
    EXPECT_EQ(manager->GetStageMaxNum(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sheets[0].list[0]: field \"TrainColor_01\" is missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "StageDataConfig not found"));
}

TEST_F(BoardTest, TheShippedTableHasARowPerStageInOrder) {
    UseAssets(board_test::ShippedAssets());
    StageDataConfig* table = StageDataConfig::GetInstance("StageDataConfig");
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->Rows().size(), 12u);
    for (size_t i = 0; i < table->Rows().size(); ++i) {
        // Row 0 must be Stage01, row 1 Stage02 and so on, which lets a stage number stand for a
        // row's position.
        EXPECT_EQ(table->Rows()[i].StageName, StageManager::StageName(static_cast<int>(i) + 1));
    }
}

// A board look the player owns and uses tints every stage; one that is chosen but not
// owned (a hand-edited store) or unknown leaves the stage's own colour.
TEST_F(StageTableTest, AnOwnedBoardLookInUseTintsEveryStage) {
    // Reset before and after, so that a look table loaded elsewhere is not used here and this one
    // does not outlast the test.
    BoardLookData::ResetForTests();
    dir.Write("Tables/BoardLookData.json",
              R"({"sheets":[{"name":"BoardLookData","list":[
                  {"Id":1,"Name":"SNOW","Stage_Color":"白","Price":10},
                  {"Id":2,"Name":"BLOSSOM","Stage_Color":"ピンク","Price":20}]}]})");
    config->StageColorDataSetting("Stage01");
    struct Case {
        int selected, owned;
        int tile;
    };
    // Stage01's own green is tile entry 0. Look 2 with status 1 gives pink, entry 3, and look 1
    // with status 2 gives white, entry 2. Status 0, an id that is not in the table and no choice
    // at all leave the green.
    for (const Case c : {Case{0, 0, 0}, Case{2, 1, 3}, Case{1, 2, 2}, Case{2, 0, 0}, Case{3, 1, 0}}) {
        SCOPED_TRACE("look " + std::to_string(c.selected) + " status " + std::to_string(c.owned));
        eng::PlayerPrefs::SetInt("SELECT_LOOK_NUM", c.selected);
        eng::PlayerPrefs::SetInt("LOOK_" + std::to_string(c.selected), c.owned);
        EXPECT_EQ(config->GetPanelTex(), config->_PanelMatArray[static_cast<size_t>(c.tile)]);
        // The status key differs from look to look, so without this an earlier case's entry would
        // stay in the store.
        eng::PlayerPrefs::DeleteAll();
    }
    BoardLookData::ResetForTests();
}

}  // namespace
