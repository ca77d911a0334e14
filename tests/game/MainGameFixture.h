#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageManager.h"
#include "src/board/TileCatalogue.h"
#include "src/content/MainGameBuilder.h"
#include "src/content/TrainModelTemplates.h"
#include "src/drawing/DrawArea.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/drawing/InputManager.h"
#include "src/economy/SelectSkinData.h"
#include "src/game/GameSceneManager.h"
#include "src/game/MainGameManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainClass.h"
#include "src/trains/TrainManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace game_test {

inline std::filesystem::path ShippedAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The main game as the title scene builds it, over a copy of the shipped assets (so a
// test may replace a stage), with a game flow manager; frames are 1/60 s.
class MainGameTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = eng::AssetPaths::AssetRoot();
        for (const char* folder : {"Anim", "Fonts", "Image", "Prefabs", "Settings", "StageJson", "Tables", "Tiles"}) {
            std::filesystem::copy(ShippedAssets() / folder, dir / folder,
                                  std::filesystem::copy_options::recursive);
        }
        UseAssets(dir.Path());
        MainGameBuilder::RegisterTemplates(engine->prefabs());
        TrainModelTemplates::Register(engine->prefabs());
        eng::PlayerPrefs::SetInt("STAGE_NUM", 1);
        eng::PlayerPrefs::SetInt("SELECT_SKIN_NUM", 1);
        eng::PlayerPrefs::SetInt("SHOWSCRATCHCNT", 3);
        flow = eng::GameObject::Create("GameFlowManager")->AddComponent<GameFlowManager>();
    }
    void TearDown() override {
        UseAssets(previousRoot_);
        EngineTest::TearDown();
    }
    static void UseAssets(const std::filesystem::path& root) {
        eng::AssetPaths::SetAssetRoot(root);
        StageDataConfig::ResetForTests();
        TileCatalogue::ResetShared();
        SelectSkinData::ResetForTests();
    }

    // Builds the scene and runs its first frame (the set-up).
    void Build() {
        objects = MainGameBuilder::Build();
        game = objects.game.Get();
        Step();
    }
    // The title screen's start: the main game screen shows and the stage starts.
    void StartStage() {
        flow->CurrentGameScene(GameFlowManager::eGameScene::MAIN_GAME);
        if (objects.screen) objects.screen->SetActive(true);
        objects.scene->StartGameFunc();
    }
    // Lets the camera's glide to the top view finish.
    void StartStageAndSettle() {
        StartStage();
        Step(75);
    }

    DrawArea* FirstDrawArea() const {
        DrawAreaManager* areas = game->m_cDrawAreaManager.Get();
        return areas && !areas->m_cDrawAreas.empty() ? areas->m_cDrawAreas.front().Get() : nullptr;
    }
    eng::Vector2 ScreenOf(const eng::Vector3& world) const {
        const eng::Vector3 s = objects.camera->WorldToScreenPoint(world);
        return eng::Vector2(s.x, s.y);
    }
    void Touch(eng::TouchPhase phase, const eng::Vector2& at) {
        eng::Input::InjectTouch(phase, at);
        Step();
    }
    // Drags a finger across the screen from one board point to another, in small steps.
    void Drag(const eng::Vector3& from, const eng::Vector3& to, int steps = 20) {
        Touch(eng::TouchPhase::Began, ScreenOf(from));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            Touch(eng::TouchPhase::Moved, ScreenOf(from + (to - from) * t));
        }
        Touch(eng::TouchPhase::Ended, ScreenOf(to));
    }
    // The anchor of the area furthest north (sign +1) or south (sign -1).
    static eng::Vector3 AnchorAt(const DrawArea& area, float sign) {
        eng::Vector3 best(0);
        float bestZ = -1e9f;
        for (const auto& anchor : area.m_cAnchorsData) {
            if (!anchor) continue;
            const eng::Vector3 p = anchor->Position();
            if (p.z * sign > bestZ) {
                bestZ = p.z * sign;
                best = p;
            }
        }
        return best;
    }
    // Draws the straight line across Stage01's draw area, north anchor to south anchor.
    void DrawStraightLine() {
        DrawArea* area = FirstDrawArea();
        ASSERT_NE(area, nullptr);
        Drag(AnchorAt(*area, 1), AnchorAt(*area, -1));
    }

    TrainClass* Lead(size_t set = 0) const {
        auto& sets = game->_TrainManager->_proRunTrainArray();
        return set < sets.size() && sets[set] ? sets[set]->_LeadTrainData.Get() : nullptr;
    }

    test::TempDir dir;
    GameFlowManager* flow = nullptr;
    MainGameBuilder::Objects objects;
    MainGameManager* game = nullptr;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace game_test
