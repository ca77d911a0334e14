/*
 * Provides the fixture that the train tests derive from. SetUp fills a temporary asset folder with
 * controllers and generated clips, then creates the audio manager and registers the prefab
 * templates, which MakeManager later loads to build its train sets. Place stands in for route
 * set-up, and the sound helpers look through the audio manager's sources by clip name. MakeManager
 * has to run before Set, because Set reads the manager it stores.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "src/content/TrainModelTemplates.h"
#include "src/media/AudioManager.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/RunTrainTemplates.h"
#include "src/trains/TrainClass.h"
#include "src/trains/TrainManager.h"
#include "tests/board/BoardTestKit.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/EngineFixture.h"

namespace train_test {

using SE = AudioManager::SEList;

// A headless engine with the shipped car models and controllers, a clip for every sound
// effect and a train manager building sets from the game's own templates.
class TrainTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets = std::make_unique<audio_test::TempAssets>();
        const std::filesystem::path anim = assets->Root() / "Anim";
        std::filesystem::create_directories(anim);
        for (const char* name : {"LeadTrain.json", "CargoTrain.json"}) {
            std::filesystem::copy_file(board_test::ShippedAssets() / "Anim" / name, anim / name);
        }
        // Cleared here and again in TearDown so that controllers cached from one test's folder do
        // not reach the next test.
        eng::AnimatorController::ClearCache();
        for (int i = 0; i < AudioManager::SEListCount; ++i) {
            const std::string name = AudioManager::SEListName(static_cast<SE>(i));
            // The departure clip is longer than the 7 s it is heard for, so a test can tell a
            // fade-out from a clip that ran out. Other one-shots last only 0.2 s and are soon
            // over.
            const double seconds = name == "train_driving2"         ? 10.0
                                   : name.starts_with("train_loop") ? 1.0
                                                                    : 0.2;
            assets->WriteWav("Audio/SE/" + name + ".wav", seconds);
        }
        // Four trains sound nine effects at their start: whistles, loops and the departure.
        eng::GameObject* audioObject = eng::GameObject::Create("AudioManager");
        // The object stays inactive until sePlayNum is set, so the manager already has its source
        // count when it is activated.
        audioObject->SetActive(false);
        audio = audioObject->AddComponent<AudioManager>();
        audio->sePlayNum = 10;
        audioObject->SetActive(true);
        TrainModelTemplates::Register(engine->prefabs());
        RunTrainTemplates::Register(engine->prefabs());
        // A fixed seed makes random draws repeat from run to run.
        eng::Random::InitState(7);
    }
    void TearDown() override {
        // The engine goes first, while the assets its objects were loaded from still exist; the
        // folder is removed after it.
        engine.reset();
        eng::AnimatorController::ClearCache();
        assets.reset();
        EngineTest::TearDown();
    }

    // The load result is dereferenced unchecked, so `number` must belong to a registered template.
    static eng::Prefab Lead(int number) {
        return *eng::Resources::LoadPrefab(TrainModelTemplates::LeadPath(number));
    }
    static eng::Prefab Cargo(int number) {
        return *eng::Resources::LoadPrefab(TrainModelTemplates::CargoPath(number));
    }
    // The order matters: train i is expected to take entry i.
    static std::vector<std::shared_ptr<eng::Material>> Materials() {
        return {eng::Material::Create("train_red"), eng::Material::Create("train_blue"),
                eng::Material::Create("train_yellow"), eng::Material::Create("train_green")};
    }

    // The prefab and parent are assigned before InitSetting, which builds the sets. Only the
    // lead's skin can be chosen; cargo cars start with skin 1.
    TrainManager* MakeManager(uint8_t trains, int leadSkin = 1) {
        auto* parent = eng::GameObject::Create("RunTrainParent");
        manager = parent->AddComponent<TrainManager>();
        manager->_RunTrainParent = parent->transform();
        manager->RunTrainBaseObj = *eng::Resources::LoadPrefab(RunTrainTemplates::kRunTrainPath);
        manager->InitSetting(trains, Lead(leadSkin), Cargo(1), Materials());
        return manager;
    }
    // There is no bounds check, so `i` must be below the array size. The result is null once the
    // set has been destroyed.
    RunTrainData* Set(size_t i) const { return manager->_RunTrainArray[i].Get(); }

    // What the route follower does at set-up: every car on one straight track through
    // `tile`, at its middle. The track runs from `from` to `to` in 10 points.
    static void Place(RunTrainData* set, const eng::Vector3& from, const eng::Vector3& to,
                      Vector2Int tile = Vector2Int(0, 0), Vector2Int goal = Vector2Int(9, 9)) {
        std::vector<eng::Vector3> points;
        // Dividing by 9 puts the tenth point exactly on `to`. A track of 200 units gets points
        // about 22.2 apart.
        for (int i = 0; i < 10; ++i) points.push_back(from + (to - from) * (static_cast<float>(i) / 9.0f));
        for (const eng::Ref<TrainClass>& car : set->_AllTrainClassArray) {
            // The order counts: the distance cache is rebuilt from the new points before
            // PathLength is read. For a track of 200 units each car is then put at 100.
            car->_cRails->SetWaypoints(points);
            car->_cRails->RebuildDistanceCache();
            car->_cTrains->SetPosition(car->_cRails->PathLength() * 0.5f);
            car->_vMapPoses = tile;
            car->_StartMapPos = tile;
            // With the default arguments the goal (9, 9) differs from the tile (0, 0), so a set
            // placed that way does not start at its goal.
            car->_GoalMapPos = goal;
        }
    }

    // The sound effects playing now, by clip name.
    std::vector<std::string> PlayingSe() const {
        std::vector<std::string> names;
        for (const eng::Ref<eng::AudioSource>& source : audio->getSeAudioSources()) {
            // Destroyed sources, idle ones and those without a clip are passed over before the
            // name is read.
            if (source && source->isPlaying() && source->clip()) names.push_back(source->clip()->name());
        }
        return names;
    }
    bool IsPlaying(SE se) const {
        const std::string name = AudioManager::SEListName(se);
        for (const std::string& playing : PlayingSe()) {
            if (playing == name) return true;
        }
        return false;
    }
    // Unlike IsPlaying, this also finds a source that has stopped but still holds the clip. It
    // returns the first match, or null if there is none.
    eng::AudioSource* SourceOf(SE se) const {
        const std::string name = AudioManager::SEListName(se);
        for (const eng::Ref<eng::AudioSource>& source : audio->getSeAudioSources()) {
            if (source && source->clip() && source->clip()->name() == name) return source.Get();
        }
        return nullptr;
    }

    std::unique_ptr<audio_test::TempAssets> assets;
    AudioManager* audio = nullptr;
    TrainManager* manager = nullptr;
};

}  // namespace train_test
