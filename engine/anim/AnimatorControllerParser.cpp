/*
 * Checks a controller's JSON field by field and builds the AnimatorController from it, stopping at
 * the first problem. Fail records the message with its place in the document, and the false it
 * returns travels up through the nested Parse methods until Parse turns it into null. Order
 * matters: parameters are read before layers, because conditions store parameter indices, and a
 * layer's states before its transitions, because these store state indices. Unknown fields are
 * refused in each kind of object, so a misspelt optional field is reported instead of silently
 * ignored.
 */
#include "engine/anim/AnimatorControllerParser.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimHash.h"
#include "engine/anim/AnimatorController.h"
#include "engine/storage/JsonRead.h"

namespace eng {

using nlohmann::json;

namespace {

std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

std::string Join(const std::string& context, const std::string& part) {
    return context.empty() ? part : context + ", " + part;
}

// Goes through the JSON writer so that the number looks as it would in the file: 1.5 gives "1.5"
// and 2 gives "2.0", without the fixed six decimals of std::to_string.
std::string Number(double value) {
    json j = value;
    return j.dump();
}

// The first field of `object` that is not in `allowed`, or empty.
std::string UnknownField(const json& object, std::initializer_list<std::string_view> allowed) {
    // nlohmann::json keeps object keys sorted by default, so with several unknown fields the
    // alphabetically first is named, not the first in the file. Callers must have checked that
    // this is an object, since key() throws for other kinds.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) return it.key();
    }
    return {};
}

const char* TypeName(AnimParameterType type) {
    switch (type) {
        case AnimParameterType::Trigger:
            return "trigger";
        case AnimParameterType::Bool:
            return "bool";
        case AnimParameterType::Int:
            return "int";
        case AnimParameterType::Float:
            return "float";
    }
    return "?";
}

}  // namespace

// Returns false in every case, so a check can record its message and leave in one statement. An
// empty context, used for the top level, leaves the message without a prefix.
bool AnimatorControllerParser::Fail(const std::string& context, const std::string& what) {
    error_ = context.empty() ? what : context + ": " + what;
    return false;
}

std::shared_ptr<const AnimatorController> AnimatorControllerParser::Parse(const json& data,
                                                                          std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    controller->source_ = source_;
    // ParseCondition reaches the parameters through this pointer, so it must be set before a layer
    // is read. The shared_ptr here stays the owner.
    controller_ = controller.get();
    error_.clear();

    // A lambda, so that each check can return early while the error is handed over in one place
    // below. On success the caller's error string is left as it was.
    const auto ok = [&]() -> bool {
        if (!data.is_object()) return Fail("", std::string("expected an object, got ") + data.type_name());
        if (const std::string key = UnknownField(data, {"name", "parameters", "layers"}); !key.empty()) {
            return Fail("", "unknown field " + Quote(key));
        }
        std::string problem;
        if (!ReadString(data, "name", controller->name_, problem, JsonField::Optional))
            return Fail("", problem);
        const json* parameters = nullptr;
        if (!ReadArray(data, "parameters", parameters, problem, JsonField::Optional))
            return Fail("", problem);
        if (parameters && !parameters->is_array()) return Fail("", "field \"parameters\": expected an array");
        // Must come before the layers: conditions look up parameter names and keep their indices.
        // Without a list the controller has no parameters, and a condition naming one is refused.
        if (parameters && !ParseParameters(*parameters, *controller)) return false;
        const json* layers = nullptr;
        if (!ReadArray(data, "layers", layers, problem)) return Fail("", problem);
        if (!layers->is_array()) return Fail("", "field \"layers\": expected an array");
        if (layers->empty())
            return Fail("", "field \"layers\" is empty: a controller needs the \"Base Layer\"");
        std::set<std::string> names;
        for (size_t i = 0; i < layers->size(); ++i) {
            AnimLayer layer;
            if (!ParseLayer((*layers)[i], static_cast<int>(i), layer)) return false;
            // insert reports false when the name is already in the set. Unique layer names keep
            // full paths unique too, since state names are unique only within their layer: "Base
            // Layer.Idle" and "Arms.Idle" may both exist.
            if (!names.insert(layer.name).second) {
                return Fail("layer " + std::to_string(i), "duplicate layer name " + Quote(layer.name));
            }
            controller->layers_.push_back(std::move(layer));
        }
        return true;
    }();
    if (!ok) {
        error = error_;
        return nullptr;
    }
    return controller;
}

bool AnimatorControllerParser::ParseParameters(const json& list, AnimatorController& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        std::string context = "parameter " + std::to_string(i);
        if (!item.is_object())
            return Fail(context, std::string("expected an object, got ") + item.type_name());
        if (const std::string key = UnknownField(item, {"name", "type", "default"}); !key.empty()) {
            return Fail(context, "unknown field " + Quote(key));
        }
        AnimParameter parameter;
        std::string problem;
        if (!ReadString(item, "name", parameter.name, problem)) return Fail(context, problem);
        if (parameter.name.empty()) return Fail(context, "field \"name\" is empty");
        context = "parameter " + Quote(parameter.name);
        if (out.FindParameter(parameter.name) >= 0) return Fail(context, "defined twice");
        std::string type;
        if (!ReadString(item, "type", type, problem)) return Fail(context, problem);
        // The const operator[] needs the key to exist, so contains must be asked first. An
        // explicit null counts as no default, so a trigger may carry "default": null.
        const bool hasDefault = item.contains("default") && !item["default"].is_null();
        if (type == "trigger") {
            parameter.type = AnimParameterType::Trigger;
            if (hasDefault) return Fail(context, "a trigger has no \"default\"");
        } else if (type == "bool") {
            parameter.type = AnimParameterType::Bool;
            if (!ReadBool(item, "default", parameter.defaultBool, problem, JsonField::Optional)) {
                return Fail(context, problem);
            }
        } else if (type == "int") {
            parameter.type = AnimParameterType::Int;
            if (!ReadInt(item, "default", parameter.defaultInt, problem, JsonField::Optional)) {
                return Fail(context, problem);
            }
        } else if (type == "float") {
            parameter.type = AnimParameterType::Float;
            if (!ReadFloat(item, "default", parameter.defaultFloat, problem, JsonField::Optional)) {
                return Fail(context, problem);
            }
        } else {
            return Fail(context, "field \"type\" must be \"trigger\", \"bool\", \"int\" or \"float\", got " +
                                     Quote(type));
        }
        // The position in this list is the index that conditions store, so the order must not
        // change from here on.
        out.parameters_.push_back(std::move(parameter));
    }
    return true;
}

bool AnimatorControllerParser::ParseLayer(const json& data, int index, AnimLayer& out) {
    std::string context = "layer " + std::to_string(index);
    if (!data.is_object()) return Fail(context, std::string("expected an object, got ") + data.type_name());
    if (const std::string key = UnknownField(data, {"name", "defaultState", "states", "transitions"});
        !key.empty()) {
        return Fail(context, "unknown field " + Quote(key));
    }
    std::string problem;
    if (index == 0) {
        // The base layer may leave its name out, and the prefilled value then stands. A name that
        // is given must still be exactly this one.
        out.name = std::string(AnimatorController::kBaseLayerName);
        if (!ReadString(data, "name", out.name, problem, JsonField::Optional)) return Fail(context, problem);
        if (out.name != AnimatorController::kBaseLayerName) {
            return Fail(context, "the first layer must be named \"Base Layer\", got " + Quote(out.name));
        }
    } else {
        if (!ReadString(data, "name", out.name, problem)) return Fail(context, problem);
        if (out.name.empty()) return Fail(context, "field \"name\" is empty");
    }
    // The dot separates layer and state in a full path. With dots allowed, layer "A.B" with state
    // "C" and layer "A" with state "B.C" would both give "A.B.C" and share a hash.
    if (out.name.find('.') != std::string::npos) return Fail(context, "a layer name cannot contain '.'");
    context = "layer " + Quote(out.name);

    const json* states = nullptr;
    if (!ReadArray(data, "states", states, problem)) return Fail(context, problem);
    if (!states->is_array()) return Fail(context, "field \"states\": expected an array");
    if (states->empty()) return Fail(context, "field \"states\" is empty");
    for (const json& item : *states) {
        AnimState state;
        // Needs the layer's name to be settled, since the state's full-path hash is built from it.
        if (!ParseState(item, context, out.name, state)) return false;
        if (out.FindState(state.name) >= 0) {
            return Fail(Join(context, "state " + Quote(state.name)), "defined twice");
        }
        out.states.push_back(std::move(state));
    }

    // Without "defaultState" the first state in the file is the default; front() is valid because
    // an empty list was refused above. The name goes through FindState, so "Base Layer.Idle" works
    // as well as "Idle".
    std::string defaultName = out.states.front().name;
    if (!ReadString(data, "defaultState", defaultName, problem, JsonField::Optional)) {
        return Fail(context, problem);
    }
    out.defaultState = out.FindState(defaultName);
    if (out.defaultState < 0) return Fail(context, "default state " + Quote(defaultName) + " is not a state");

    const json* transitions = nullptr;
    if (!ReadArray(data, "transitions", transitions, problem, JsonField::Optional))
        return Fail(context, problem);
    if (transitions && !transitions->is_array())
        return Fail(context, "field \"transitions\": expected an array");
    // Transitions come last because they refer to states by index and add themselves to the state
    // they leave. A layer without transitions is valid.
    return !transitions || ParseTransitions(*transitions, context, out);
}

bool AnimatorControllerParser::ParseState(const json& data, const std::string& layerContext,
                                          const std::string& layerName, AnimState& out) {
    std::string context = Join(layerContext, "state");
    if (!data.is_object()) return Fail(context, std::string("expected an object, got ") + data.type_name());
    std::string problem;
    if (!ReadString(data, "name", out.name, problem)) return Fail(context, problem);
    if (out.name.empty()) return Fail(context, "field \"name\" is empty");
    context = Join(layerContext, "state " + Quote(out.name));
    // A transition's "from" uses this name for all states at once, so a real state of that name
    // could not be told apart from it.
    if (out.name == AnimatorController::kAnyStateName)
        return Fail(context, "\"Any State\" is a reserved name");
    // FindState strips a leading layer name, so a base layer state called "Base Layer.Idle" would
    // be looked up as "Idle" and not be found.
    if (out.name.find('.') != std::string::npos) return Fail(context, "a state name cannot contain '.'");
    if (const std::string key =
            UnknownField(data, {"name", "clip", "length", "loop", "speed", "curves", "events"});
        !key.empty()) {
        return Fail(context, "unknown field " + Quote(key));
    }
    out.clip = out.name;
    if (!ReadString(data, "clip", out.clip, problem, JsonField::Optional)) return Fail(context, problem);
    if (!ReadFloat(data, "length", out.length, problem)) return Fail(context, problem);
    // Written as a negated comparison so that a NaN, for which > is false, is refused along with 0
    // and negative lengths.
    if (!(out.length > 0.0f))
        return Fail(context, "\"length\" must be above 0 seconds, got " + Number(out.length));
    if (!ReadBool(data, "loop", out.loop, problem, JsonField::Optional)) return Fail(context, problem);
    if (!ReadFloat(data, "speed", out.speed, problem, JsonField::Optional)) return Fail(context, problem);
    if (out.speed < 0.0f) return Fail(context, "\"speed\" cannot be negative, got " + Number(out.speed));
    out.shortNameHash = AnimHash(out.name);
    // For "Idle" in the base layer this hashes "Base Layer.Idle". Both hashes are stored because
    // FindStateByHash accepts either.
    out.fullPathHash = AnimHash(layerName + "." + out.name);

    const json* curves = nullptr;
    if (!ReadArray(data, "curves", curves, problem, JsonField::Optional)) return Fail(context, problem);
    if (curves && !curves->is_array()) return Fail(context, "field \"curves\": expected an array");
    if (curves && !ParseCurves(*curves, context, out)) return false;
    const json* events = nullptr;
    if (!ReadArray(data, "events", events, problem, JsonField::Optional)) return Fail(context, problem);
    if (events && !events->is_array()) return Fail(context, "field \"events\": expected an array");
    return !events || ParseEvents(*events, context, out);
}

bool AnimatorControllerParser::ParseCurves(const json& list, const std::string& stateContext,
                                           AnimState& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        const std::string context = Join(stateContext, "curve " + std::to_string(i));
        if (!item.is_object())
            return Fail(context, std::string("expected an object, got ") + item.type_name());
        if (const std::string key = UnknownField(item, {"path", "property", "interpolation", "keys"});
            !key.empty()) {
            return Fail(context, "unknown field " + Quote(key));
        }
        AnimCurveBinding binding;
        std::string problem;
        if (!ReadString(item, "path", binding.path, problem, JsonField::Optional))
            return Fail(context, problem);
        if (!ReadString(item, "property", binding.property, problem)) return Fail(context, problem);
        // Only an empty name is refused here; whether the engine knows the property is not checked
        // while parsing.
        if (binding.property.empty()) return Fail(context, "field \"property\" is empty");
        std::string interpolationName = "linear";
        if (!ReadString(item, "interpolation", interpolationName, problem, JsonField::Optional)) {
            return Fail(context, problem);
        }
        // Linear is the default, so "linear" needs no branch of its own and the last test only has
        // to catch names that are none of the three.
        CurveInterpolation interpolation = CurveInterpolation::Linear;
        if (interpolationName == "step") {
            interpolation = CurveInterpolation::Step;
        } else if (interpolationName == "smooth") {
            interpolation = CurveInterpolation::Smooth;
        } else if (interpolationName != "linear") {
            return Fail(context, "\"interpolation\" must be \"linear\", \"step\" or \"smooth\", got " +
                                     Quote(interpolationName));
        }
        const json* keys = nullptr;
        if (!ReadArray(item, "keys", keys, problem)) return Fail(context, problem);
        if (!keys->is_array())
            return Fail(context, "field \"keys\": expected an array of [time, value] pairs");
        if (keys->empty()) return Fail(context, "field \"keys\" is empty");
        std::vector<CurveKey> parsed;
        for (size_t k = 0; k < keys->size(); ++k) {
            const json& pair = (*keys)[k];
            const std::string keyContext = Join(context, "key " + std::to_string(k));
            if (!pair.is_array() || pair.size() != 2) {
                return Fail(keyContext, "expected a [time, value] pair, got " + pair.dump());
            }
            CurveKey key;
            if (!AsFloat(pair[0], key.time, problem)) return Fail(keyContext, "time: " + problem);
            if (!AsFloat(pair[1], key.value, problem)) return Fail(keyContext, "value: " + problem);
            // Key times are fractions of one pass, not seconds: in a state of length 2, a key at
            // 0.25 lies 0.5 seconds in at speed 1. The first key need not be at 0, nor the last at
            // 1.
            if (key.time < 0.0f || key.time > 1.0f) {
                return Fail(keyContext, "time must lie in 0..1 (normalised), got " + Number(key.time));
            }
            // Equal times are refused as well, so neighbouring keys have a gap above 0: keys at 0,
            // 0.5 and 0.5 fail at key 2. The curve thus receives its keys already in order.
            if (!parsed.empty() && key.time <= parsed.back().time) {
                return Fail(keyContext, "times must rise strictly, got " + Number(key.time) + " after " +
                                            Number(parsed.back().time));
            }
            parsed.push_back(key);
        }
        binding.curve = AnimationCurve(std::move(parsed), interpolation);
        out.curves.push_back(std::move(binding));
    }
    return true;
}

bool AnimatorControllerParser::ParseEvents(const json& list, const std::string& stateContext,
                                           AnimState& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        const std::string context = Join(stateContext, "event " + std::to_string(i));
        if (!item.is_object())
            return Fail(context, std::string("expected an object, got ") + item.type_name());
        if (const std::string key = UnknownField(item, {"time", "function", "string", "int", "float"});
            !key.empty()) {
            return Fail(context, "unknown field " + Quote(key));
        }
        AnimationEvent event;
        std::string problem;
        if (!ReadFloat(item, "time", event.time, problem)) return Fail(context, problem);
        if (event.time < 0.0f || event.time > 1.0f) {
            return Fail(context, "\"time\" must lie in 0..1 (normalised), got " + Number(event.time));
        }
        if (!ReadString(item, "function", event.functionName, problem)) return Fail(context, problem);
        if (event.functionName.empty()) return Fail(context, "field \"function\" is empty");
        if (!ReadString(item, "string", event.stringParameter, problem, JsonField::Optional) ||
            !ReadInt(item, "int", event.intParameter, problem, JsonField::Optional) ||
            !ReadFloat(item, "float", event.floatParameter, problem, JsonField::Optional)) {
            return Fail(context, problem);
        }
        // Copied into the event so that it carries the name of the state it came from; ParseState
        // has already read that name.
        event.stateName = out.name;
        out.events.push_back(std::move(event));
    }
    // AnimState promises events sorted by time, while the file may list them in any order. The
    // stable sort keeps file order among equal times: A at 0.5, B at 0.2 and C at 0.5 become B, A,
    // C. It runs after the loop, so the indices in messages are file positions.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
}

bool AnimatorControllerParser::ParseTransitions(const json& list, const std::string& layerContext,
                                                AnimLayer& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        std::string context = Join(layerContext, "transition " + std::to_string(i));
        if (!item.is_object())
            return Fail(context, std::string("expected an object, got ") + item.type_name());
        std::string problem;
        std::string fromName;
        std::string toName;
        if (!ReadString(item, "from", fromName, problem) || !ReadString(item, "to", toName, problem)) {
            return Fail(context, problem);
        }
        context =
            Join(layerContext, "transition " + std::to_string(i) + " (" + fromName + " -> " + toName + ")");
        if (const std::string key = UnknownField(
                item, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
            !key.empty()) {
            return Fail(context, "unknown field " + Quote(key));
        }
        AnimTransition transition;
        // Only the bare name counts: "Base Layer.Any State" goes to FindState and fails, since no
        // state may have that name.
        const bool fromAny = fromName == AnimatorController::kAnyStateName;
        if (!fromAny) {
            transition.from = out.FindState(fromName);
            if (transition.from < 0)
                return Fail(context, "source state " + Quote(fromName) + " is not a state");
        }
        transition.to = out.FindState(toName);
        if (transition.to < 0) return Fail(context, "destination state " + Quote(toName) + " is not a state");

        // An explicit null counts as absent. Presence is kept in hasExitTime because 0 is a valid
        // exit time and cannot stand for "none".
        if (item.contains("exitTime") && !item["exitTime"].is_null()) {
            if (fromAny) return Fail(context, "an \"Any State\" transition cannot have an exit time");
            transition.hasExitTime = true;
            if (!ReadFloat(item, "exitTime", transition.exitTime, problem)) return Fail(context, problem);
            // There is no upper limit, unlike for event and key times: 1.5 means halfway through
            // the second pass.
            if (transition.exitTime < 0.0f) {
                return Fail(context, "\"exitTime\" cannot be negative, got " + Number(transition.exitTime));
            }
        }
        if (!ReadFloat(item, "duration", transition.duration, problem, JsonField::Optional)) {
            return Fail(context, problem);
        }
        if (transition.duration < 0.0f) {
            return Fail(context, "\"duration\" cannot be negative, got " + Number(transition.duration));
        }
        if (!ReadFloat(item, "offset", transition.offset, problem, JsonField::Optional)) {
            return Fail(context, problem);
        }
        if (transition.offset < 0.0f || transition.offset > 1.0f) {
            return Fail(context,
                        "\"offset\" must lie in 0..1 (normalised), got " + Number(transition.offset));
        }
        if (!ReadBool(item, "canTransitionToSelf", transition.canTransitionToSelf, problem,
                      JsonField::Optional)) {
            return Fail(context, problem);
        }
        // A transition from a named state may still lead back to that same state, as nothing here
        // refuses it; the flag is only for Any State.
        if (transition.canTransitionToSelf && !fromAny) {
            return Fail(context, "\"canTransitionToSelf\" applies to \"Any State\" transitions only");
        }

        const json* conditions = nullptr;
        if (!ReadArray(item, "conditions", conditions, problem, JsonField::Optional)) {
            return Fail(context, problem);
        }
        if (conditions && !conditions->is_array())
            return Fail(context, "field \"conditions\": expected an array");
        if (conditions) {
            for (size_t c = 0; c < conditions->size(); ++c) {
                AnimCondition condition;
                if (!ParseCondition((*conditions)[c], Join(context, "condition " + std::to_string(c)),
                                    condition)) {
                    return false;
                }
                transition.conditions.push_back(condition);
            }
        }
        // Checked after the conditions are read, so an empty "conditions" array counts the same as
        // a missing one. An exit time without conditions is enough.
        if (transition.conditions.empty() && !transition.hasExitTime) {
            return Fail(context, "has neither conditions nor an exit time, so it could never be decided");
        }

        // The size before push_back is the index this transition will get: with two already
        // stored, the third gets 2. Taken after the push it would be one too high.
        const int index = static_cast<int>(out.transitions.size());
        // A transition is listed in one place, on the layer for Any State and otherwise on its
        // source state. Both lists hold indices rather than pointers, which would become invalid
        // when out.transitions grows and reallocates.
        if (fromAny) {
            out.anyStateTransitions.push_back(index);
        } else {
            out.states[static_cast<size_t>(transition.from)].transitions.push_back(index);
        }
        out.transitions.push_back(std::move(transition));
    }
    return true;
}

bool AnimatorControllerParser::ParseCondition(const json& data, const std::string& context,
                                              AnimCondition& out) {
    if (!data.is_object()) return Fail(context, std::string("expected an object, got ") + data.type_name());
    // The field's name states the kind and its value names the parameter, as in {"float": "speed",
    // "op": ">", "value": 0.5}.
    static constexpr std::pair<std::string_view, AnimParameterType> kKinds[] = {
        {"trigger", AnimParameterType::Trigger},
        {"bool", AnimParameterType::Bool},
        {"int", AnimParameterType::Int},
        {"float", AnimParameterType::Float},
    };
    const std::pair<std::string_view, AnimParameterType>* kind = nullptr;
    // The whole table is scanned, without stopping at the first hit, so that a condition with both
    // "bool" and "int" is refused instead of one of them being picked.
    for (const auto& candidate : kKinds) {
        if (!data.contains(candidate.first)) continue;
        if (kind)
            return Fail(context, "names more than one parameter (\"trigger\", \"bool\", \"int\", \"float\")");
        kind = &candidate;
    }
    if (!kind)
        return Fail(context, "needs one of \"trigger\", \"bool\", \"int\" or \"float\" naming a parameter");

    std::string problem;
    std::string name;
    if (!ReadString(data, kind->first, name, problem)) return Fail(context, problem);
    // The parameters are complete by now, because Parse reads them before the layers. Storing the
    // index means the condition can be tested without looking up the name again.
    out.parameter = controller_->FindParameter(name);
    if (out.parameter < 0) return Fail(context, "parameter " + Quote(name) + " is not defined");
    const AnimParameter& parameter = controller_->parameters_[static_cast<size_t>(out.parameter)];
    // The kind written in the condition must match the declaration: {"bool": "jump"} is refused
    // when "jump" is a trigger. This also ensures that the threshold field filled below fits the
    // parameter.
    if (parameter.type != kind->second) {
        return Fail(context, "parameter " + Quote(name) + " is a " + TypeName(parameter.type) + ", not a " +
                                 std::string(kind->first));
    }

    // Unknown fields are checked per kind, since each allows different ones: "op" is fine for an
    // int but refused for a bool, and a trigger takes nothing besides its name.
    switch (kind->second) {
        case AnimParameterType::Trigger: {
            if (const std::string key = UnknownField(data, {"trigger"}); !key.empty()) {
                return Fail(context, "unknown field " + Quote(key));
            }
            out.mode = AnimConditionMode::If;
            return true;
        }
        case AnimParameterType::Bool: {
            if (const std::string key = UnknownField(data, {"bool", "is"}); !key.empty()) {
                return Fail(context, "unknown field " + Quote(key));
            }
            bool expected = true;
            if (!ReadBool(data, "is", expected, problem, JsonField::Optional)) return Fail(context, problem);
            out.mode = expected ? AnimConditionMode::If : AnimConditionMode::IfNot;
            return true;
        }
        case AnimParameterType::Int:
        case AnimParameterType::Float: {
            const bool isInt = kind->second == AnimParameterType::Int;
            if (const std::string key = UnknownField(data, {kind->first, "op", "value"}); !key.empty()) {
                return Fail(context, "unknown field " + Quote(key));
            }
            std::string op;
            if (!ReadString(data, "op", op, problem)) return Fail(context, problem);
            // Equality tests exist only for ints. For a float, "==" fails the isInt test and ends
            // in the refusal below, whose text then lists just the two operators valid there.
            if (op == ">") {
                out.mode = AnimConditionMode::Greater;
            } else if (op == "<") {
                out.mode = AnimConditionMode::Less;
            } else if (isInt && op == "==") {
                out.mode = AnimConditionMode::Equals;
            } else if (isInt && op == "!=") {
                out.mode = AnimConditionMode::NotEqual;
            } else {
                return Fail(context, std::string("\"op\" must be ") +
                                         (isInt ? "\">\", \"<\", \"==\" or \"!=\"" : "\">\" or \"<\"") +
                                         ", got " + Quote(op));
            }
            // An int threshold is read as an int and kept in its own field, because a float cannot
            // hold every int: 16777217 would become 16777216. The other threshold stays at 0.
            const bool read = isInt ? ReadInt(data, "value", out.intThreshold, problem)
                                    : ReadFloat(data, "value", out.threshold, problem);
            if (!read) return Fail(context, problem);
            return true;
        }
    }
    return Fail(context, "unknown condition");
}

}  // namespace eng
