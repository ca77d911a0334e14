#pragma once

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/RecordingApplication.h"
#include "engine/sdk/ScriptedAdSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/common/GameLayers.h"
#include "src/content/ExistInAllScenesBuilder.h"
#include "src/content/WindowTemplates.h"
#include "src/shell/ExistInAllScenes.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/UiTap.h"

namespace shell_test {

// The persistent objects of a running game on a headless engine, with a scripted ad
// SDK, a recording application backend and a network that is up unless a test says not.
class AppTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        GameLayers::Register();
        eng::sdk::AdSdk::SetInstance(ads);
        previousApp = eng::Application::Backend();
        eng::Application::SetBackend(app);
        GameContentsAnimManager::ApplicationStartFlg = false;
        GlobalFunctionManager::SetReachabilityProbe([this] { return reachability; });
        GlobalFunctionManager::SetDebugForceOffline(false);
        ExistInAllScenesBuilder::RegisterTemplate(engine->prefabs());
        WindowTemplates::Register(engine->prefabs());
    }
    void TearDown() override {
        ShellTest::TearDown();
        eng::sdk::AdSdk::SetInstance(nullptr);
        eng::Application::SetBackend(previousApp);
        GlobalFunctionManager::SetReachabilityProbe({});
        GlobalFunctionManager::SetDebugForceOffline(false);
        GameContentsAnimManager::ApplicationStartFlg = false;
    }

    // What the start-up hook does before the first scene.
    void CreatePersistentRoot() { ExistInAllScenes_Create::CreateManager(); }

    // A finger down and up on the middle of the button, a frame each.
    void Tap(eng::Component* c) {
        test::TapCentre(c, [this] { Step(); });
    }

    // The first button named `name` under `root`, active or not.
    static eng::Button* FindButton(eng::GameObject* root, const std::string& name) {
        for (eng::Button* button : root->GetComponentsInChildren<eng::Button>(true)) {
            if (button->gameObject()->name() == name) return button;
        }
        return nullptr;
    }

    std::shared_ptr<eng::sdk::ScriptedAdSdk> ads = std::make_shared<eng::sdk::ScriptedAdSdk>();
    std::shared_ptr<eng::RecordingApplication> app = std::make_shared<eng::RecordingApplication>();
    std::shared_ptr<eng::ApplicationBackend> previousApp;
    eng::NetworkReachability::Status reachability =
        eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork;
};

}  // namespace shell_test
