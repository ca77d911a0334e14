#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageValidator.h"
#include "src/stagekit/StageGenerator.h"
#include "src/stagekit/StageGrade.h"
#include "src/stagekit/StageSimulator.h"
#include "tests/stagetool/StageToolKit.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using stagetool_test::ReadAll;
using stagetool_test::Quote;
using stagetool_test::RunTool;
using stagetool_test::ShippedAssets;

class Quiet : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetEchoToStderr(false); }
    void TearDown() override { eng::Log::SetEchoToStderr(true); }
};

// The score's recipe is written down for content makers; these three keep it from
// drifting unnoticed. A change to the recipe changes them on purpose.
TEST_F(Quiet, GradesOfThreeShippedStagesStayPut) {
    struct Case {
        int stage;
        int score;
        long long drawings, clears;
        int trains, lines, shared;
    };
    for (const Case& c : {Case{1, 5, 1, 1, 1, 1, 0}, Case{23, 85, 54, 1, 3, 3, 0}, Case{60, 141, 162, 1, 4, 6, 4}}) {
        std::string error;
        const std::optional<StageGrade> grade = StageGrade::Of(ShippedAssets(), c.stage, &error);
        ASSERT_TRUE(grade) << c.stage << ": " << error;
        EXPECT_EQ(grade->score, c.score) << grade->Describe();
        EXPECT_EQ(grade->drawings, c.drawings) << grade->Describe();
        EXPECT_EQ(grade->clears, c.clears) << grade->Describe();
        EXPECT_EQ(grade->trains, c.trains) << grade->Describe();
        EXPECT_EQ(grade->lines, c.lines) << grade->Describe();
        EXPECT_EQ(grade->shared, c.shared) << grade->Describe();
    }
}

// Stages get harder in steps with easier stages between them, so the order may dip and
// climb, but sorted by score every stage stands within twelve places of its number. And
// no drawing clears a shipped stage with a line no train runs on: such a clear is a clear
// with fewer lines, the idle one drawn for nothing.
TEST(StageOrder, EveryShippedStageStandsNearItsPlaceByGrade) {
    const auto run = RunTool("grade --all");
    ASSERT_EQ(run.code, 0) << run.all;
    std::vector<std::pair<int, int>> byScore;  // (score, stage)
    for (const std::string& line : stagetool_test::Lines(run.out)) {
        int stage = 0, score = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "Stage%d score=%d", &stage, &score), 2) << line;
        byScore.emplace_back(score, stage);
        const size_t idle = line.rfind(" idle=");
        ASSERT_NE(idle, std::string::npos) << line;
        EXPECT_EQ(line.substr(idle + 6), "0") << line;
    }
    ASSERT_EQ(static_cast<int>(byScore.size()), test::ShippedStageCount());
    std::stable_sort(byScore.begin(), byScore.end());
    for (size_t rank = 0; rank < byScore.size(); ++rank) {
        const auto [score, stage] = byScore[rank];
        EXPECT_LE(std::abs(static_cast<int>(rank) + 1 - stage), 12)
            << StageManager::StageName(stage) << " (score " << score << ") ranks " << rank + 1;
    }
}

TEST(GradeCommand, RefusesWhatItCannotGrade) {
    EXPECT_EQ(RunTool("grade").code, 2);
    EXPECT_EQ(RunTool("grade Stage1").code, 2);
    const auto missing = RunTool("grade Stage240");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("Stage240 no grade"), std::string::npos) << missing.all;
}

// A draft is a stage the game can play: every file in place, and its own solution clears it.
TEST(GenerateCommand, DraftsAreDeterministicValidAndSolved) {
    test::TempDir first, second, other;
    const std::string args = " --seed 7 --size 7x9 --trains 2 --count 2 ";
    const auto a = RunTool("generate" + args + Quote(first.Path()));
    ASSERT_EQ(a.code, 0) << a.all;
    ASSERT_EQ(RunTool("generate" + args + Quote(second.Path())).code, 0);
    ASSERT_EQ(RunTool("generate --seed 8 --size 7x9 --trains 2 --count 2 " + Quote(other.Path())).code, 0);
    EXPECT_EQ(stagetool_test::Lines(a.out).size(), 2u) << a.out;
    for (const char* stage : {"Stage01", "Stage02"}) {
        const fs::path map = fs::path("StageJson") / (std::string(stage) + ".json");
        EXPECT_EQ(ReadAll(first.Path() / map), ReadAll(second.Path() / map)) << stage;
        EXPECT_NE(ReadAll(first.Path() / map), ReadAll(other.Path() / map)) << stage;
    }

    // Into a copy of the game's assets, as its only stages.
    test::TempDir assets;
    for (const auto& entry : fs::directory_iterator(ShippedAssets())) {
        const std::string name = entry.path().filename().string();
        if (name != "StageJson" && name != "Prefabs")
            fs::copy(entry.path(), assets.Path() / name, fs::copy_options::recursive);
    }
    for (const char* folder : {"StageJson", "Prefabs", "Tables"})
        fs::copy(first.Path() / folder, assets.Path() / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The shipped idea cards and packs are about the shipped stages, not these.
    fs::remove(assets.Path() / "Tables" / "StageIdeaData.json");
    fs::remove(assets.Path() / "Tables" / "StagePackData.json");
    const auto validated = RunTool("validate --assets " + Quote(assets.Path()));
    EXPECT_EQ(validated.code, 0) << validated.all;
    for (const char* stage : {"Stage01", "Stage02"}) {
        const fs::path lines = first.Path() / "Solutions" / (std::string(stage) + ".json");
        for (const char* speed : {"1", "5"}) {
            const auto played = RunTool("play --assets " + Quote(assets.Path()) + " --speed " + speed + " " + stage +
                                        " " + Quote(lines));
            EXPECT_EQ(played.out.rfind("clear", 0), 0u) << stage << " at speed " << speed << ": " << played.all;
        }
    }
}

StageGenerator::Options Drafting(int width, int height, int trains, int count, uint64_t seed) {
    StageGenerator::Options options;
    options.width = width;
    options.height = height;
    options.trains = trains;
    options.count = count;
    options.seed = seed;
    return options;
}

// Every line of every drawing that clears an accepted draft carries a train, and some
// drawing loses.
TEST_F(Quiet, AcceptedDraftsAskForNoIdleLine) {
    const StageGenerator::Options options = Drafting(8, 8, 2, 3, 11);
    std::string error;
    StageGenerator::Stats stats;
    const auto drafts = StageGenerator::Generate(ShippedAssets(), options, &error, &stats);
    ASSERT_EQ(error, "");
    ASSERT_EQ(drafts.size(), 3u);
    EXPECT_EQ(stats.accepted, 3);
    for (const StageGenerator::Draft& draft : drafts) {
        EXPECT_LT(draft.grade.clears, draft.grade.drawings);
        EXPECT_EQ(draft.grade.idleClears, 0) << draft.grade.Describe();
        size_t drawn = 0;
        for (const auto& area : draft.solution) drawn += area.size();
        EXPECT_EQ(static_cast<int>(drawn), draft.grade.lines);
        EXPECT_EQ(draft.map.MapWidth, 8);
        EXPECT_EQ(draft.background["goals"].size(), 2u);
    }
}

// Loops and sweeps come into drafts as the large curves do, and lead on to the track
// around them (an accepted draft is cleared by the game besides).
TEST_F(Quiet, DraftsUseLoopsAndSweeps) {
    const StageGenerator::Options options = Drafting(8, 12, 2, 30, 5);
    std::string error;
    const auto drafts = StageGenerator::Generate(ShippedAssets(), options, &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(drafts.size(), 30u);
    const StageValidator validator(ShippedAssets());
    const TileCatalogue& catalogue = *validator.catalogue();
    std::set<int> sizes;
    for (const StageGenerator::Draft& draft : drafts) {
        for (const int v : draft.map.MapData) {
            if (v >= 0 && catalogue.tiles.at(v).type == PanelBreed::ePanelType::Panel) sizes.insert(catalogue.tiles[v].size);
        }
        for (const std::string& line : validator.CheckStageText(StageGenerator::MapText(draft.map), "Stage01"))
            EXPECT_EQ(line.find(" leads "), std::string::npos) << line;
    }
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3, 4}));
}

TEST(GenerateCommand, RefusesBoardsOutsideThePortraitRange) {
    test::TempDir out;
    for (const char* size : {"4x8", "9x8", "8x5", "8x13", "8", "x"}) {
        EXPECT_EQ(RunTool(std::string("generate --seed 1 --size ") + size + " --trains 1 " + Quote(out.Path())).code, 2)
            << size;
    }
    EXPECT_EQ(RunTool("generate --seed 1 --size 8x8 --trains 5 " + Quote(out.Path())).code, 2);
}

}  // namespace

namespace {

// The anchors a player can use, where a finger finds them on a 720 x 1280 top view: the
// kept ones only, north above south and west left of east.
TEST(AnchorsCommand, ListsTheKeptAnchorsWhereTheTopViewShowsThem) {
    const auto run = RunTool("anchors Stage04");
    ASSERT_EQ(run.code, 0) << run.all;
    eng::Log::SetEchoToStderr(false);
    StageSimulator sim(ShippedAssets(), 4);
    eng::Log::SetEchoToStderr(true);
    ASSERT_TRUE(sim.Ready());
    std::map<std::pair<size_t, std::string>, std::pair<long, long>> points;
    for (const std::string& line : stagetool_test::Lines(run.out)) {
        if (line.rfind("#", 0) == 0) continue;
        size_t area = 0;
        char name[32] = {};
        long x = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "area %zu %*[^)]) %31s %ld %ld", &area, name, &x, &y), 4) << line;
        EXPECT_TRUE(x >= 0 && x <= 720 && y >= 0 && y <= 1280) << line;
        points[{area, name}] = {x, y};
    }
    size_t expected = 0;
    for (size_t a = 0; a < sim.Areas().size(); ++a) {
        for (const std::string& name : sim.Areas()[a].anchors) {
            ++expected;
            EXPECT_TRUE(points.count({a + 1, name})) << "area " << a + 1 << " " << name;
        }
    }
    EXPECT_EQ(points.size(), expected);
    // Area 2 of Stage04 keeps all four of its anchors.
    const auto at = [&](const char* name) { return points.at({2, name}); };
    EXPECT_GT(at("Anchor_T0").second, at("Anchor_B0").second);
    EXPECT_LT(at("Anchor_L0").first, at("Anchor_R0").first);
    EXPECT_EQ(at("Anchor_T0").first, at("Anchor_B0").first);
}

}  // namespace

namespace {

// A stage is laid out once, in its map: author puts back goal markers and a table row's
// train entries that went missing or wrong, and what it wrote validates.
// A straight start beside a cell that a loop covers, not the loop's placing cell: the
// word comes from the loop's track end on the shared edge.
TEST(AuthorCommand, ReadsTheStartWordFromALargeTileBesideTheStart) {
    test::TempDir dir;
    for (const auto& entry : fs::directory_iterator(ShippedAssets()))
        fs::copy(entry.path(), dir.Path() / entry.path().filename(), fs::copy_options::recursive);
    // Start at column 1, row 3 on a straight; the loop placed at column 2, row 1 comes in
    // and out through its south-west cell and runs on south to the goal.
    dir.Write("StageJson/Stage01.json", R"({"MapWidth": 5, "MapHeight": 6,
      "MapData": [0,0,0,0,0, 0,0,19,-1,-1, 0,0,-1,-1,-1, 0,2,-1,-1,-1, 0,0,1,0,0, 0,0,1,0,0],
      "AttributeData": [0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,1,0,0,0, 0,0,0,0,0, 0,0,5,0,0],
      "DrawAreaAnchor": []})");
    const fs::path tableFile = dir.Path() / "Tables/StageDataConfig.json";
    nlohmann::json table = nlohmann::json::parse(ReadAll(tableFile));
    table["sheets"][0]["list"][0]["StartTrainDir_01"] = "左";
    std::ofstream(tableFile, std::ios::trunc) << table.dump(2);

    RunTool("author --assets " + Quote(dir.Path()) + " Stage01");
    const nlohmann::json row = nlohmann::json::parse(ReadAll(tableFile))["sheets"][0]["list"][0];
    EXPECT_EQ(row["StartTrainDir_01"], "右");
}

TEST(AuthorCommand, DerivesGoalMarkersAndTrainEntriesFromTheMap) {
    test::TempDir dir;
    for (const auto& entry : fs::directory_iterator(ShippedAssets()))
        fs::copy(entry.path(), dir.Path() / entry.path().filename(), fs::copy_options::recursive);
    const fs::path background = dir.Path() / "Prefabs/MainGame/BackGround/Stage05.json";
    const fs::path tableFile = dir.Path() / "Tables/StageDataConfig.json";
    const nlohmann::json shippedBackground = nlohmann::json::parse(ReadAll(background));
    const nlohmann::json shippedRow = nlohmann::json::parse(ReadAll(tableFile))["sheets"][0]["list"][4];

    nlohmann::json broken = shippedBackground;
    broken["goals"] = nlohmann::json::array();
    std::ofstream(background, std::ios::trunc) << broken.dump(2);
    nlohmann::json table = nlohmann::json::parse(ReadAll(tableFile));
    table["sheets"][0]["list"][4]["TrainColor_02"] = "なし";
    table["sheets"][0]["list"][4]["StartTrainDir_02"] = "右";
    table["sheets"][0]["list"][4]["TrainColor_03"] = "赤";
    std::ofstream(tableFile, std::ios::trunc) << table.dump(2);
    ASSERT_NE(RunTool("validate --assets " + Quote(dir.Path())).code, 0);

    const auto run = RunTool("author --assets " + Quote(dir.Path()) + " Stage05");
    EXPECT_EQ(run.code, 0) << run.all;
    const nlohmann::json goals = nlohmann::json::parse(ReadAll(background))["goals"];
    EXPECT_EQ(goals, shippedBackground["goals"]);
    EXPECT_EQ(nlohmann::json::parse(ReadAll(background))["scenery"], shippedBackground["scenery"]);
    const nlohmann::json row = nlohmann::json::parse(ReadAll(tableFile))["sheets"][0]["list"][4];
    EXPECT_EQ(row["StartTrainDir_01"], shippedRow["StartTrainDir_01"]);
    EXPECT_EQ(row["StartTrainDir_02"], shippedRow["StartTrainDir_02"]);
    EXPECT_NE(row["TrainColor_02"], "なし");
    EXPECT_EQ(row["TrainColor_03"], "なし");
    EXPECT_EQ(RunTool("validate --assets " + Quote(dir.Path())).code, 0);
}

}  // namespace
