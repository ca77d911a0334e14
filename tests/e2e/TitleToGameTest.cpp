/*
 * Drives the application from boot to the first playing phase on an empty store, pressing the
 * button by injected touches. The fixture installs the static hooks, registers the content and
 * boots the title scene; the test then checks the stored defaults, the title state and the effect
 * of the start button. Each stage of the test builds on the state left by the one before it, so
 * its parts cannot be reordered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/sdk/ScriptedAdSdk.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/content/GameContent.h"
#include "src/game/MainGameManager.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using eGameScene = GameFlowManager::eGameScene;

// The whole application on an empty store: start-up hooks, the title scene, and a
// finger on the start button.
class TitleToGameTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The ad layer, the start flag and the reachability probe are static state, so they are
        // put in place before Boot runs the start-up hooks.
        eng::sdk::AdSdk::SetInstance(ads);
        GameContentsAnimManager::ApplicationStartFlg = false;
        GlobalFunctionManager::SetReachabilityProbe(
            [] { return eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork; });
        RegisterGameContent(*engine);
        engine->Boot("TitleScene");
    }
    // The base takes the engine down first, while the ad layer and the probe are still installed.
    // Resetting the statics afterwards keeps them from leaking into the next test.
    void TearDown() override {
        EngineTest::TearDown();
        eng::sdk::AdSdk::SetInstance(nullptr);
        GlobalFunctionManager::SetReachabilityProbe({});
        GameContentsAnimManager::ApplicationStartFlg = false;
    }
    // Gives null when no object is found as well as when the object has no Button. The check for a
    // hidden title screen relies on that null.
    static eng::Button* ButtonNamed(const std::string& name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        return go ? go->GetComponent<eng::Button>() : nullptr;
    }
    // Puts a finger down and lifts it at the button's place on the screen.
    void Touch(eng::Button* button) {
        const eng::Vector2 at =
            eng::RectTransformUtility::GetScreenCenter(*button->GetComponent<eng::RectTransform>());
        // Press and release each get a frame of their own, so the button sees them one after the
        // other.
        eng::Input::InjectTouch(eng::TouchPhase::Began, at);
        Step();
        eng::Input::InjectTouch(eng::TouchPhase::Ended, at);
        Step();
    }

    std::shared_ptr<eng::sdk::ScriptedAdSdk> ads = std::make_shared<eng::sdk::ScriptedAdSdk>();
};

TEST_F(TitleToGameTest, AFirstLaunchWritesTheDefaultsAndTheStartButtonOpensTheGame) {
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "ExistInAllScenesPrefabを生成しました。"));
    const std::pair<const char*, int> defaults[] = {
        {"SKINDATA", 1},
        {"1", 2},
        {"2", 0},
        {"SCRATCH_ITEM", 0},
        {"TOTAL_COIN", 0},
        {"AGREE", 0},
        {"STAGE_NUM", 1},
        {"STORE_REVIEW", 0},
        {"SELECT_SKIN_NUM", 1},
        {"STAGE_SHOWNAME", 1},
    };
    for (const auto& [key, value] : defaults) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        // The fallback of -1 differs from the expected values, so a missing key cannot pass for a
        // stored 0.
        EXPECT_EQ(eng::PlayerPrefs::GetInt(key, -1), value) << key;
    }
    ASSERT_NE(GameFlowManager::Instance(), nullptr);
    EXPECT_EQ(GameFlowManager::Instance()->CurrentGameScene(), eGameScene::TITLE);

    Step(60);  // the intro holds the buttons until it has played
    ASSERT_NE(MainGameManager::Instance(), nullptr);
    EXPECT_EQ(MainGameManager::Instance()->m_ePhase, MainGameManager::PHASE::Setup);
    eng::Button* start = ButtonNamed("StartButton");
    ASSERT_NE(start, nullptr);
    Touch(start);
    EXPECT_EQ(MainGameManager::Instance()->m_ePhase, MainGameManager::PHASE::Draw);
    EXPECT_EQ(GameFlowManager::Instance()->CurrentGameScene(), eGameScene::MAIN_GAME);
    EXPECT_EQ(ButtonNamed("StartButton"), nullptr) << "the title screen is hidden";
    // Thirty more frames show that the scene change holds beyond the frame of the press.
    Step(30);
    EXPECT_EQ(GameFlowManager::Instance()->CurrentGameScene(), eGameScene::MAIN_GAME);
}

}  // namespace
