#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationEvent.h"

namespace eng {

enum class AnimParameterType { Trigger, Bool, Int, Float };

struct AnimParameter {
    std::string name;
    AnimParameterType type = AnimParameterType::Trigger;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0.0f;
};

enum class AnimConditionMode {
    If,        // trigger set, bool true
    IfNot,     // bool false
    Greater,   // int or float above the threshold
    Less,      // int or float below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimCondition {
    int parameter = -1;  // index into AnimatorController::parameters()
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0.0f;  // float parameters
    int intThreshold = 0;    // int parameters
};

// An instant change of state (no blending). It fires when all its conditions hold and,
// with an exit time, once the source state's normalised time has passed that time.
struct AnimTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // state index in the layer, or kAnyState
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;             // normalised time of the source state
    float duration = 0.0f;             // kept from the file; transitions do not blend
    float offset = 0.0f;               // normalised time the destination starts at
    bool canTransitionToSelf = false;  // Any State transitions only
};

// A curve that drives one property of the animator's object or of a descendant.
struct AnimCurveBinding {
    std::string path;  // "" is the animator's own object, "a/b" walks children by name
    std::string property;
    AnimationCurve curve;
};

struct AnimState {
    std::string name;
    std::string clip;     // clip name reported by GetCurrentAnimatorClipInfo
    float length = 1.0f;  // seconds of one pass at speed 1
    bool loop = false;
    float speed = 1.0f;
    int shortNameHash = 0;  // AnimHash(name)
    int fullPathHash = 0;   // AnimHash("<layer>.<name>")
    std::vector<AnimCurveBinding> curves;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<int> transitions;        // indices into the layer's transitions, file order
};

struct AnimLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<int> anyStateTransitions;  // indices into transitions, file order

    // A state by its name or by "<layer>.<name>"; -1 if none.
    int FindState(std::string_view name) const;
    // A state by its full-path or short-name hash; -1 if none.
    int FindStateByHash(int hash) const;
};

// A state machine description shared by every Animator that plays it: parameters and
// layers of named states with lengths, curves, events and transitions. Immutable once
// loaded; the JSON format is described in engine/anim/README.md.
class AnimatorController {
public:
    static constexpr std::string_view kBaseLayerName = "Base Layer";
    static constexpr std::string_view kAnyStateName = "Any State";

    // The controller at a resource path ("Anim/Window"), cached by path. A missing,
    // malformed or invalid file logs one error naming the file and what is wrong, and
    // gives null.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
    // Validates parsed JSON; on refusal gives null and says why in `error` (no log).
    // `source` names the data in the controller (and in nothing else).
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& data,
                                                           std::string_view source, std::string& error);
    // Parse from JSON text; malformed text is refused the same way.
    static std::shared_ptr<const AnimatorController> ParseText(std::string_view text, std::string_view source,
                                                               std::string& error);
    // Forgets the cached controllers (after the asset root or files changed).
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    const std::vector<AnimParameter>& parameters() const { return parameters_; }
    const std::vector<AnimLayer>& layers() const { return layers_; }
    // The parameter's index, or -1.
    int FindParameter(std::string_view name) const;

private:
    friend class AnimatorControllerParser;

    std::string name_;
    std::string source_;
    std::vector<AnimParameter> parameters_;
    std::vector<AnimLayer> layers_;
};

}  // namespace eng
