/*
 * Assembles the persistent root from code and hands it back: the shared canvas first, then the
 * manager objects as children of the root. The canvas comes early because the debug tools sit on
 * it and the screen band manager is given it later. One audio mixer ties two managers together:
 * the audio manager plays into a group taken from it, and the ad manager receives the same mixer.
 * Registration stores a function rather than a tree, so nothing is created until the prefab's path
 * is asked for.
 */
#include "src/content/ExistInAllScenesBuilder.h"

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Core.h"
#include "engine/ui/UiBuilder.h"
#include "src/content/ParticleTemplates.h"
#include "src/content/ScreenObjectBuilder.h"
#include "src/content/WindowTemplates.h"
#include "src/drawing/FlickControl.h"
#include "src/debug/DebugSettings.h"
#ifndef __EMSCRIPTEN__
#include "src/debug/DebugSystemControl.h"
#endif
#include "src/drawing/TouchManager.h"
#include "src/economy/StorageDataSystem.h"
#include "src/economy/UserData.h"
#include "src/economy/UserDataManager.h"
#include "src/media/AudioManager.h"
#include "src/services/AdManager.h"
#include "src/services/AppEventsManager.h"
#include "src/shell/ExistInAllSceneCanvas.h"
#include "src/shell/ExistInAllScenes.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/SaveNotice.h"
#include "src/shell/SharedStage.h"

namespace {

// Returns the component rather than its object, so a caller can go on to set fields, as is done
// for the audio manager's output group; the other callers drop the result.
template <class T>
T* Child(const char* name, eng::Transform* parent) {
    return eng::GameObject::Create(name, parent)->AddComponent<T>();
}

}  // namespace

eng::GameObject* ExistInAllScenesBuilder::Build() {
    // Lives until the return, so the root and everything under it are built within one scope.
    eng::Engine::BuildScope scope;
    eng::GameObject* root = eng::GameObject::Create("ExistInAllScenesPrefab");
    auto* exist = root->AddComponent<ExistInAllScenes>();
    eng::Transform* parent = root->transform();

    // Drawn over everything; empty but for the debug tools' own canvas, which carries
    // the tools' control when they are enabled.
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas(
        "ExistInAllSceneCanvas", eng::Canvas::RenderMode::ScreenSpaceOverlay, 0.0f, parent);
    canvas->SetSortingOrder(kCanvasSortingOrder);
    auto* always = canvas->gameObject()->AddComponent<ExistInAllSceneCanvas>();
    eng::GameObject* debugObject = eng::GameObject::Create("DebugCanvas", canvas->transform());
    auto* debugCanvas = debugObject->AddComponent<eng::Canvas>();
    debugCanvas->SetRenderMode(eng::Canvas::RenderMode::ScreenSpaceCamera);
    always->DebugCanvas = debugCanvas;
    exist->_ExistInAllSceneCanvas = always;
#ifndef __EMSCRIPTEN__
    // The browser build has no developer tools.
    if (DebugSettings::Current().Enabled) {
        auto* debug = debugObject->AddComponent<DebugSystemControl>();
        exist->_DebugSystemControl = debug;
        // The two hooks outlive this function, so they hold a Ref and test it on each call:
        // without the control one does nothing and the other answers false. With the tools
        // disabled neither hook is set.
        eng::Ref<DebugSystemControl> ref(debug);
        exist->_DebugButtonTransparent = [ref] {
            if (ref) ref->DebugButtonTransparent();
        };
        exist->_IsDebugSystemDuringStartUp = [ref] { return ref && ref->IsDebugSystemDuringStartUp(); };
    }
#endif

    Child<GameFlowManager>("GameFlowManager", parent);
    Child<GlobalFunctionManager>("GlobalFunctionManager", parent);
    eng::GameObject* userData = eng::GameObject::Create("UserDataManager", parent);
    auto* userDataManager = userData->AddComponent<UserDataManager>();
    // The data component shares the manager's object, so the two are created and destroyed
    // together.
    userDataManager->PlayerUserData(userData->AddComponent<UserData>());
    Child<StorageDataSystem>("StorageDataSystem", parent);
    // Every game sound goes through the group the full-screen ads turn down.
    std::shared_ptr<eng::AudioMixer> mixer = eng::AudioMixer::Create("Game");
    auto* audio = Child<AudioManager>("AudioManager", parent);
    audio->outputGroup = AdManager::AdsControlGroup(*mixer);
    // Three trains start nine sounds together; five sources would cut running loops.
    audio->sePlayNum = 12;
    WindowTemplates::BuildWindowSystem(parent);
    Child<SaveNotice>("SaveNotice", parent);
    Child<SharedStage>("SharedStage", parent);
    // This must be the mixer whose ads group the audio manager was given above; turning down a
    // group of another mixer would leave the game's sounds as loud as before.
    AdManager::Create(parent, mixer);
    AppEventsManager::Create(parent);
    ParticleTemplates::BuildParticleManager(parent);
    ScreenObjectBuilder::BuildScreenBandManager(canvas, parent);
    ScreenObjectBuilder::BuildScreenCapture(parent);
    ScreenObjectBuilder::BuildCameraRatioSetting(CameraRatioSetting::TUNINGMODE::AspectFix,
                                                 CameraRatioSetting::SCREENMATCHMODE::Width, parent);
    Child<TouchManager>("TouchManager", parent);
    Child<FlickControl>("FlickControl", parent);
    return root;
}

void ExistInAllScenesBuilder::RegisterTemplate(eng::PrefabRegistry& registry) {
    // The path is read from the creating side's own constant, so registration and lookup cannot
    // drift apart.
    registry.Register(std::string(ExistInAllScenes_Create::PrefabPath), [] { return Build(); });
}
