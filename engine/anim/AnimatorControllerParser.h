#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class AnimatorController;
struct AnimCondition;
struct AnimLayer;
struct AnimState;

// Turns controller JSON into an AnimatorController, refusing anything it does not
// understand: unknown fields, wrong types, dangling state or parameter names, values out
// of range. Each refusal names where it is ("layer \"Base Layer\", state \"In\", curve 1")
// and what is wrong. Used by AnimatorController::Parse.
class AnimatorControllerParser {
public:
    explicit AnimatorControllerParser(std::string_view source) : source_(source) {}

    std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& data, std::string& error);

private:
    bool ParseParameters(const nlohmann::json& list, AnimatorController& out);
    bool ParseLayer(const nlohmann::json& data, int index, AnimLayer& out);
    bool ParseState(const nlohmann::json& data, const std::string& context, const std::string& layerName,
                    AnimState& out);
    bool ParseCurves(const nlohmann::json& list, const std::string& context, AnimState& out);
    bool ParseEvents(const nlohmann::json& list, const std::string& context, AnimState& out);
    bool ParseTransitions(const nlohmann::json& list, const std::string& context, AnimLayer& out);
    bool ParseCondition(const nlohmann::json& data, const std::string& context, AnimCondition& out);
    bool Fail(const std::string& context, const std::string& what);

    std::string source_;
    std::string error_;
    AnimatorController* controller_ = nullptr;
};

}  // namespace eng
