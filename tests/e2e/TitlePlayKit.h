#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/sdk/ScriptedAdSdk.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/board/StageManager.h"
#include "src/content/GameContent.h"
#include "src/drawing/DrawArea.h"
#include "src/economy/ResultManager.h"
#include "src/game/MainGameManager.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "tests/support/EngineFixture.h"

namespace e2e_test {

inline std::filesystem::path SourceRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// The line drawings the shipped stages were designed with, keyed by stage name.
inline nlohmann::json ShippedSolutions() {
    std::ifstream file(SourceRoot() / "tests" / "board" / "ShippedSolutions.json");
    return nlohmann::json::parse(file, nullptr, false);
}

// The whole application headless on an empty store, played only through the finger:
// the title's start button, then lines drawn at the screen points where the game's
// own camera shows the anchors. The network counts as reachable.
class TitlePlayTest : public test::EngineTest {
protected:
    using eGameScene = GameFlowManager::eGameScene;

    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = eng::AssetPaths::AssetRoot();
        eng::AssetPaths::SetAssetRoot(SourceRoot() / "assets");
        eng::sdk::AdSdk::SetInstance(ads);
        GameContentsAnimManager::ApplicationStartFlg = false;
        GlobalFunctionManager::SetReachabilityProbe(
            [] { return eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork; });
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::sdk::AdSdk::SetInstance(nullptr);
        GlobalFunctionManager::SetReachabilityProbe({});
        GameContentsAnimManager::ApplicationStartFlg = false;
        eng::AssetPaths::SetAssetRoot(previousRoot_);
    }

    // Starts the application with "STAGE_NUM" already at `stage`.
    void Boot(int stage) {
        eng::PlayerPrefs::SetInt("STAGE_NUM", stage);
        RegisterGameContent(*engine);
        engine->Boot("TitleScene");
    }

    // Waits out the title's intro, taps START and lets the camera glide to the top view.
    void PressStart() {
        Step(60);
        eng::GameObject* go = eng::GameObject::Find("StartButton");
        ASSERT_NE(go, nullptr);
        const eng::Vector2 at =
            eng::RectTransformUtility::GetScreenCenter(*go->GetComponent<eng::RectTransform>());
        TouchScreen(eng::TouchPhase::Began, at);
        TouchScreen(eng::TouchPhase::Ended, at);
        ASSERT_EQ(Scene(), eGameScene::MAIN_GAME);
        ASSERT_EQ(Game()->m_ePhase, MainGameManager::PHASE::Draw);
        Step(75);
    }

    static MainGameManager* Game() { return MainGameManager::Instance(); }
    static ResultManager* Results() {
        TitleSceneFlowManager* screens = TitleSceneFlowManager::Find();
        return screens ? screens->getResultManager_() : nullptr;
    }
    static eGameScene Scene() { return GameFlowManager::Instance()->CurrentGameScene(); }

    static DrawArea* AreaAt(int column, int row) {
        return dynamic_cast<DrawArea*>(Game()->m_cStageManager->GetData(column, row));
    }
    static const AnchorData* AnchorNamed(const DrawArea& area, const std::string& name) {
        for (const auto& ref : area.m_cAnchorsData) {
            if (ref && ref->Name() == name) return ref.Get();
        }
        return nullptr;
    }

    eng::Vector2 ScreenOf(const eng::Vector3& world) const {
        eng::Camera* camera = TitleSceneFlowManager::Find()->getMainCamera();
        const eng::Vector3 s = camera->WorldToScreenPoint(world);
        return eng::Vector2(s.x, s.y);
    }
    void TouchScreen(eng::TouchPhase phase, const eng::Vector2& at) {
        eng::Input::InjectTouch(phase, at);
        Step();
    }
    // A finger from one anchor of the area to another, in small steps.
    void Stroke(const DrawArea& area, const std::string& from, const std::string& to, int steps = 16) {
        const AnchorData* a = AnchorNamed(area, from);
        const AnchorData* b = AnchorNamed(area, to);
        ASSERT_NE(a, nullptr) << from;
        ASSERT_NE(b, nullptr) << to;
        const eng::Vector3 p = a->Position();
        const eng::Vector3 q = b->Position();
        TouchScreen(eng::TouchPhase::Began, ScreenOf(p));
        for (int i = 1; i <= steps; ++i)
            TouchScreen(eng::TouchPhase::Moved, ScreenOf(p + (q - p) * (static_cast<float>(i) / steps)));
        TouchScreen(eng::TouchPhase::Ended, ScreenOf(q));
    }
    // Draws every line of the stage's designed solution.
    void DrawSolution(int stage) {
        const nlohmann::json all = ShippedSolutions();
        const std::string name = StageManager::StageName(stage);
        ASSERT_TRUE(all.is_object() && all.contains(name)) << name;
        for (const nlohmann::json& entry : all[name]) {
            DrawArea* area = AreaAt(entry["cell"][0].get<int>(), entry["cell"][1].get<int>());
            ASSERT_NE(area, nullptr) << entry.dump();
            for (const nlohmann::json& line : entry["lines"]) Stroke(*area, line[0], line[1]);
        }
    }
    // Steps until the logical scene is `scene`; false when it is not after `frames`.
    bool StepUntil(eGameScene scene, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (Scene() == scene) return true;
            Step();
        }
        return Scene() == scene;
    }

    // Steps until a fresh title scene (its results untouched) has run its first frame.
    bool StepUntilTitleReloaded(int frames) {
        for (int i = 0; i < frames; ++i) {
            ResultManager* results = Results();
            eng::GameObject* title = eng::GameObject::Find("TitleScreen");
            if (results && results->WinLose_ == ResultManager::eGAMECLEAR_STATUS::NONE && title && title->activeInHierarchy()) {
                Step(2);
                return true;
            }
            Step();
        }
        return false;
    }
    std::shared_ptr<eng::sdk::ScriptedAdSdk> ads = std::make_shared<eng::sdk::ScriptedAdSdk>();

private:
    std::filesystem::path previousRoot_;
};

}  // namespace e2e_test
