/*
 * Holds one row of the stage table as the current stage and answers from it which materials the
 * tiles and trains wear and which way the trains start. StageColorDataSetting has to run first:
 * the getters read the row it stored, and without one they log an error and return nothing. Colour
 * words become materials through fixed positions in the two material arrays.
 */
#include "src/board/StageDataConfigManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/board/GeneratedStages.h"
#include "src/economy/BoardLookData.h"

namespace {
constexpr const char* kNoStageRow = "ステージ情報が取得されていません。";
// Rows are searched with an 8-bit counter.
constexpr size_t kMaxRows = 255;
}  // namespace

// A failed load leaves the pointer null, so the next call tries again.
StageDataConfig* StageDataConfigManager::GetStageDataConfig() {
    if (!_StageDataConfig) _StageDataConfig = StageDataConfig::GetInstance(TableName);
    return _StageDataConfig;
}

uint16_t StageDataConfigManager::GetStageMaxNum() {
    StageDataConfig* table = GetStageDataConfig();
    if (!table) return 0;
    // The cap keeps the count equal to the rows that can be selected, and well inside uint16_t.
    return static_cast<uint16_t>(std::min(table->Rows().size(), kMaxRows));
}

void StageDataConfigManager::StageColorDataSetting(const std::string& stageName) {
    // Cleared first, so that an unknown name leaves no row rather than the previous stage's.
    _CurrentStageDataConfig.reset();
    if (StageDataConfig* table = GetStageDataConfig()) {
        const auto& rows = table->Rows();
        for (size_t i = 0; i < rows.size() && i < kMaxRows; ++i) {
            if (rows[i].StageName == stageName) _CurrentStageDataConfig = rows[i];
        }
    }
    // A stage made on the device brings its own row.
    if (const StageDataConfig::Param* made = GeneratedStages::Row(stageName)) _CurrentStageDataConfig = *made;
    // Checked after both sources, since a made stage needs no table row.
    if (!_CurrentStageDataConfig) eng::Log::Error("ステージデータを取得出来ませんでした。");
}

StageDataConfigManager::MaterialPtr StageDataConfigManager::GetPanelTex() {
    if (!_CurrentStageDataConfig) {
        eng::Log::Error(kNoStageRow);
        return nullptr;
    }
    // A board look the player chose in the shop tints every stage.
    const std::string color = BoardLookData::SelectedColour().value_or(_CurrentStageDataConfig->Stage_Color);
    // The slots follow the order of _PanelMatArray; StageManager::PanelMaterial looks the returned
    // pointer up in that array again to learn its slot. An unknown word gives null without a log.
    if (color == "緑") return _PanelMatArray[0];
    if (color == "オレンジ") return _PanelMatArray[1];
    if (color == "白") return _PanelMatArray[2];
    if (color == "ピンク") return _PanelMatArray[3];
    return nullptr;
}

std::optional<std::array<StageDataConfigManager::MaterialPtr, StageDataConfigManager::TrainSlots>>
StageDataConfigManager::GetTrainTex() {
    if (!_CurrentStageDataConfig) {
        eng::Log::Error(kNoStageRow);
        return std::nullopt;
    }
    const StageDataConfig::Param& row = *_CurrentStageDataConfig;
    return std::array<MaterialPtr, TrainSlots>{
        GetTrainMatData(row.TrainColor_01), GetTrainMatData(row.TrainColor_02),
        GetTrainMatData(row.TrainColor_03), GetTrainMatData(row.TrainColor_04)};
}

StageDataConfigManager::MaterialPtr StageDataConfigManager::GetTrainMatData(const std::string& setColorName) {
    if (setColorName == "青") return _TrainMatArray[0];
    if (setColorName == "緑") return _TrainMatArray[1];
    if (setColorName == "赤") return _TrainMatArray[2];
    if (setColorName == "黄") return _TrainMatArray[3];
    // This word is a legal entry, hence a warning where an unknown word is an error.
    if (setColorName == "なし") {
        eng::Log::Warning("なし");
        return nullptr;
    }
    eng::Log::Error("登録されていない色名  setColorName: " + setColorName);
    return nullptr;
}

std::optional<std::array<std::string, StageDataConfigManager::TrainSlots>>
StageDataConfigManager::GetTrainDir() {
    if (!_CurrentStageDataConfig) {
        eng::Log::Error(kNoStageRow);
        return std::nullopt;
    }
    const StageDataConfig::Param& row = *_CurrentStageDataConfig;
    return std::array<std::string, TrainSlots>{row.StartTrainDir_01, row.StartTrainDir_02,
                                               row.StartTrainDir_03, row.StartTrainDir_04};
}
