#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/stagekit/StageSimulator.h"

// A drawing that clears a stage, in the form the stage tool writes and reads:
// {"stage": "Stage07", "lines": [[["Anchor_L0", "Anchor_T0"]], ...]}, one array of
// anchor pairs per draw area in board order. The game ships one per stage for its hint
// and never solves at play time.
class StageSolution {
public:
    using Drawing = StageSimulator::Drawing;

    static constexpr const char* Folder = "StageSolutions/";

    // "StageSolutions/Stage07".
    static std::string ResourcePath(int stageNumber);
    // The drawing in `root`; nullopt with the reason in `error` (prefixed by `source`)
    // when it is not one, or when it names another stage than `stage`.
    static std::optional<Drawing> Parse(const nlohmann::json& root, const std::string& stage,
                                        const std::string& source, std::string& error);
    static nlohmann::ordered_json ToJson(const std::string& stage, const Drawing& drawing);
    // The shipped solution of a stage; none, with one logged error, when it is missing
    // or malformed.
    static std::optional<Drawing> Load(int stageNumber);
};
