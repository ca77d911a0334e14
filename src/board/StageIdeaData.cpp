/*
 * Reads idea cards from JSON, refusing a row with bad fields and a table whose rows clash.
 * Param::FromJson checks a row on its own; the table's FromJson then compares the rows with each
 * other. On refusal the result is empty and error says why.
 */
#include "src/board/StageIdeaData.h"

#include <algorithm>
#include <set>

#include "engine/storage/JsonRead.h"

std::optional<StageIdeaData::Param> StageIdeaData::Param::FromJson(const nlohmann::json& row,
                                                                   std::string& error) {
    Param param;
    std::string idea;
    if (!eng::ReadString(row, "StageName", param.StageName, error) ||
        !eng::ReadString(row, "Idea", idea, error) || !eng::ReadString(row, "Title", param.Title, error) ||
        !eng::ReadString(row, "Text", param.Text, error))
        return std::nullopt;
    const std::optional<eStageIdea> parsed = StageIdeas::Parse(idea);
    if (!parsed) {
        error = "field \"Idea\": \"" + idea + "\" is not one of";
        // Listing the known names lets whoever edits the table correct the word from the message
        // alone.
        for (eStageIdea known : StageIdeas::All()) error.append(" ").append(StageIdeas::Name(known));
        return std::nullopt;
    }
    param.Idea = *parsed;
    // size() counts bytes: 24 bytes hold 24 ASCII letters but only 8 kana, at three bytes each.
    if (param.Title.empty() || param.Title.size() > MaxTitleLength) {
        error = "field \"Title\": 1 to " + std::to_string(MaxTitleLength) + " bytes, got " +
                std::to_string(param.Title.size());
        return std::nullopt;
    }
    // Line breaks plus one: "a\nb" has two lines, while a closing break, "a\nb\n", makes three and
    // is refused.
    const auto lines = std::count(param.Text.begin(), param.Text.end(), '\n') + 1;
    if (param.Text.empty() || param.Text.size() > MaxTextLength || lines > MaxTextLines) {
        error = "field \"Text\": 1 to " + std::to_string(MaxTextLength) + " bytes on at most " +
                std::to_string(MaxTextLines) + " lines";
        return std::nullopt;
    }
    return param;
}

const std::vector<StageIdeaData::Param>& StageIdeaData::Rows() const { return FirstSheetRows(sheets); }

// The pointer leads into the table's own rows, so it lasts only as long as they stay unchanged.
const StageIdeaData::Param* StageIdeaData::Find(std::string_view stageName) const {
    for (const Param& row : Rows()) {
        if (row.StageName == stageName) return &row;
    }
    return nullptr;
}

std::optional<StageIdeaData> StageIdeaData::FromJson(const nlohmann::json& json, std::string& error) {
    std::optional<StageIdeaData> table = ReadSheetTable<StageIdeaData>(json, error);
    if (!table) return std::nullopt;
    std::set<std::string> stages;
    std::set<eStageIdea> ideas;
    for (const Param& row : table->Rows()) {
        // The second member of insert's result is false when the value was already there, so the
        // first repeat ends the check.
        if (!stages.insert(row.StageName).second) {
            error = "stage " + row.StageName + " has two idea cards";
            return std::nullopt;
        }
        if (!ideas.insert(row.Idea).second) {
            error = "idea " + std::string(StageIdeas::Name(row.Idea)) + " is brought in twice";
            return std::nullopt;
        }
    }
    return table;
}
