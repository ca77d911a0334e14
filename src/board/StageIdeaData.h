#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/board/StageIdeas.h"
#include "src/common/EntityTable.h"
#include "src/common/TableSheet.h"

// The idea cards: one row for each stage that brings in a new idea, with the card's
// words. Which tiles the card points at follows from the stage's board (StageIdeas).
class StageIdeaData : public EntityTable<StageIdeaData> {
public:
    static constexpr const char* TableName = "StageIdeaData";
    // Longest title and text a card has room for, in bytes of UTF-8.
    static constexpr size_t MaxTitleLength = 24;
    static constexpr size_t MaxTextLength = 80;
    static constexpr int MaxTextLines = 2;

    struct Param {
        std::string StageName;
        eStageIdea Idea = eStageIdea::TwoTrains;
        std::string Title;
        std::string Text;  // at most two lines, "\n" between them

        static std::optional<Param> FromJson(const nlohmann::json& row, std::string& error);
    };

    std::vector<TableSheet<Param>> sheets;

    const std::vector<Param>& Rows() const;
    // The card of a stage, or null when the stage brings in nothing new.
    const Param* Find(std::string_view stageName) const;

    // Also refuses a stage or an idea named twice.
    static std::optional<StageIdeaData> FromJson(const nlohmann::json& json, std::string& error);
};
