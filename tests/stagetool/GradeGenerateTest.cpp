#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "src/board/MapDataToJson.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageValidator.h"
#include "src/stagekit/StageGenerator.h"
#include "src/stagekit/StageGrade.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolver.h"
#include "tests/stagetool/StageToolKit.h"
#include "tests/support/SweptStages.h"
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
// drifting unnoticed. A change to the recipe changes them on purpose. Stage16 has traps,
// Stage18 a clear that holds by timing, Stage40 many collisions.
TEST_F(Quiet, GradesOfThreeShippedStagesStayPut) {
    struct Case {
        int stage;
        int score;
        long long drawings, clears, collisions;
        int traps;
        double reach;
        int decisions;
        bool timed;
    };
    for (const Case& c : {Case{16, 86, 15, 2, 8, 3, 0.0, 1, true}, Case{18, 68, 9, 1, 1, 1, 1.0, 2, true},
                          Case{40, 121, 135, 1, 39, 0, 2.0, 0, true}}) {
        std::string error;
        const std::optional<StageGrade> grade = StageGrade::Of(ShippedAssets(), c.stage, &error);
        ASSERT_TRUE(grade) << c.stage << ": " << error;
        EXPECT_EQ(grade->score, c.score) << grade->Describe();
        EXPECT_EQ(grade->drawings, c.drawings) << grade->Describe();
        EXPECT_EQ(grade->clears, c.clears) << grade->Describe();
        EXPECT_EQ(grade->collisions, c.collisions) << grade->Describe();
        EXPECT_EQ(grade->Traps(), c.traps) << grade->Describe();
        EXPECT_DOUBLE_EQ(grade->reach, c.reach) << grade->Describe();
        EXPECT_EQ(grade->decisions, c.decisions) << grade->Describe();
        EXPECT_EQ(grade->timed, c.timed) << grade->Describe();
    }
}

// Collisions are counted from full runs, but only drawings whose trains come onto one
// tile at about the same time are run. Playing every drawing whose routes share a tile
// finds no collision more.
TEST_F(Quiet, TheTimingFilterMissesNoCollision) {
    StageSolver::SurveyOptions every;
    every.playEveryMeeting = true;
    long long skipped = 0;
    for (const int stage : {15, 60}) {
        std::string error;
        const auto quick = StageSolver::SurveyAll(ShippedAssets(), stage, &error);
        ASSERT_TRUE(quick) << error;
        const auto full = StageSolver::SurveyAll(ShippedAssets(), stage, &error, every);
        ASSERT_TRUE(full) << error;
        skipped += full->fullRuns - quick->fullRuns;
        EXPECT_GT(quick->collisions, 0) << stage;
        EXPECT_EQ(quick->collisions, full->collisions) << stage;
        EXPECT_EQ(quick->timed, full->timed) << stage;
    }
    EXPECT_GT(skipped, 0);
}

// Drawings that cannot clear and whose trains come onto the same track until the first
// crash share one full run. Playing every one of them instead ends every run alike: the
// same drawings collide, the same changes run as far, the same timing shows. Stage18 has
// a train that goes round a loop, the others many collisions, Stage60 four trains.
TEST_F(Quiet, SharedRunsEndAsEveryRunPlayedAlone) {
    StageSolver::SurveyOptions alone;
    alone.shareRuns = false;
    long long sharedRuns = 0, everyRun = 0;
    for (const int stage : {18, 40, 60, 74}) {
        std::string error;
        const auto shared = StageSolver::SurveyAll(ShippedAssets(), stage, &error);
        ASSERT_TRUE(shared) << error;
        const auto every = StageSolver::SurveyAll(ShippedAssets(), stage, &error, alone);
        ASSERT_TRUE(every) << error;
        EXPECT_EQ(shared->fullRuns, every->fullRuns) << stage;
        EXPECT_EQ(every->gameRuns, every->fullRuns) << stage;
        EXPECT_EQ(shared->collided, every->collided) << stage;
        EXPECT_EQ(shared->changeReach, every->changeReach) << stage;
        EXPECT_EQ(shared->timed, every->timed) << stage;
        EXPECT_EQ(shared->clears, every->clears) << stage;
        EXPECT_EQ(shared->decisions, every->decisions) << stage;
        sharedRuns += shared->gameRuns;
        everyRun += every->gameRuns;
    }
    EXPECT_LT(sharedRuns * 2, everyRun);
}

// The survey draws again only the areas whose candidate changed from the drawing before,
// and a board keeps where each walk goes from each tile; every trace it takes so must equal
// the one of the same drawing drawn afresh, on that board and on a board just built.
TEST_F(Quiet, RedrawingOneAreaTracesAsAFreshDrawing) {
    std::vector<StageSimulator::Drawing> drawings;
    std::vector<StageSimulator::RouteTrace> traces;
    int reaching = 0;
    {
        StageSimulator sim(ShippedAssets(), 60);
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        std::vector<std::vector<StageSimulator::AreaLines>> choices;
        for (const StageSimulator::AreaInfo& area : sim.Areas()) choices.push_back(StageSolver::Candidates(area));
        std::vector<size_t> pick(choices.size(), 0);
        sim.EraseAllLines();
        bool more = true;
        while (more) {
            StageSimulator::Drawing drawing;
            for (size_t i = 0; i < choices.size(); ++i) {
                ASSERT_EQ(sim.RedrawArea(i, choices[i][pick[i]]), "");
                drawing.push_back(choices[i][pick[i]]);
            }
            traces.push_back(sim.TraceRoutes());
            sim.EraseAllLines();
            ASSERT_EQ(sim.Draw(drawing), "");
            EXPECT_TRUE(sim.TraceRoutes() == traces.back()) << "drawing " << drawings.size();
            reaching += traces.back().reachesGoals ? 1 : 0;
            drawings.push_back(std::move(drawing));
            // Next candidate, the last area fastest; a changed area is redrawn on top of
            // the fresh drawing.
            more = false;
            for (size_t i = choices.size(); i-- > 0 && !more;) {
                more = ++pick[i] < choices[i].size();
                if (!more) pick[i] = 0;
            }
        }
    }
    EXPECT_EQ(drawings.size(), 162u);
    EXPECT_GT(reaching, 0);
    for (size_t k = 0; k < drawings.size(); k += 23) {
        StageSimulator fresh(ShippedAssets(), 60);
        ASSERT_EQ(fresh.Draw(drawings[k]), "");
        EXPECT_TRUE(fresh.TraceRoutes() == traces[k]) << "drawing " << k << " on a new board";
    }
}

// Stage02's wrong turn south runs two tiles to the board's edge; lengthened to four it
// looks right for longer, and the area becomes a real choice.
TEST_F(Quiet, AWrongLineThatRunsOnIsReachAndAChoice) {
    test::TempDir dir;
    for (const auto& entry : fs::directory_iterator(ShippedAssets()))
        fs::copy(entry.path(), dir.Path() / entry.path().filename(), fs::copy_options::recursive);
    dir.Write("StageJson/Stage02.json", R"({"MapWidth": 5, "MapHeight": 8,
      "MapData": [0,0,1,0,0, 0,0,1,0,0, 0,0,1,0,0, 2,2,8,0,0, 0,0,1,0,0, 0,0,1,0,0, 0,0,1,0,0, 0,0,1,0,0],
      "AttributeData": [0,0,0,0,0, 0,0,5,0,0, 0,0,0,0,0, 1,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0],
      "DrawAreaAnchor": [{"m_cAnchorL": [true], "m_cAnchorR": [false], "m_cAnchorT": [true], "m_cAnchorB": [true]}]})");
    std::string error;
    const auto shipped = StageSolver::SurveyAll(ShippedAssets(), 2, &error);
    ASSERT_TRUE(shipped) << error;
    const auto longer = StageSolver::SurveyAll(dir.Path(), 2, &error);
    ASSERT_TRUE(longer) << error;
    // Of the two wrong lines only one meets the train, which runs down it.
    EXPECT_EQ(shipped->changeReach, (std::vector<int>{2}));
    EXPECT_EQ(longer->changeReach, (std::vector<int>{4}));
    EXPECT_DOUBLE_EQ(longer->reach, 4.0);
    EXPECT_EQ(shipped->decisions, 0);
    EXPECT_EQ(longer->decisions, 1);
    EXPECT_EQ(longer->collisions, 0);
    EXPECT_FALSE(longer->timed);
}

// No drawing clears a shipped stage with a line no train runs on: such a clear is a clear
// with fewer lines, the idle one drawn for nothing. One case a stage, so the stages grade
// side by side: the four-train ones take most of a minute each under the sanitizers.
class ShippedStageGrade : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStageGrade, NoClearLeavesALineIdle) {
    const std::string name = StageManager::StageName(GetParam());
    const auto run = RunTool("grade " + name);
    ASSERT_EQ(run.code, 0) << run.all;
    const auto lines = stagetool_test::Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.all;
    EXPECT_EQ(lines[0].rfind(name + " ", 0), 0u) << lines[0];
    const size_t idle = lines[0].rfind(" idle=");
    ASSERT_NE(idle, std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].substr(idle + 6), "0") << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageGrade, ::testing::ValuesIn(test::SweptTableStages()),
                         [](const auto& info) { return StageManager::StageName(info.param); });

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
        const fs::path lines = first.Path() / "StageSolutions" / (std::string(stage) + ".json");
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
    StageGenerator::Options options = Drafting(8, 12, 2, 30, 5);
    // Plain random layouts: what is asked of is the tiles they use, not their grade.
    options.starts = 1;
    options.changes = 0;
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

TEST(GenerateCommand, RefusesBoardsOutsideTheBoardLimitsAndUnknownIdeas) {
    test::TempDir out;
    for (const char* size : {"4x8", "17x8", "8x5", "8x17", "8", "x"}) {
        EXPECT_EQ(RunTool(std::string("generate --seed 1 --size ") + size + " --trains 1 " + Quote(out.Path())).code, 2)
            << size;
    }
    EXPECT_EQ(RunTool("generate --seed 1 --size 8x8 --trains 5 " + Quote(out.Path())).code, 2);
    EXPECT_EQ(RunTool("generate --seed 1 --size 8x8 --trains 2 --idea detour " + Quote(out.Path())).code, 2);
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

namespace {

// What a draft built around an idea must show, judged on shipped stages that show it or
// not: Stage15 one big two-line area with a choice, Stage01 an area with two anchors,
// Stage18 a clear held by timing, its first train going round a loop, Stage10 two trains
// and no timed clear, Stage60 four.
TEST_F(Quiet, AnIdeaIsAcceptedOnlyWhereTheGradeShowsIt) {
    using Idea = StageGenerator::Idea;
    struct Case {
        int stage;
        Idea idea;
        bool accepted;
    };
    const Case cases[] = {
        {15, Idea::BigArea, true},         {15, Idea::MultiLineArea, true}, {15, Idea::CrossingTiming, true},
        {15, Idea::FourTrains, false},     {1, Idea::None, false},          {18, Idea::CrossingTiming, true},
        {18, Idea::LoopDelay, true},       {18, Idea::BigArea, false},      {10, Idea::CrossingTiming, false},
        {10, Idea::None, true},            {60, Idea::FourTrains, true},
    };
    std::map<int, std::pair<StageSolver::Survey, MapDataJson>> seen;
    for (const Case& c : cases) {
        if (!seen.count(c.stage)) {
            std::string error;
            const auto survey = StageSolver::SurveyAll(ShippedAssets(), c.stage, &error);
            ASSERT_TRUE(survey) << error;
            MapDataJson map;
            ASSERT_TRUE(MapDataToJson::ParseRecord(
                ReadAll(ShippedAssets() / "StageJson" / (StageManager::StageName(c.stage) + ".json")), map, error));
            seen.emplace(c.stage, std::make_pair(*survey, map));
        }
        const auto& [survey, map] = seen.at(c.stage);
        const std::optional<StageGrade> grade = StageGrade::FromSurvey(survey);
        ASSERT_TRUE(grade);
        eng::AssetPaths::SetAssetRoot(ShippedAssets());
        EXPECT_EQ(StageGenerator::Accepts(c.idea, survey, *grade, map), c.accepted)
            << c.stage << " " << StageGenerator::IdeaName(c.idea) << ": " << grade->Describe();
    }
}

// A draft around an idea shows it in its grade: here a clear that holds only by which
// train passes first, on a board where trains can meet.
TEST_F(Quiet, IdeaDraftsShowTheirIdea) {
    StageGenerator::Options options = Drafting(8, 10, 3, 1, 3);
    options.idea = StageGenerator::Idea::CrossingTiming;
    std::string error;
    StageGenerator::Stats stats;
    const auto drafts = StageGenerator::Generate(ShippedAssets(), options, &error, &stats);
    ASSERT_EQ(error, "");
    ASSERT_EQ(drafts.size(), 1u) << stats.layouts << " layouts, " << stats.solved << " solved";
    const StageGrade& grade = drafts[0].grade;
    EXPECT_TRUE(grade.timed) << grade.Describe();
    EXPECT_GT(grade.collisions, 0) << grade.Describe();
    EXPECT_EQ(grade.trains, 3);
}

}  // namespace
