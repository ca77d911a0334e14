#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// The packs the stages come in: each row names a run of stages built around one or two
// ideas, the tile colours its boards take (one per tile colour word of the stage table,
// in the order 緑, オレンジ, 白, ピンク), the colour of the ground under them, the scenery
// kinds its backgrounds stand, and the banner its first stage shows.
class StagePackData : public EntityTable<StagePackData> {
public:
    static constexpr const char* TableName = "StagePackData";
    static constexpr size_t MaxTitleLength = 24;
    static constexpr size_t MaxSubtitleLength = 48;

    struct Param {
        std::string PackName;
        int FirstStage = 0;
        int LastStage = 0;
        std::string Title;
        std::string Subtitle;
        std::array<eng::Vector4, 4> TileColors{};
        eng::Vector4 GroundColor{0, 0, 0, 1};
        std::vector<std::string> Props;

        bool Holds(int stage) const { return stage >= FirstStage && stage <= LastStage; }
        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    const std::vector<Param>& Rows() const;
    // The pack of a stage number, or null.
    const Param* Find(int stage) const;
    // The pack of a stage name ("Stage07"), or null.
    const Param* Find(std::string_view stageName) const;

    // Refuses packs out of order, overlapping or leaving a gap, and a name used twice.
    static std::optional<StagePackData> FromJson(const nlohmann::json& json, std::string& error);

    // "#RRGGBB" as an opaque colour.
    static std::optional<eng::Vector4> ParseColor(std::string_view text);
    // The shipped table, or null when the stage set has none (it then plays without packs).
    static const StagePackData* Shipped();
    // The look stage `number` plays in: its own when it was made with one, else its pack's;
    // past the last pack, the last pack's. None without a pack table.
    static const Param* Of(int number);
    // "Stage07" to 7; none for any other name.
    static std::optional<int> NumberOf(std::string_view stageName);
    // The tile material of a pack for a tile colour index (0 to 3), made once per pack.
    static std::shared_ptr<eng::Material> TileMaterial(const Param& pack, size_t colorIndex);
};
