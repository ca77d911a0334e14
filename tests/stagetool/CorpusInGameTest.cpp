#include <gtest/gtest.h>

#include "tests/board/BoardTestKit.h"
#include "tests/stagetool/StageToolKit.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using board_test::BoardTest;
using eng::LogLevel;
using stagetool_test::BrokenStage;

// The game meets the same broken files: it must stay up, and a map it cannot build
// leaves an empty board with an error that names the stage.
// The faults in the map itself; wrong file names never reach the game.
std::vector<BrokenStage> MapFaults() {
    std::vector<BrokenStage> cases;
    for (const BrokenStage& c : stagetool_test::BrokenStages()) {
        if (std::string(c.stageName) == "Stage01") cases.push_back(c);
    }
    return cases;
}

class CorpusInGameTest : public BoardTest, public ::testing::WithParamInterface<BrokenStage> {};

TEST_P(CorpusInGameTest, TheBoardBuilderSurvivesIt) {
    const BrokenStage& c = GetParam();
    WriteTable({board_test::StageRow{"Stage01"}});
    WriteStage("Stage01", test::ReadFile(stagetool_test::Corpus() / c.file));
    for (const char* folder : {"Prefabs/MainGame/BackGround/", "Prefabs/MainGame/FieldItemData/"}) {
        dir.Write(std::string(folder) + "Stage01.json",
                  test::ReadFile(board_test::ShippedAssets() / (std::string(folder) + "Stage01.json")));
    }
    MakeBoard()->InitSetting();
    Step(2);

    if (c.gameRefuses) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, "StageManager: Stage01 cannot be played: "));
        EXPECT_EQ(board->MapWidth(), 0);
        EXPECT_EQ(board->MapHeight(), 0);
        EXPECT_TRUE(board->GetDrawAreaAnchorsArray().empty());
        EXPECT_EQ(board->GetCurrentStageTrainNum(), 0);
        EXPECT_FALSE(board->_FieldItemObj);
        EXPECT_TRUE(board->_GoalObjArray.empty());
        EXPECT_EQ(board->m_cPanelParent->childCount(), 0);
    } else {
        // These maps build; their faults show once trains run (or never).
        EXPECT_EQ(board->MapWidth(), 5);
        EXPECT_EQ(board->MapHeight(), 6);
        EXPECT_TRUE(board->IsAllPanelInitSettingEnd());
        EXPECT_FALSE(log.Contains(LogLevel::Error, "cannot be played"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusInGameTest, ::testing::ValuesIn(MapFaults()), [](const auto& info) {
    std::string name = fs::path(info.param.file).stem().string();
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

}  // namespace
