/*
 * Opens a share code, lays its stage out as a small asset folder and points the game at it. Open
 * refuses before it changes the asset root or either store, so a bad code leaves the normal game
 * able to start. The object must outlive the run, as it owns both the folder and the store being
 * played on.
 */
#include "apps/railsketch/SharedLevel.h"

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "src/board/StageDataConfig.h"
#include "src/board/TileCatalogue.h"
#include "src/common/ConstDefine.h"
#include "src/economy/SelectSkinData.h"
#include "src/shell/SharedStage.h"
#include "src/stagekit/ScratchAssets.h"
#include "src/stagekit/ShareCode.h"
#include "src/stagekit/StageSolution.h"

namespace railsketch {

SharedLevel::SharedLevel() = default;

// Defined here because the header only declares ScratchAssets, and deleting it needs the full
// type.
SharedLevel::~SharedLevel() { SharedStage::SetPlaying(false); }

std::unique_ptr<SharedLevel> SharedLevel::Open(const std::string& code, eng::KeyValueStore& store) {
    const std::filesystem::path assets = eng::AssetPaths::AssetRoot();
    std::string error;
    const std::optional<ShareCode::Stage> stage = ShareCode::Open(assets, code, error);
    if (!stage) {
        eng::Log::Warning("SharedLevel: the stage code was refused: " + error);
        SharedStage::Refuse(error);
        return nullptr;
    }
    std::unique_ptr<SharedLevel> level(new SharedLevel());
    try {
        level->assets_ = std::make_unique<ScratchAssets>(assets, "level");
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("SharedLevel: no folder to play the stage from: ") + e.what());
        SharedStage::Refuse("there is no room to lay it out");
        return nullptr;
    }
    const std::string name = "Stage01";
    // The props come from the normal assets, so this runs before the root moves.
    level->assets_->Write(stage->map, ShareCode::TableRow(*stage, name),
                          ShareCode::Background(*stage, ShareCode::FirstPackProps(assets)),
                          ShareCode::ItemsJson(*stage));
    // The hint gives from the code's own lines.
    ScratchAssets::WriteText(level->assets_->Root() / (StageSolution::ResourcePath(1) + ".json"),
                             StageSolution::ToJson(name, stage->solution).dump());
    // The resets follow the move, so data loaded again comes from the new root.
    eng::AssetPaths::SetAssetRoot(level->assets_->Root());
    StageDataConfig::ResetForTests();
    TileCatalogue::ResetShared();
    SelectSkinData::ResetForTests();

    // Done before the copy below, so the copy holds this too.
    SharedStage::RememberPlayed(store, code);
    for (const eng::StoreEntry& entry : store.Keys()) {
        if (entry.type == eng::StoreValueType::Int)
            level->play_.SetInt(entry.key, store.GetInt(entry.key));
        else
            level->play_.SetString(entry.key, entry.value);
    }
    // Overwrites the copied number: a player on stage 37 plays stage 1 here, and their own store
    // still says 37.
    level->play_.SetInt(ConstDefine::SAVENAME_STAGE_NUM, 1);
    SharedStage::SetPlaying(true);
    eng::Log::Info("SharedLevel: playing the stage of a share code");
    return level;
}

}  // namespace railsketch
