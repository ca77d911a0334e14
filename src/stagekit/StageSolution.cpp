/*
 * Turns stored stage drawings into in-memory lines and back. Loading runs from the stage number to
 * a resource path, then to JSON, then through the parser, which stops at the first problem and
 * reports it as text. Writing produces the same layout the parser accepts, so a drawing survives
 * the round trip when the same stage name is passed. No state is kept between calls.
 */
#include "src/stagekit/StageSolution.h"

#include "engine/core/Log.h"
#include "engine/storage/ResourceLoader.h"
#include "src/board/StageManager.h"

std::string StageSolution::ResourcePath(int stageNumber) {
    return std::string(Folder) + StageManager::StageName(stageNumber);
}

// Checks shape only: anchor names and the number of areas pass through as written, and `error` is
// left untouched on success.
std::optional<StageSolution::Drawing> StageSolution::Parse(const nlohmann::json& root, const std::string& stage,
                                                           const std::string& source, std::string& error) {
    if (!root.is_object()) {
        error = source + ": expected an object with \"lines\"";
        return std::nullopt;
    }
    // The stage name is optional; a file without it is accepted for whichever stage was asked.
    if (const auto named = root.find("stage"); named != root.end()) {
        if (!named->is_string()) {
            error = source + ": \"stage\" must be a text";
            return std::nullopt;
        }
        if (named->get<std::string>() != stage) {
            error = source + ": the lines are for " + named->get<std::string>() + ", not " + stage;
            return std::nullopt;
        }
    }
    const auto lines = root.find("lines");
    if (lines == root.end() || !lines->is_array()) {
        error = source + ": \"lines\" must be an array with one array per draw area";
        return std::nullopt;
    }
    Drawing drawing;
    for (size_t a = 0; a < lines->size(); ++a) {
        const nlohmann::json& area = (*lines)[a];
        // Errors carry the position, so a bad second pair in the first area reads `"lines"[0][1]
        // must be a pair of anchor names`.
        const std::string where = source + ": \"lines\"[" + std::to_string(a) + "]";
        if (!area.is_array()) {
            error = where + " must be an array of anchor pairs";
            return std::nullopt;
        }
        StageSimulator::AreaLines areaLines;
        for (size_t l = 0; l < area.size(); ++l) {
            const nlohmann::json& pair = area[l];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                error = where + "[" + std::to_string(l) + "] must be a pair of anchor names";
                return std::nullopt;
            }
            areaLines.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
        }
        // An empty area is still added, since an entry's index is what ties it to its draw area.
        drawing.push_back(std::move(areaLines));
    }
    return drawing;
}

nlohmann::ordered_json StageSolution::ToJson(const std::string& stage, const Drawing& drawing) {
    // Starting from an explicit array makes an empty drawing come out as [] rather than null,
    // which Parse would reject.
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const StageSimulator::AreaLines& area : drawing) {
        nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
        for (const StageSimulator::Line& line : area) pairs.push_back({line.from, line.to});
        lines.push_back(std::move(pairs));
    }
    return {{"stage", stage}, {"lines", std::move(lines)}};
}

std::optional<StageSolution::Drawing> StageSolution::Load(int stageNumber) {
    const std::string path = ResourcePath(stageNumber);
    const std::optional<nlohmann::json> root = eng::ResourceLoader::LoadJson(path);
    // Nothing is logged here; the message below covers only JSON that loaded but did not parse.
    if (!root) return std::nullopt;
    std::string error;
    std::optional<Drawing> drawing = Parse(*root, StageManager::StageName(stageNumber), path, error);
    if (!drawing) eng::Log::Error("No hint for this stage: " + error);
    return drawing;
}
