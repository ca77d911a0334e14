#include "src/stagekit/ShareCode.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/stagekit/ScratchAssets.h"
#include "src/stagekit/StageSolver.h"
#include "tests/support/StageFixture.h"
#include "tests/support/SweptStages.h"
#include "tests/support/TempDir.h"

namespace {

std::filesystem::path Assets() { return test::RepoRoot() / "assets"; }

ShareCode::Stage Shipped(int number) {
    std::string error;
    std::optional<ShareCode::Stage> stage = ShareCode::FromAssets(Assets(), number, error);
    EXPECT_TRUE(stage) << error;
    return stage ? *stage : ShareCode::Stage{};
}

std::string CodeOf(const ShareCode::Stage& stage) {
    std::string error;
    const std::optional<std::string> code = ShareCode::Encode(stage, error);
    EXPECT_TRUE(code) << error;
    return code.value_or("");
}

// What opening a code says; "" when it opens.
std::string Refusal(const std::string& code) {
    eng::Log::SetEchoToStderr(false);
    std::string error;
    const bool opened = ShareCode::Open(Assets(), code, error).has_value();
    eng::Log::SetEchoToStderr(true);
    EXPECT_EQ(opened, error.empty());
    return error;
}

void ExpectSameStage(const ShareCode::Stage& a, const ShareCode::Stage& b) {
    EXPECT_EQ(a.map.MapWidth, b.map.MapWidth);
    EXPECT_EQ(a.map.MapHeight, b.map.MapHeight);
    EXPECT_EQ(a.map.MapData, b.map.MapData);
    EXPECT_EQ(a.map.AttributeData, b.map.AttributeData);
    EXPECT_EQ(a.map.DrawAreaAnchor, b.map.DrawAreaAnchor);
    EXPECT_EQ(ShareCode::TableRow(a, "Stage01"), ShareCode::TableRow(b, "Stage01"));
    EXPECT_EQ(ShareCode::ItemsJson(a), ShareCode::ItemsJson(b));
    ASSERT_EQ(a.solution.size(), b.solution.size());
    for (size_t i = 0; i < a.solution.size(); ++i) {
        ASSERT_EQ(a.solution[i].size(), b.solution[i].size());
        for (size_t k = 0; k < a.solution[i].size(); ++k) {
            EXPECT_EQ(a.solution[i][k].from, b.solution[i][k].from);
            EXPECT_EQ(a.solution[i][k].to, b.solution[i][k].to);
        }
    }
}

// Stage01 with a two-line area whose straight across leads to track either side: the
// train needs only the line down, so a clear leaves the other idle.
ShareCode::Stage IdleLineStage() {
    ShareCode::Stage idle = Shipped(1);
    idle.map.MapData[2 * 5 + 1] = 2;  // Panel_LR west of the area
    idle.map.MapData[2 * 5 + 3] = 2;  // and east of it
    idle.map.MapData[2 * 5 + 2] = 9;  // Draw_1x1_2Line
    idle.map.DrawAreaAnchor = {DrawAreaAnchor{{true}, {true}, {true}, {true}}};
    idle.solution = {{{"Anchor_T0", "Anchor_B0"}, {"Anchor_L0", "Anchor_R0"}}};
    return idle;
}

class ShippedStageCode : public ::testing::TestWithParam<int> {};

// Every shipped stage comes back from its code as it was, in few characters, and its code
// opens: the validator passes it and its lines clear it. (Idle-line clears of the shipped
// stages are the grade's test.)
TEST_P(ShippedStageCode, RoundTripsAndVerifies) {
    const ShareCode::Stage stage = Shipped(GetParam());
    const std::string code = CodeOf(stage);
    EXPECT_LE(code.size(), 1500u);
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    std::string error;
    const std::optional<ShareCode::Stage> back = ShareCode::Decode(code, error);
    ASSERT_TRUE(back) << error;
    ExpectSameStage(stage, *back);
    EXPECT_EQ(CodeOf(*back), code);
    eng::Log::SetEchoToStderr(false);
    static ShareCode::Verifier verifier(Assets());
    EXPECT_EQ(verifier.Verify(*back, {.surveyIdleClears = false}), "");
    eng::Log::SetEchoToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageCode, ::testing::ValuesIn(test::SweptTableStages()),
                         [](const auto& info) { return StageManager::StageName(info.param); });

TEST(ShareCodeTest, AFullBoardWithFourTrainsFitsInFifteenHundredCharacters) {
    // The largest shipped board, every cell a tile number and attribute of the widest
    // kind, four trains of the longest words and as many coins as a board holds.
    ShareCode::Stage stage = Shipped(40);
    stage.map.MapWidth = 8;
    stage.map.MapHeight = 12;
    stage.map.MapData.assign(96, 23);
    stage.map.AttributeData.assign(96, 8);
    stage.map.DrawAreaAnchor.assign(12,
                                    DrawAreaAnchor{{true, true}, {true, true}, {true, true}, {true, true}});
    for (std::string* word : {&stage.row.TrainColor_01, &stage.row.TrainColor_02, &stage.row.TrainColor_03,
                              &stage.row.TrainColor_04})
        *word = "オレンジ";
    stage.items.coins.assign(16, {{-35.3553f, 1, -104.5f}, true});
    stage.items.scratch.assign(2, {{-35.3553f, 1, -104.5f}, true});
    stage.solution.assign(
        12, {{"Anchor_B1", "Anchor_R1"}, {"Anchor_L1", "Anchor_T1"}, {"Anchor_L0", "Anchor_T0"}});
    EXPECT_LE(CodeOf(stage).size(), 1500u);
}

// Each way a code can be wrong is refused with its own words.
TEST(ShareCodeTest, RefusesWhatDoesNotVerifyAndSaysWhy) {
    const std::string good = CodeOf(Shipped(2));
    ASSERT_EQ(Refusal(good), "");

    ShareCode::Stage losing = Shipped(2);
    losing.solution = {{{"Anchor_L0", "Anchor_B0"}}};

    std::string tampered = good;
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    std::string error;
    const std::optional<ShareCode::Stage> decoded = ShareCode::Decode(good, error);
    ASSERT_TRUE(decoded);

    const struct {
        const char* name;
        std::string code;
        std::string says;
    } cases[] = {
        {"lines that lose", CodeOf(losing), "does not clear the stage"},
        {"an idle line", CodeOf(IdleLineStage()), "a line no train runs on"},
        {"a changed character", tampered, "checksum does not match"},
        {"the last characters cut off", good.substr(0, good.size() - 5), "cut short"},
        {"half of it", good.substr(0, good.size() / 2), "cut short"},
        {"a later version", ShareCode::Frame(ShareCode::Version + 1, {1, 2, 3}), "newer version of the game"},
        {"a character outside the code's alphabet", good.substr(0, 10) + "+" + good.substr(11), "character"},
        {"nothing", "", "empty"},
        {"a sound frame with nothing in it", ShareCode::Frame(ShareCode::Version, {}), "malformed"},
        {"a board too large", ShareCode::Frame(ShareCode::Version, {20, 20}), "1 to 256 tiles"},
    };
    for (const auto& c : cases) {
        const std::string said = Refusal(c.code);
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
    }
}

// Whatever the bytes, reading gives a stage or a reason; nothing is read past the end.
TEST(ShareCodeTest, EveryCutOfACodeIsRefusedWithAReason) {
    const std::string good = CodeOf(Shipped(7));
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        EXPECT_FALSE(ShareCode::Decode(good.substr(0, n), error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

TEST(ShareCodeTest, WritesTheFilesOfTheStageItCarries) {
    test::TempDir dir;
    const ShareCode::Stage stage = Shipped(5);
    ShareCode::WriteFolder(dir.Path(), stage, ShareCode::FirstPackProps(Assets()));
    std::string error;
    const std::optional<ShareCode::Stage> back = ShareCode::FromAssets(dir.Path(), 1, error);
    // The tool's folder keeps the lines under Solutions/, as `generate` does.
    EXPECT_FALSE(back);
    std::filesystem::create_directories(dir / "StageSolutions");
    std::filesystem::copy_file(dir / "Solutions/Stage01.json", dir / "StageSolutions/Stage01.json");
    const std::optional<ShareCode::Stage> read = ShareCode::FromAssets(dir.Path(), 1, error);
    ASSERT_TRUE(read) << error;
    ExpectSameStage(stage, *read);
}

// The quick count of idle-line clears agrees with the full survey's, on a stage that has
// them and on one that has none.
TEST(ShareCodeTest, IdleClearsCountsAsTheSurveyDoes) {
    eng::Log::SetEchoToStderr(false);
    for (const ShareCode::Stage& stage : {IdleLineStage(), Shipped(7), Shipped(16)}) {
        ScratchAssets scratch(Assets(), "idle-test");
        scratch.Write(stage.map, ShareCode::TableRow(stage, "Stage01"),
                      ShareCode::Background(stage, ShareCode::FirstPackProps(Assets())),
                      ShareCode::ItemsJson(stage));
        std::string error;
        const std::optional<StageSolver::Survey> survey = StageSolver::SurveyAll(scratch.Root(), 1, &error);
        ASSERT_TRUE(survey) << error;
        const std::optional<long long> idle = StageSolver::IdleClears(scratch.Root(), 1, &error, 100000);
        ASSERT_TRUE(idle) << error;
        EXPECT_EQ(*idle, survey->idleClears);
    }
    // The first stage, as the survey saw it, had idle clears: the comparison has teeth.
    ScratchAssets scratch(Assets(), "idle-test");
    const ShareCode::Stage idle = IdleLineStage();
    scratch.Write(idle.map, ShareCode::TableRow(idle, "Stage01"), ShareCode::Background(idle, {}),
                  ShareCode::ItemsJson(idle));
    std::string error;
    EXPECT_GT(StageSolver::IdleClears(scratch.Root(), 1, &error, 100000).value_or(0), 0);
    eng::Log::SetEchoToStderr(true);
}

}  // namespace
