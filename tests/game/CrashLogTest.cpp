#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/path/PathCart.h"
#include "src/game/MainGameManager.h"
#include "src/stagekit/StageSimulator.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainManager.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Kind = CrashRecord::eCrashKind;

fs::path ShippedAssets() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets"; }

StageSimulator::Drawing Lines(std::initializer_list<std::initializer_list<StageSimulator::Line>> areas) {
    StageSimulator::Drawing drawing;
    for (const auto& area : areas) drawing.emplace_back(area);
    return drawing;
}

// Lets the trains go with the board as it is, connected or not.
void ForceStart(StageSimulator& sim) {
    MainGameManager* game = sim.Game();
    game->m_ePhase = MainGameManager::PHASE::RunDraw;
    game->_TrainManager->StartTrain();
    game->_TrainManager->_TrainStartFlag = true;
}

const CrashLog& LogOf(StageSimulator& sim) { return sim.Game()->_TrainManager->_CrashLog; }

class CrashLogTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetEchoToStderr(false); }
    void TearDown() override { eng::Log::SetEchoToStderr(true); }
};

// A copy of the shipped assets whose Stage01 is a straight track from the start on the
// top row, facing south as the stage table has it, broken by a blank tile.
fs::path BrokenTrackAssets(const test::TempDir& dir) {
    for (const char* folder : {"Anim", "Image", "Prefabs", "Settings", "StageJson", "Tables", "Tiles"})
        fs::copy(ShippedAssets() / folder, dir.Path() / folder, fs::copy_options::recursive);
    dir.Write("StageJson/Stage01.json", R"({
      "MapWidth": 5, "MapHeight": 6,
      "MapData": [0,0,1,0,0, 0,0,1,0,0, 0,0,1,0,0, 0,0,0,0,0, 0,0,1,0,0, 0,0,1,0,0],
      "AttributeData": [0,0,1,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,5,0,0],
      "DrawAreaAnchor": []})");
    return dir.Path();
}

// Each way of losing is told in its own words, with the train's number.
TEST_F(CrashLogTest, EachKindOfCrashGetsItsCaption) {
    test::TempDir dir;
    const fs::path broken = BrokenTrackAssets(dir);
    struct Case {
        const char* name;
        fs::path assets;
        int stage;
        StageSimulator::Drawing drawing;  // empty: the trains go without lines
        Kind kind;
        const char* caption;
    };
    const Case cases[] = {
        {"blank tile ahead", broken, 1, {}, Kind::NoRail, "Train 1 left the track: no rail ahead"},
        {"unfinished draw area", ShippedAssets(), 1, {}, Kind::UnfinishedDrawArea,
         "Train 1 ran onto an unfinished draw area"},
        // The line turns the train down the straight to the bottom edge.
        {"off the board", ShippedAssets(), 2, Lines({{{"Anchor_L0", "Anchor_B0"}}}), Kind::OffBoard,
         "Train 1 ran off the board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageSimulator sim(c.assets, c.stage);
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        if (c.drawing.empty()) {
            ForceStart(sim);
        } else {
            ASSERT_EQ(sim.Draw(c.drawing), "");
        }
        const StageSimulator::Outcome outcome = sim.RunToResult({});
        ASSERT_EQ(outcome.result, StageSimulator::Result::Lost);
        const CrashRecord* first = LogOf(sim).First();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->kind, c.kind);
        EXPECT_EQ(CrashLog::Caption(*first), c.caption);
        EXPECT_EQ(LogOf(sim).Entries().size(), 1u) << "one train, one crash";
    }
}

// Stage 15 with the two lines crossed sends the trains into each other. Whichever train
// is stopped short of the meeting point is the one run into; both sensors see the
// contact, the log keeps it once.
TEST_F(CrashLogTest, ACollisionNamesTheTrainThatRanIntoTheOther) {
    const auto crossed = Lines({{{"Anchor_L0", "Anchor_B0"}, {"Anchor_R1", "Anchor_T1"}}});
    struct Case {
        int stopped;  // train id held still before the contact, -1 for none
        const char* caption;
    };
    for (const Case& c : {Case{0, "Train 2 ran into train 1"}, Case{1, "Train 1 ran into train 2"}, Case{-1, ""}}) {
        SCOPED_TRACE(c.stopped);
        StageSimulator sim(ShippedAssets(), 15);
        ASSERT_TRUE(sim.Ready());
        ASSERT_EQ(sim.Draw(crossed), "");
        StageSimulator::RunOptions options;
        options.fastForward = false;
        // At normal speed both cars of each train run after about 65 frames and the
        // trains meet after about 185; one is held back in between.
        while (sim.Game()->m_ePhase != MainGameManager::PHASE::RunDraw) sim.Step();
        sim.Step(100);
        if (c.stopped >= 0) {
            RunTrainData* set = sim.Game()->_TrainManager->_RunTrainArray[c.stopped].Get();
            for (const auto& car : set->_AllTrainClassArray) car->_cTrains->SetSpeed(0.0f);
        }
        ASSERT_EQ(sim.RunToResult(options).result, StageSimulator::Result::Lost);
        ASSERT_EQ(LogOf(sim).Entries().size(), 1u);
        const CrashRecord& crash = *LogOf(sim).First();
        EXPECT_EQ(crash.kind, Kind::RanInto);
        EXPECT_NE(crash.train, crash.other);
        EXPECT_TRUE(crash.other == 0 || crash.other == 1);
        if (c.stopped >= 0) {
            EXPECT_EQ(CrashLog::Caption(crash), c.caption);
        }
        // Where the caption points the camera: between the two trains, on the board.
        EXPECT_LT(crash.position.x, 0.0f);
        EXPECT_LT(crash.position.z, 0.0f);
    }
}

}  // namespace
