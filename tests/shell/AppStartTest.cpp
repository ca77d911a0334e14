/*
 * Checks that the app starts with one persistent root and that this root survives scene loads. The
 * tests build it through the fixture's CreatePersistentRoot and then reach the managers through
 * static instance pointers, so that call has to come before any of them is read; the last test
 * leaves it out on purpose. The reload test compares pointers and stored state before and after a
 * load, and the scene test records which registered builder really ran. Frames are stepped after a
 * load or a scene change, before the result is judged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "src/economy/GameManager.h"
#include "src/economy/StorageDataSystem.h"
#include "src/media/AudioManager.h"
#include "src/services/AdManager.h"
#include "src/shell/GameFlowManager.h"
#include "tests/shell/AppFixture.h"

namespace {

using eGameScene = GameFlowManager::eGameScene;

class AppStartTest : public shell_test::AppTest {
protected:
    // Objects already marked for destruction are skipped, so a copy that is on its way out does
    // not count as a second one.
    int CountObjectsWith(const std::string& name) const {
        int n = 0;
        for (const auto& object : engine->objects()) {
            if (object && object->name() == name && !object->IsDestroyPending()) ++n;
        }
        return n;
    }
};

TEST_F(AppStartTest, ThePersistentRootComesUpOnceWithItsManagers) {
    // Starting from -1 means the 60 checked at the end can only have been set while the root came
    // up.
    eng::Time::SetTargetFrameRate(-1);
    CreatePersistentRoot();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "ExistInAllScenesPrefabを生成しました。"));
    ASSERT_NE(ExistInAllScenes::_Instance.Get(), nullptr);
    ASSERT_NE(GameFlowManager::Instance(), nullptr);
    EXPECT_EQ(GameFlowManager::Instance()->CurrentGameScene(), eGameScene::TITLE);
    EXPECT_NE(GlobalFunctionManager::Instance(), nullptr);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_NE(AdManager::Instance(), nullptr);
    // Every pooled sound plays through the group the full-screen ads turn down.
    ASSERT_FALSE(AudioManager::Instance()->getSeAudioSources().empty());
    for (const auto& source : AudioManager::Instance()->getSeAudioSources()) {
        ASSERT_TRUE(source && source->outputAudioMixerGroup());
        EXPECT_EQ(source->outputAudioMixerGroup()->name(), AdManager::kAdsControlGroupName);
    }
    EXPECT_NE(StorageDataSystem::Instance(), nullptr);
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
    // First start: the defaults are written and flushed.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM", -1), 1);
    // The fallback of -1 differs from the expected values here and above, so a key that was never
    // written fails the check.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("1", -1), 2);
}

TEST_F(AppStartTest, CopiesInAReloadedSceneVanishAndTheFirstOnesKeepTheirState) {
    CreatePersistentRoot();
    // The scene brings its own copy of the whole root and a loose flow manager.
    engine->RegisterScene("TitleScene", [this] {
        eng::Instantiate(*engine->prefabs().Find(std::string(ExistInAllScenes_Create::PrefabPath)));
        eng::GameObject::Create("LooseFlow")->AddComponent<GameFlowManager>();
    });
    // These pointers are taken before the reloads; the comparisons in the loop then show that the
    // same objects live on, not equal replacements.
    GameFlowManager* flow = GameFlowManager::Instance();
    ExistInAllScenes* root = ExistInAllScenes::_Instance.Get();
    AudioManager* audio = AudioManager::Instance();
    // RESULT differs from the TITLE a fresh flow manager starts with, so a reset or replaced one
    // would show up.
    flow->CurrentGameScene(eGameScene::RESULT);
    StorageDataSystem::Instance()->DataStorage(StorageDataSystem::eDataType::COINGET_WINDOWDATA,
                                               std::make_unique<CoinGetStorageData>());
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 250);

    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        // A marker value: the 60 expected below has to be set again during this load.
        eng::Time::SetTargetFrameRate(30);
        ASSERT_TRUE(engine->LoadScene("TitleScene"));
        Step(2);
        EXPECT_EQ(GameFlowManager::Instance(), flow);
        EXPECT_EQ(ExistInAllScenes::_Instance.Get(), root);
        EXPECT_EQ(AudioManager::Instance(), audio);
        EXPECT_EQ(flow->CurrentGameScene(), eGameScene::RESULT);
        EXPECT_NE(
            StorageDataSystem::Instance()->DataRetrieve(StorageDataSystem::eDataType::COINGET_WINDOWDATA),
            nullptr);
        EXPECT_EQ(CountObjectsWith("ExistInAllScenesPrefab"), 1);
        EXPECT_EQ(CountObjectsWith("LooseFlow"), 0);
        EXPECT_EQ(CountObjectsWith("AudioManager"), 1);
        // The copy that vanished still set the frame rate and kept the saved coins.
        EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
        EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 250);
    }
}

TEST_F(AppStartTest, ChangeSceneLoadsOnlyTheScenesItHas) {
    CreatePersistentRoot();
    std::string built;
    for (const char* name : {"TitleScene", "ScratchScene", "SkinSelectScene"}) {
        // The name is captured by value because the loop variable is gone when a builder runs
        // later. built stays empty when no scene was constructed.
        engine->RegisterScene(name, [&built, name] { built = name; });
    }
    struct Case {
        eGameScene scene;
        const char* loads;  // empty: stays in the current scene
    };
    // The cases that stay put come first, including a raw 42 cast to the enum; the last three each
    // have a scene of their own to load.
    const Case cases[] = {
        {eGameScene::MAIN_GAME, ""},
        {eGameScene::RESULT, ""},
        {eGameScene::OPTION, ""},
        {eGameScene::NONE, ""},
        {static_cast<eGameScene>(42), ""},
        {eGameScene::SCRATCH, "ScratchScene"},
        {eGameScene::SKIN_CHANGE, "SkinSelectScene"},
        {eGameScene::TITLE, "TitleScene"},
    };
    GameFlowManager* flow = GameFlowManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(GameFlowManager::eGameSceneName(c.scene));
        built.clear();
        // The handle is compared because a reload of the same scene would leave its name
        // unchanged.
        const int before = engine->activeScene().handle;
        flow->ChangeScene(c.scene);
        Step();
        // The current scene value changes even when nothing is loaded, as for MAIN_GAME.
        EXPECT_EQ(flow->CurrentGameScene(), c.scene);
        EXPECT_EQ(built, c.loads);
        if (std::string(c.loads).empty()) {
            EXPECT_EQ(engine->activeScene().handle, before);
        } else {
            EXPECT_EQ(engine->activeScene().name, c.loads);
        }
    }
}

TEST_F(AppStartTest, AskingForAMissingRootLogsAndGivesNone) {
    // Instance() logs an error when there is no root, whereas the tests above read _Instance
    // directly.
    EXPECT_EQ(ExistInAllScenes::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "InstanceがNullです。 _Instance:"));
}

}  // namespace
