#include "tests/board/BoardTestKit.h"

namespace {

using board_test::BoardTest;
using eng::LogLevel;
namespace T = board_test;

struct ResourceFault {
    const char* label;
    const char* resource;  // its path; the file adds ".json"
    const char* text;
    const char* message;  // the game's own message for the missing resource
};

class StageResourceFaultTest : public BoardTest, public ::testing::WithParamInterface<ResourceFault> {};

// A malformed background or item layout reads as a missing one: the file is named in an
// error, the game's message follows, and the board itself still stands.
TEST_P(StageResourceFaultTest, IsReportedAndTheBoardStays) {
    const ResourceFault& f = GetParam();
    dir.Write(std::string(f.resource) + ".json", f.text);
    BuildStage(MapText(Filled(5, 6, T::TB)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Template ") + f.resource + ": "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, f.message));
    EXPECT_EQ(board->MapWidth(), 5);
    EXPECT_EQ(board->MapHeight(), 6);
    EXPECT_TRUE(board->IsAllPanelInitSettingEnd());
    board->InitInGameSetting();
    board->Reset();
    Step(3);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StageResourceFaultTest,
    ::testing::Values(ResourceFault{"BackgroundNotAnObject", "Prefabs/MainGame/BackGround/Stage01", "[1, 2]",
                                    "ステージ背景のプレハブを取得出来ませんでした。"},
                      ResourceFault{"GoalWithoutPosition", "Prefabs/MainGame/BackGround/Stage01",
                                    R"({"goals": [{"name": "goal_001", "position": "south"}]})",
                                    "ステージ背景のプレハブを取得出来ませんでした。"},
                      ResourceFault{"ItemsNotAnObject", "Prefabs/MainGame/FieldItemData/Stage01", "\"coins\"",
                                    "ステージアイテムのプレハブを取得出来ませんでした。"},
                      ResourceFault{"CoinWithBadFlag", "Prefabs/MainGame/FieldItemData/Stage01",
                                    R"({"coins": [{"position": [0, 1, 0], "active": 1}]})",
                                    "ステージアイテムのプレハブを取得出来ませんでした。"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
