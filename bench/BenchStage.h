#pragma once

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/BoardTemplates.h"
#include "src/board/StageDataConfigManager.h"
#include "src/board/StageManager.h"

namespace bench {

// Points the engine at the checkout's assets, loads an empty scene with the board's
// templates and chooses `stage` for the next board built.
inline void StartStageEngine(eng::Engine& engine, int stage) {
    eng::Log::SetEchoToStderr(false);
    eng::AssetPaths::SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
    engine.RegisterScene("Bench", [] {});
    engine.LoadSceneImmediate("Bench");
    BoardTemplates::Register(engine.prefabs());
    eng::PlayerPrefs::SetInt("STAGE_NUM", stage);
}

// A "StageRoot" object with the table manager, for boards to be built under.
inline eng::GameObject* CreateStageRoot() {
    eng::GameObject* root = eng::GameObject::Create("StageRoot");
    root->AddComponent<StageDataConfigManager>();
    return root;
}

// Builds the chosen stage's board on `root` with its tiles under `panelParent`.
inline StageManager* BuildBoard(eng::GameObject* root, eng::Transform* panelParent) {
    auto* board = root->AddComponent<StageManager>();
    board->_StageDataConfigManager = root->GetComponent<StageDataConfigManager>();
    board->m_cPanelParent = panelParent;
    board->InitSetting();
    return board;
}

}  // namespace bench
