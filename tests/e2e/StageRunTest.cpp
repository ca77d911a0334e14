#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/storage/AssetPaths.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageManager.h"
#include "src/board/TileCatalogue.h"
#include "src/drawing/DrawArea.h"
#include "src/economy/SelectSkinData.h"
#include "src/game/MainGameManager.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolution.h"
#include "src/trains/GameOverTrainObj.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainClass.h"
#include "src/trains/TrainManager.h"
#include "src/presentation/TrainStartArrowData.h"
#include "tests/support/StageFixture.h"
#include "tests/support/SweptStages.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Drawing = StageSimulator::Drawing;
using Result = StageSimulator::Result;
using Kind = TrainClass::eGameoverType;

fs::path Root() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }
fs::path ShippedAssets() { return Root() / "assets"; }

// The solutions the content was designed with, keyed by each area's cell.
Drawing ShippedSolution(const StageSimulator& sim, int stage) {
    std::ifstream in(Root() / "tests/board/ShippedSolutions.json");
    const nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json& areas = all.at(StageManager::StageName(stage));
    Drawing drawing;
    for (const StageSimulator::AreaInfo& info : sim.Areas()) {
        StageSimulator::AreaLines lines;
        for (const nlohmann::json& area : areas) {
            if (area.at("cell")[0] != info.cell.x || area.at("cell")[1] != info.cell.y) continue;
            for (const nlohmann::json& pair : area.at("lines")) lines.push_back({pair[0], pair[1]});
        }
        drawing.push_back(lines);
    }
    return drawing;
}

std::vector<const StageSimulator::Event*> Matching(const std::vector<StageSimulator::Event>& events,
                                                   const std::string& text) {
    std::vector<const StageSimulator::Event*> found;
    for (const auto& event : events) {
        if (event.text.find(text) != std::string::npos) found.push_back(&event);
    }
    return found;
}

std::vector<GameOverTrainObj*> CrashBodies(eng::Engine& engine) {
    std::vector<GameOverTrainObj*> bodies;
    for (const auto& object : engine.objects()) {
        if (GameOverTrainObj* body = object->GetComponent<GameOverTrainObj>()) bodies.push_back(body);
    }
    return bodies;
}

class ShippedStageRun : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { eng::Log::SetEchoToStderr(false); }
    void TearDown() override { eng::Log::SetEchoToStderr(true); }
};

TEST_P(ShippedStageRun, TheDesignedLinesBringEveryTrainHome) {
    const int stage = GetParam();
    StageSimulator sim(ShippedAssets(), stage);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    ASSERT_EQ(sim.Draw(ShippedSolution(sim, stage)), "");
    const StageSimulator::Outcome outcome = sim.RunToResult({});
    EXPECT_EQ(outcome.result, Result::Clear);
    EXPECT_EQ(sim.ResultMigrationCheck(), 0);
    const auto& sets = sim.Game()->_TrainManager->_proRunTrainArray();
    ASSERT_EQ(static_cast<int>(sets.size()), sim.TrainCount());
    for (size_t i = 0; i < sets.size(); ++i) {
        EXPECT_TRUE(sets[i]->_GoalArrivalFlag) << "train " << i + 1;
        EXPECT_FALSE(sets[i]->_LeadTrainData->_GameOverFlag) << "train " << i + 1;
        EXPECT_EQ(Matching(outcome.events, "train " + std::to_string(i + 1) + " arrives").size(), 1u);
    }
    EXPECT_TRUE(Matching(outcome.events, "crashes").empty());
}

// A player who never holds the finger down clears with the same lines.
TEST_P(ShippedStageRun, TheDesignedLinesClearAtNormalSpeedToo) {
    const int stage = GetParam();
    StageSimulator sim(ShippedAssets(), stage);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    ASSERT_EQ(sim.Draw(ShippedSolution(sim, stage)), "");
    StageSimulator::RunOptions options;
    options.fastForward = false;
    EXPECT_EQ(sim.RunToResult(options).result, Result::Clear);
}

// Every line of the designed drawing, and of the one the in-game hint shows, carries a
// train: no line is drawn for nothing.
TEST_P(ShippedStageRun, EveryDesignedLineCarriesATrain) {
    const int stage = GetParam();
    StageSimulator sim(ShippedAssets(), stage);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    const std::optional<Drawing> hint = StageSolution::Load(stage);
    ASSERT_TRUE(hint);
    for (const Drawing& drawing : {ShippedSolution(sim, stage), *hint}) {
        sim.EraseAllLines();
        ASSERT_EQ(sim.Draw(drawing), "");
        const StageSimulator::RouteTrace trace = sim.TraceRoutes();
        ASSERT_TRUE(trace.reachesGoals);
        for (size_t area = 0; area < sim.Areas().size(); ++area) {
            for (int slot = 0; slot < sim.Areas()[area].slots; ++slot) {
                EXPECT_TRUE(std::find(trace.lines.begin(), trace.lines.end(),
                                      std::make_pair(area, static_cast<size_t>(slot))) != trace.lines.end())
                    << "no train runs along line " << slot + 1 << " of draw area " << area + 1;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageRun, ::testing::ValuesIn(test::SweptTableStages()),
                         [](const auto& info) { return StageManager::StageName(info.param); });

// A copy of the shipped assets in which a test may change a stage.
class FixtureStageRun : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEchoToStderr(false);
        previousRoot = eng::AssetPaths::AssetRoot();
        for (const char* folder : {"Anim", "Image", "Prefabs", "Settings", "StageJson", "Tables", "Tiles"})
            fs::copy(ShippedAssets() / folder, dir.Path() / folder, fs::copy_options::recursive);
    }
    void TearDown() override {
        // The simulator switched the game's asset root to the copy, which goes now.
        eng::AssetPaths::SetAssetRoot(previousRoot);
        StageDataConfig::ResetForTests();
        TileCatalogue::ResetShared();
        SelectSkinData::ResetForTests();
        eng::Log::SetEchoToStderr(true);
    }
    test::TempDir dir;
    fs::path previousRoot;
};

TEST_F(FixtureStageRun, ALineTowardsABlankTileDerailsTheTrain) {
    // Shipped Stage01 offers no anchor that faces a blank tile.
    {
        StageSimulator shipped(ShippedAssets(), 1);
        ASSERT_TRUE(shipped.Ready());
        const std::vector<std::string> anchors = shipped.Areas().at(0).anchors;
        EXPECT_EQ(std::count(anchors.begin(), anchors.end(), "Anchor_L0"), 0);
    }
    // Here the west anchor leads onto one straight and then onto a blank tile.
    dir.Write("StageJson/Stage01.json", R"({
      "MapWidth": 5, "MapHeight": 6,
      "MapData": [0,0,1,0,0, 0,0,1,0,0, 0,2,8,0,0, 0,0,1,0,0, 0,0,1,0,0, 0,0,1,0,0],
      "AttributeData": [0,0,1,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,5,0,0, 0,0,0,0,0],
      "DrawAreaAnchor": [{"m_cAnchorL": [true], "m_cAnchorR": [false], "m_cAnchorT": [true], "m_cAnchorB": [true]}]})");
    const struct {
        int stage;
        bool fixture;
        Drawing drawing;
        Vector2Int lastTile;  // where the lead stands when it derails
    } cases[] = {
        {1, true, {{{"Anchor_T0", "Anchor_L0"}}}, Vector2Int(1, 2)},
        // Shipped: the line sends the train south, off the bottom of the board.
        {2, false, {{{"Anchor_L0", "Anchor_B0"}}}, Vector2Int(2, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        StageSimulator sim(c.fixture ? dir.Path() : ShippedAssets(), c.stage);
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        ASSERT_EQ(sim.Draw(c.drawing), "");
        const StageSimulator::Outcome outcome = sim.RunToResult({});
        EXPECT_EQ(outcome.result, Result::Lost);
        EXPECT_EQ(sim.ResultMigrationCheck(), 1);
        TrainClass* lead = sim.Game()->_TrainManager->_proRunTrainArray()[0]->_LeadTrainData.Get();
        EXPECT_EQ(lead->_GameOverType, Kind::Derailment);
        EXPECT_EQ(lead->_vMapPoses, c.lastTile);
        EXPECT_EQ(lead->_cTrains->speed(), 0.0f);
        EXPECT_EQ(Matching(outcome.events, "(derailment)").size(), 2u);  // lead and cargo
    }
}

TEST_F(FixtureStageRun, TwoTrainsMeetingOnACrossingBothCrash) {
    // Train 1 runs east through the draw area, train 2 north; both reach the crossing
    // in the middle after one and a half tiles.
    dir.Write("StageJson/Stage09.json", R"({
      "MapWidth": 5, "MapHeight": 5,
      "MapData": [0,0,1,0,0, 0,0,1,0,0, 2,8,7,2,2, 0,0,1,0,0, 0,0,1,0,0],
      "AttributeData": [0,0,6,0,0, 0,0,0,0,0, 1,0,0,0,5, 0,0,0,0,0, 0,0,2,0,0],
      "DrawAreaAnchor": [{"m_cAnchorL": [true], "m_cAnchorR": [true], "m_cAnchorT": [true], "m_cAnchorB": [true]}]})");
    StageSimulator sim(dir.Path(), 9);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    ASSERT_EQ(sim.Draw({{{"Anchor_L0", "Anchor_R0"}}}), "");
    StageSimulator::RunOptions normalSpeed;
    normalSpeed.fastForward = false;
    const StageSimulator::Outcome outcome = sim.RunToResult(normalSpeed);
    ASSERT_EQ(outcome.result, Result::Lost);

    const auto& sets = sim.Game()->_TrainManager->_proRunTrainArray();
    ASSERT_EQ(sets.size(), 2u);
    for (const auto& set : sets) {
        for (const auto& car : set->_AllTrainClassArray) {
            EXPECT_TRUE(car->_GameOverFlag);
            EXPECT_EQ(car->_GameOverType, Kind::Collision);
        }
        EXPECT_EQ(set->_LeadTrainData->_vMapPoses, Vector2Int(2, 2));  // on the crossing
    }
    const auto crashes = Matching(outcome.events, "(collision)");
    ASSERT_EQ(crashes.size(), 4u);
    EXPECT_EQ(crashes.front()->frame, crashes.back()->frame);  // both trains in one step

    // Every car left a body that the impulses throw upwards; 5 s later all are gone.
    const std::vector<GameOverTrainObj*> bodies = CrashBodies(sim.Engine());
    EXPECT_GE(bodies.size(), 4u);
    sim.Step(20);
    for (GameOverTrainObj* body : CrashBodies(sim.Engine())) {
        EXPECT_GT(body->GetRigidNode()->position().y, 0.5f);
    }
    sim.Step(4 * 60 + 30);  // 4.83 s after the crash
    EXPECT_EQ(CrashBodies(sim.Engine()).size(), bodies.size());
    sim.Step(15);
    EXPECT_TRUE(CrashBodies(sim.Engine()).empty());
}

TEST_F(FixtureStageRun, FourTrainsEachRunInTheirOwnColourAndDirection) {
    test::InstallStageFixture(dir.Path(), "four_trains");
    eng::LogCapture log;
    StageSimulator sim(dir.Path(), 1);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    ASSERT_EQ(sim.TrainCount(), 4);
    const auto& sets = sim.Game()->_TrainManager->_proRunTrainArray();
    ASSERT_EQ(sets.size(), 4u);
    const char* colours[] = {"blue", "green", "red", "yellow"};
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto& material = sets[i]->_LeadTrainData->_TrainModelMat;
        ASSERT_TRUE(material);
        EXPECT_NE(material->name.find(colours[i]), std::string::npos) << material->name;
        eng::Vector4 expected;
        ASSERT_TRUE(RunTrainData::ArrowColorForMaterial(material->name, expected));
        TrainStartArrowData* arrow = sets[i]->_StartArrowCon.Get();
        ASSERT_TRUE(arrow && arrow->_SprStartArrow);
        EXPECT_EQ(arrow->_SprStartArrow->color, expected);
    }
    // Neither a missing direction word nor a missing material.
    for (const char* text : {"ゲーム開始時の列車方向を取得出来ません。", "マテリアルがnull", "登録されていない色名"})
        EXPECT_FALSE(log.Contains(eng::LogLevel::Error, text)) << text;

    ASSERT_EQ(sim.Draw({{{"Anchor_T0", "Anchor_B0"}}, {{"Anchor_T0", "Anchor_B0"}},
                        {{"Anchor_T0", "Anchor_B0"}}, {{"Anchor_T0", "Anchor_B0"}}}),
              "");
    const StageSimulator::Outcome outcome = sim.RunToResult({});
    EXPECT_EQ(outcome.result, Result::Clear);
    for (size_t i = 0; i < sets.size(); ++i) EXPECT_TRUE(sets[i]->_GoalArrivalFlag) << "train " << i + 1;
    EXPECT_EQ(Matching(outcome.events, "train 4 arrives").size(), 1u);
}

// The goal lies one tile south of the start: the lead arrives before the start routine
// has set the cargo car going, and the set must still come to rest and arrive.
TEST_F(FixtureStageRun, ATrainArrivingBeforeItsStartEndedStillArrives) {
    test::InstallStageFixture(dir.Path(), "short_run");
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast forward" : "normal speed");
        StageSimulator sim(dir.Path(), 1);
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        ASSERT_EQ(sim.Draw({{{"Anchor_T0", "Anchor_B0"}}}), "");
        StageSimulator::RunOptions options;
        options.fastForward = fast;
        const StageSimulator::Outcome outcome = sim.RunToResult(options);
        EXPECT_EQ(outcome.result, Result::Clear);
        RunTrainData* set = sim.Game()->_TrainManager->_proRunTrainArray().at(0).Get();
        EXPECT_TRUE(set->_GoalArrivalFlag);
        for (const auto& car : set->_AllTrainClassArray) {
            ASSERT_TRUE(car->_myAnim);
            const eng::AnimatorStateInfo state = car->_myAnim->GetCurrentAnimatorStateInfo(0);
            EXPECT_FALSE(state.IsName("train_drive"));
            EXPECT_FALSE(state.IsName("kamotu_drive"));
        }
    }
}

// One route through a loop entered by its north end, a 4 x 4 sweep, a loop entered by its
// west end and another by its north end: the route follower hands the cars from each large
// tile to the next through the tiles' exit cells, and the train arrives.
TEST_F(FixtureStageRun, ATrainRunsThroughLoopsAndASweepInTurn) {
    test::InstallStageFixture(dir.Path(), "large_tiles");
    StageSimulator sim(dir.Path(), 1);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    ASSERT_EQ(sim.Draw({{{"Anchor_T0", "Anchor_B0"}}}), "");
    std::vector<std::vector<Vector2Int>> visits(2);  // per car, the tiles in the order it stood on them
    for (int frame = 0; frame < 20000 && sim.ResultMigrationCheck() == -1; ++frame) {
        sim.Step();
        RunTrainData* set = sim.Game()->_TrainManager->_proRunTrainArray().at(0).Get();
        for (size_t c = 0; c < visits.size() && c < set->_AllTrainClassArray.size(); ++c) {
            const Vector2Int at = set->_AllTrainClassArray[c]->_vMapPoses;
            if (visits[c].empty() || visits[c].back() != at) visits[c].push_back(at);
        }
    }
    EXPECT_EQ(sim.ResultMigrationCheck(), 0);
    const std::vector<Vector2Int> route = {{1, 0}, {1, 1}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                           {0, 5}, {4, 6}, {2, 9}, {5, 9}, {6, 9}};
    EXPECT_EQ(visits[0], route);
    // The cargo car follows the lead onto every tile it stood on, as far as it came.
    ASSERT_GE(visits[1].size(), 9u);
    EXPECT_TRUE(std::equal(visits[1].begin(), visits[1].end(), route.begin()));
}

TEST(StageRun, TakingALineBackDuringTheRunCrashesTheTrainAtThatArea) {
    eng::Log::SetEchoToStderr(false);
    // Stage04: the train crosses area 1, then area 2 further south.
    StageSimulator sim(ShippedAssets(), 4);
    ASSERT_TRUE(sim.Ready());
    ASSERT_EQ(sim.Draw(ShippedSolution(sim, 4)), "");
    TrainClass* lead = nullptr;
    for (int i = 0; i < 600 && !lead; ++i) {
        sim.Step();
        auto& sets = sim.Game()->_TrainManager->_proRunTrainArray();
        if (sets[0]->_LeadTrainData->_vMapPoses == sim.Areas()[0].cell) lead = sets[0]->_LeadTrainData.Get();
    }
    ASSERT_NE(lead, nullptr);
    ASSERT_TRUE(sim.EraseLine(1, "Anchor_T0"));
    EXPECT_FALSE(sim.Area(1)->IsConnect());
    const StageSimulator::Outcome outcome = sim.RunToResult({});
    EXPECT_EQ(outcome.result, Result::Lost);
    EXPECT_EQ(lead->_GameOverType, Kind::Collision);
    // It stopped on the tile before the area, which it never entered.
    EXPECT_EQ(lead->_vMapPoses, sim.Areas()[1].cell - Vector2Int(0, 1));
    eng::Log::SetEchoToStderr(true);
}

TEST(StageRun, OnlyOneSimulationRunsAtATime) {
    eng::Log::SetEchoToStderr(false);
    StageSimulator first(ShippedAssets(), 1);
    ASSERT_TRUE(first.Ready());
    StageSimulator second(ShippedAssets(), 2);
    EXPECT_FALSE(second.Ready());
    EXPECT_NE(second.Error().find("one simulation at a time"), std::string::npos) << second.Error();
    eng::Log::SetEchoToStderr(true);
}

// The same stage and lines give the same run, frame for frame: at normal speed and with
// a finger held on the sky.
TEST(StageRun, RunsAreDeterministic) {
    eng::Log::SetEchoToStderr(false);
    struct Case {
        bool fastForward;
        uint64_t hash;
        int64_t frames;
    };
    for (const Case& c : {Case{false, 0xe1a221d29cd2bc25ull, 1514}, Case{true, 0xaf0d2c11acb2330eull, 317}}) {
        uint64_t first = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            StageSimulator sim(ShippedAssets(), 40);
            ASSERT_EQ(sim.Draw(ShippedSolution(sim, 40)), "");
            StageSimulator::RunOptions options;
            options.fastForward = c.fastForward;
            const StageSimulator::Outcome outcome = sim.RunToResult(options);
            ASSERT_EQ(outcome.result, Result::Clear);
            const uint64_t hash = StageSimulator::Hash(outcome.events);
            if (attempt == 0) first = hash;
            EXPECT_EQ(hash, first);
            EXPECT_EQ(hash, c.hash) << std::hex << hash;
            EXPECT_EQ(outcome.frames, c.frames);
        }
    }
    eng::Log::SetEchoToStderr(true);
}

}  // namespace
