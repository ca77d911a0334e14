#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "src/board/StageDataConfig.h"

// Picks the stage's row of the stage table and turns its colour and direction words into
// materials and start directions for the board and the trains.
class StageDataConfigManager : public eng::Component {
public:
    using MaterialPtr = std::shared_ptr<eng::Material>;
    // Trains a stage row describes.
    static constexpr size_t TrainSlots = 4;

    static constexpr const char* TableName = "StageDataConfig";

    // The table (set in the scene; loaded by name on first use when it is not).
    StageDataConfig* _StageDataConfig = nullptr;
    // Tile materials: green, orange, white, pink.
    std::array<MaterialPtr, 4> _PanelMatArray;
    // Train materials: blue, green, red, yellow.
    std::array<MaterialPtr, 4> _TrainMatArray;
    std::optional<StageDataConfig::Param> _CurrentStageDataConfig;

    // Number of stages: the rows of the table's first sheet (0 without a table).
    uint16_t GetStageMaxNum();
    // Selects the row named stageName; the last of equal rows wins.
    void StageColorDataSetting(const std::string& stageName);
    MaterialPtr GetPanelTex();
    // The four train materials (an entry is empty for "なし" or an unknown word).
    std::optional<std::array<MaterialPtr, TrainSlots>> GetTrainTex();
    MaterialPtr GetTrainMatData(const std::string& setColorName);
    std::optional<std::array<std::string, TrainSlots>> GetTrainDir();

    // The table, loading it through EntityTable when the scene did not set one.
    StageDataConfig* GetStageDataConfig();
};
