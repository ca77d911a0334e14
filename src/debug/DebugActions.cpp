/*
 * Carries out the debug menu's commands on the running game through its singletons and
 * PlayerPrefs. Values that must last are written to the store and flushed, and where a live
 * manager holds its own copy that is changed too. Commands that need the game to pick up new saved
 * values finish by changing to the title scene, so the store has to be written first. A manager
 * that is absent is tolerated: the call then logs, returns false or does nothing.
 */
#include "src/debug/DebugActions.h"

#include <algorithm>
#include <string>

#include "engine/core/Core.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/PanelData.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageDataConfigManager.h"
#include "src/board/StageManager.h"
#include "src/common/ConstDefine.h"
#include "src/economy/GameManager.h"
#include "src/economy/SaveDataSetup.h"
#include "src/game/MainGameManager.h"
#include "src/presentation/CameraControl.h"
#include "src/services/AdManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/TitleSceneFlowManager.h"

namespace {

// The callers are not told when the scene stays: JumpToStage still returns its stage, and the
// saved values remain changed.
void ChangeScene(GameFlowManager::eGameScene scene) {
    if (GameFlowManager* flow = GameFlowManager::Instance()) {
        flow->ChangeScene(scene);
    } else {
        eng::Log::Error("Debug: no GameFlowManager; the scene stays");
    }
}

}  // namespace

int DebugActions::StageCount() {
    const StageDataConfig* stages = StageDataConfig::GetInstance(StageDataConfigManager::TableName);
    return stages ? static_cast<int>(stages->Rows().size()) : 0;
}

// The inner max keeps the upper bound from falling below 1, which std::clamp does not allow. With
// 30 stages 45 becomes 30 and 0 becomes 1; with no table 7 becomes 1.
int DebugActions::ClampStage(int stage) { return std::clamp(stage, 1, std::max(StageCount(), 1)); }

// Writes the same number to both keys, so the stage played and the stage shown agree. The return
// value is the stage really saved, which can differ from the one asked for.
int DebugActions::SetSavedStage(int stage) {
    const int clamped = ClampStage(stage);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_NUM, clamped);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_SHOWNAME, clamped);
    eng::PlayerPrefs::Save();
    eng::Log::Info("Debug: stage " + std::to_string(clamped) + " saved");
    return clamped;
}

int DebugActions::JumpToStage(int stage) {
    const int clamped = SetSavedStage(stage);
    ChangeScene(GameFlowManager::eGameScene::TITLE);
    return clamped;
}

void DebugActions::SetCoinsToMax() {
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_TOTAL_COIN, MAX_COINS);
    eng::PlayerPrefs::Save();
    // The running GameManager keeps its own count, which the write to the store alone would leave
    // at the old value.
    if (GameManager* game = GameManager::Instance()) game->HaveCoins = MAX_COINS;
    eng::Log::Info("Debug: coins set to " + std::to_string(MAX_COINS));
}

void DebugActions::FillTickets() {
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SCRATCHITEM, ConstDefine::SCRATCH_ITEM_NUM);
    eng::PlayerPrefs::Save();
    eng::Log::Info("Debug: tickets filled");
}

void DebugActions::DeleteAllSavedKeys() {
    if (GameManager* game = GameManager::Instance()) {
        game->DeleteSaveData();
    } else {
        eng::PlayerPrefs::DeleteAll();
    }
    // Has to follow the deletion, which would otherwise remove the keys it writes, and come before
    // the title is loaded on them.
    SaveDataSetup::ExistsSaveData();
    eng::Log::Info("Debug: every saved key deleted");
    ChangeScene(GameFlowManager::eGameScene::TITLE);
}

void DebugActions::GoToTitle() { ChangeScene(GameFlowManager::eGameScene::TITLE); }

bool DebugActions::GoToScratch() {
    const std::string scene = GameFlowManager::SceneNameOf(GameFlowManager::eGameScene::SCRATCH);
    // Asked before the change, so a build without the scene keeps the current one. Needs a current
    // engine.
    if (!eng::Engine::Current().HasScene(scene)) {
        eng::Log::Error("Debug: this build has no " + scene);
        return false;
    }
    ChangeScene(GameFlowManager::eGameScene::SCRATCH);
    return true;
}

void DebugActions::SetBannerHidden(bool hidden) {
    if (AdManager* ads = AdManager::Instance()) ads->SetBannerHiddenByDebug(hidden);
}

bool DebugActions::BannerHidden() {
    const AdManager* ads = AdManager::Instance();
    // Without an AdManager the banner counts as not hidden.
    return ads && ads->BannerHiddenByDebug();
}

// `newHeight` is written only on success and may be null.
bool DebugActions::RaiseFloorTile(int x, int y, float step, float* newHeight) {
    const MainGameManager* game = MainGameManager::Instance();
    StageManager* board = game ? game->m_cStageManager.Get() : nullptr;
    PanelData* tile = board ? board->GetData(x, y) : nullptr;
    if (!tile) {
        eng::Log::Warning("Debug: no tile at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        return false;
    }
    eng::Transform* t = tile->transform();
    eng::Vector3 p = t->localPosition();
    // Steps add up on the tile's local height: from 0, two calls with 1 give 2, and a call with -1
    // then gives 1.
    p.y += step;
    t->SetLocalPosition(p);
    if (newHeight) *newHeight = p.y;
    return true;
}

void DebugActions::SetForceOffline(bool offline) { GlobalFunctionManager::SetDebugForceOffline(offline); }

bool DebugActions::ForceOffline() { return GlobalFunctionManager::DebugForceOffline(); }

bool DebugActions::SwitchCameraToDebugPosition() {
    const TitleSceneFlowManager* screens = TitleSceneFlowManager::Find();
    CameraControl* camera = screens ? screens->GetCameraControl() : nullptr;
    if (!camera) return false;
    camera->DebugSwitchCameraPos();
    return true;
}
