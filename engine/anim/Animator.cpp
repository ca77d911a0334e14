/*
 * Plays a controller's states layer by layer, follows transitions, fires animation events and
 * writes curve values to the object and its children. Play only leaves a request in a layer, while
 * parameter setters change values_ at once. Update then runs StepLayer for each layer, which picks
 * transitions and calls FireEvents, and ApplyCurves writes the resulting states last. layers_ and
 * values_ match the controller's layers and parameters by index. ResetToDefaults rebuilds both and
 * raises generation_, which tells an update in progress to stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimHash.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// Normalised-time tolerance: an event or exit time counts as reached when the state is
// this close to it, so L seconds of 1/60 s frames reach 1 exactly where they should.
constexpr double kEpsilon = 1e-6;
// A chain of instant transitions longer than this in one update is a loop in the data.
constexpr int kMaxTransitionsPerUpdate = 16;
// Loops of a tiny looping state whose events one long step would fire; older ones are skipped.
constexpr double kMaxEventLoops = 1000.0;

// A plain counter, so animators must be constructed on one thread for their indices to stay unique
// and in construction order.
uint64_t g_nextCreationIndex = 1;

// Normally the start is left out and the end included, so a point on the border of two updates
// counts once: for 0.25, the step 0 to 0.25 takes it and the step 0.25 to 0.5 does not. Right
// after entry the start is included too, or an event at time 0 would be lost.
bool InRange(double point, double from, double to, bool fromEntry) {
    const bool afterStart = fromEntry ? point >= from - kEpsilon : point > from + kEpsilon;
    return afterStart && point <= to + kEpsilon;
}

std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

}  // namespace

// Matches by hash, so either the short name or the full path will do. An info with an empty name
// matches nothing, whatever its hashes hold.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (name.empty()) return false;
    const int hash = AnimHash(stateName);
    return hash == shortNameHash || hash == fullPathHash;
}

Animator::Animator() : creationIndex_(g_nextCreationIndex++) {}

Animator::~Animator() = default;

int Animator::StringToHash(std::string_view text) { return AnimHash(text); }

std::string Animator::Describe() const {
    return "Animator on " + Quote(gameObject() ? gameObject()->name() : std::string("?"));
}

// ---- controller ------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    // Assigning the same controller again changes nothing and play goes on; Rebind is the way to
    // force a restart.
    if (controller == controller_) return;
    controller_ = std::move(controller);
    bindingsDirty_ = true;
    ResetToDefaults(false);
}

// A failed load leaves the current controller and its progress untouched.
bool Animator::LoadController(std::string_view resourcePath) {
    auto controller = AnimatorController::Load(resourcePath);
    if (!controller) return false;
    SetRuntimeAnimatorController(std::move(controller));
    return true;
}

void Animator::ResetToDefaults(bool keepPlayRequests) {
    // An event handler can get here while StepLayer still holds a reference into layers_, which is
    // replaced below. The new number makes FireEvents, StepLayer and Update return without
    // touching the old entries.
    generation_ += 1;
    const size_t layerCount = controller_ ? controller_->layers().size() : 0;
    std::vector<LayerRuntime> fresh(layerCount);
    for (size_t i = 0; i < layerCount; ++i) {
        fresh[i].state = controller_->layers()[i].defaultState;
        if (keepPlayRequests && i < layers_.size()) {
            fresh[i].pendingState = layers_[i].pendingState;
            fresh[i].pendingTime = layers_[i].pendingTime;
        }
    }
    layers_ = std::move(fresh);
    // Parameters go back to their defaults even when play requests are kept, so a trigger set
    // earlier is lost.
    values_.clear();
    if (controller_) {
        for (const AnimParameter& p : controller_->parameters()) {
            values_.push_back(ParameterValue{p.defaultBool, p.defaultInt, p.defaultFloat});
        }
    }
}

// Also drops waiting Play requests. Curve paths are resolved once per binding, so call this after
// adding, renaming or moving children that curves refer to.
void Animator::Rebind() {
    bindingsDirty_ = true;
    ResetToDefaults(false);
}

// ---- playing ---------------------------------------------------------------------------

bool Animator::RequestPlay(int layer, int state, float normalizedTime) {
    const AnimState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    // NaN, infinite, zero and negative start times all mean the beginning. Values above 1 are
    // kept: 2.5 in a 2 second state becomes a pending time of 5 seconds.
    const double nt = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0;
    LayerRuntime& runtime = layers_[static_cast<size_t>(layer)];
    // There is one slot per layer, so a second Play before the next update replaces the first.
    runtime.pendingState = state;
    runtime.pendingTime = nt * s.length;
    return true;
}

// The state changes in the layer's next step, so queries made right after this call still report
// the old state.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Log::Warning(Describe() + ": Play(" + Quote(stateName) + ") ignored, it has no controller");
        return;
    }
    const auto& layers = controller_->layers();
    if (layer >= static_cast<int>(layers.size()) || layer < -1) {
        Log::Warning(Describe() + ": Play(" + Quote(stateName) + ") on layer " + std::to_string(layer) +
                     ", which does not exist");
        return;
    }
    // Layer -1 tries the layers in order and takes the first that has the state. With a layer
    // given, the loop looks at that one and breaks.
    for (int i = layer < 0 ? 0 : layer; i < static_cast<int>(layers.size()); ++i) {
        const int state = layers[static_cast<size_t>(i)].FindState(stateName);
        if (state >= 0) {
            RequestPlay(i, state, normalizedTime);
            return;
        }
        if (layer >= 0) break;
    }
    Log::Warning(Describe() + ": state " + Quote(stateName) + " could not be found in " +
                 Quote(controller_->source()));
}

// Chooses the layer by the same rules as the overload that takes a name.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!controller_) {
        Log::Warning(Describe() + ": Play(hash " + std::to_string(stateHash) +
                     ") ignored, it has no controller");
        return;
    }
    const auto& layers = controller_->layers();
    if (layer >= static_cast<int>(layers.size()) || layer < -1) {
        Log::Warning(Describe() + ": Play(hash " + std::to_string(stateHash) + ") on layer " +
                     std::to_string(layer) + ", which does not exist");
        return;
    }
    for (int i = layer < 0 ? 0 : layer; i < static_cast<int>(layers.size()); ++i) {
        const int state = layers[static_cast<size_t>(i)].FindStateByHash(stateHash);
        if (state >= 0) {
            RequestPlay(i, state, normalizedTime);
            return;
        }
        if (layer >= 0) break;
    }
    Log::Warning(Describe() + ": no state with hash " + std::to_string(stateHash) + " in " +
                 Quote(controller_->source()));
}

// ---- parameters ------------------------------------------------------------------------

int Animator::ParameterIndex(std::string_view name, AnimParameterType type, bool triggerCounts) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        Log::Warning(Describe() + ": parameter " + Quote(name) + " does not exist");
        return -1;
    }
    const AnimParameterType actual = controller_->parameters()[static_cast<size_t>(index)].type;
    // Setters need the exact type. Only GetBool passes triggerCounts, so that a waiting trigger
    // can be read like a bool.
    if (actual != type && !(triggerCounts && actual == AnimParameterType::Trigger)) {
        // Indexed by the enum's value, so the order must follow AnimParameterType.
        static constexpr const char* kNames[] = {"trigger", "bool", "int", "float"};
        Log::Warning(Describe() + ": parameter " + Quote(name) + " is a " + kNames[static_cast<int>(actual)] +
                     ", not a " + kNames[static_cast<int>(type)]);
        return -1;
    }
    return index;
}

// The trigger stays set until a taken transition that tests it uses it up, ResetTrigger clears it
// or the animator is reset. One set too early can therefore start a transition much later.
void Animator::SetTrigger(std::string_view name) {
    const int i = ParameterIndex(name, AnimParameterType::Trigger, false);
    if (i >= 0) values_[static_cast<size_t>(i)].boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterIndex(name, AnimParameterType::Trigger, false);
    if (i >= 0) values_[static_cast<size_t>(i)].boolValue = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParameterIndex(name, AnimParameterType::Bool, false);
    if (i >= 0) values_[static_cast<size_t>(i)].boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, AnimParameterType::Bool, true);
    return i >= 0 && values_[static_cast<size_t>(i)].boolValue;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParameterIndex(name, AnimParameterType::Int, false);
    if (i >= 0) values_[static_cast<size_t>(i)].intValue = value;
}

// A missing or wrongly typed parameter also gives 0, with a warning in the log; GetFloat does the
// same.
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimParameterType::Int, false);
    return i >= 0 ? values_[static_cast<size_t>(i)].intValue : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParameterIndex(name, AnimParameterType::Float, false);
    if (i >= 0) values_[static_cast<size_t>(i)].floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, AnimParameterType::Float, false);
    return i >= 0 ? values_[static_cast<size_t>(i)].floatValue : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- queries ---------------------------------------------------------------------------

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers().size()) : 0; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_) return info;
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning(Describe() + ": layer " + std::to_string(layer) + " does not exist");
        return info;
    }
    // This is the state being played; a waiting Play request does not show here.
    const LayerRuntime& runtime = layers_[static_cast<size_t>(layer)];
    const AnimState& state =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(runtime.state)];
    info.name = state.name;
    info.fullPathHash = state.fullPathHash;
    info.shortNameHash = state.shortNameHash;
    // The time is not wrapped: a looping 2 second state that has played for 5 seconds reports 2.5,
    // and the fraction is the place within the current pass.
    info.normalizedTime = static_cast<float>(runtime.time / state.length);
    info.length = state.length;
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    // Unlike GetCurrentAnimatorStateInfo, a layer that does not exist gives an empty list without
    // a warning.
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    const AnimState& state = controller_->layers()[static_cast<size_t>(layer)]
                                 .states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)];
    // A layer is in exactly one state at a time, with no blending, so the list holds a single
    // clip.
    return {AnimatorClipInfo{state.clip, state.length, 1.0f}};
}

bool Animator::HasState(int layer, int stateHash) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return false;
    return controller_->layers()[static_cast<size_t>(layer)].FindStateByHash(stateHash) >= 0;
}

// ---- the update ------------------------------------------------------------------------

void Animator::Update(double deltaTime) {
    if (!controller_) return;
    // Keeps the controller alive even if an event handler swaps it.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // Compared again after each event handler and each layer, to notice a reset made from inside a
    // handler.
    const uint64_t generation = generation_;
    // A negative step or speed counts as zero, so the animator can be halted but not run
    // backwards.
    const double delta = std::max(0.0, deltaTime) * std::max(0.0f, speed_);
    for (size_t i = 0; i < layers_.size(); ++i) {
        StepLayer(i, delta, generation);
        // After a reset the fresh layers wait for the next update, and no curves are written for
        // this one.
        if (generation_ != generation) return;
    }
    // Runs after the last layer has stepped, so states that were only passed through in this
    // update write no curve values.
    if (applyCurves_) ApplyCurves();
}

bool Animator::ConditionsHold(const AnimTransition& transition) const {
    // All conditions must hold. An empty list holds too, which leaves the decision to the exit
    // time, or lets the transition go at once if it has none.
    for (const AnimCondition& c : transition.conditions) {
        const ParameterValue& v = values_[static_cast<size_t>(c.parameter)];
        const AnimParameterType type = controller_->parameters()[static_cast<size_t>(c.parameter)].type;
        bool holds = false;
        switch (c.mode) {
            case AnimConditionMode::If:
                holds = v.boolValue;
                break;
            case AnimConditionMode::IfNot:
                holds = !v.boolValue;
                break;
            case AnimConditionMode::Greater:
                holds =
                    type == AnimParameterType::Int ? v.intValue > c.intThreshold : v.floatValue > c.threshold;
                break;
            case AnimConditionMode::Less:
                holds =
                    type == AnimParameterType::Int ? v.intValue < c.intThreshold : v.floatValue < c.threshold;
                break;
            case AnimConditionMode::Equals:
                holds = v.intValue == c.intThreshold;
                break;
            case AnimConditionMode::NotEqual:
                holds = v.intValue != c.intThreshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Finds where in the advance from `from` to `to` a transition with an exit time may leave. When
// `carries` is true the exit point was crossed in this step, and the time beyond it goes to the
// next state. When it is false the state was already waiting past the point, so it leaves at `to`
// with nothing left over.
std::optional<Animator::ExitCrossing> Animator::FindExitCrossing(const AnimState& state, double exitTime,
                                                                 double from, double to, bool fromEntry) {
    if (state.loop && exitTime < 1.0) {
        // Every pass of a looping state offers the exit point once: take the first one
        // at or after the start of this advance.
        double point = exitTime + std::max(0.0, std::floor(from - exitTime));
        // The point in the current pass may already be behind, and then the next pass offers it.
        // With exit time 0.75 and an advance from 2.8 to 3.8, the first candidate is 2.75, so 3.75
        // is used.
        if (!InRange(point, from, to, fromEntry) && point <= from + kEpsilon) point += 1.0;
        if (InRange(point, from, to, fromEntry)) return ExitCrossing{point, true};
        return std::nullopt;
    }
    // In a looping state an exit time of 1 or more counts from time 0 and comes up once: 2.0 means
    // after two full passes. If the conditions fail at that moment, this exit does not come up
    // again until the state is entered anew.
    if (InRange(exitTime, from, to, fromEntry)) return ExitCrossing{exitTime, true};
    // A non-looping state that is past its exit time waits there for the conditions.
    if (!state.loop && from + kEpsilon >= exitTime) return ExitCrossing{to, false};
    return std::nullopt;
}

// Each turn of the loop plays the current state through the remaining time or up to a transition's
// exit point, fires the events on that stretch, and then enters the next state with what is left.
// It ends when no transition is found, a handler resets the animator or the hop limit is reached.
void Animator::StepLayer(size_t layerIndex, double deltaTime, uint64_t generation) {
    const AnimLayer& layer = controller_->layers()[layerIndex];
    LayerRuntime& runtime = layers_[layerIndex];
    double budget = deltaTime;  // animator seconds still to play in this layer
    if (runtime.pendingState >= 0) {
        // The update that enters a state adds no time to it.
        runtime.state = runtime.pendingState;
        runtime.time = runtime.pendingTime;
        // With no time to play, `from` equals `to`, and only this flag lets an event lying exactly
        // on the start time fire.
        runtime.fromEntry = true;
        runtime.pendingState = -1;
        budget = 0.0;
    }

    for (int hop = 0;; ++hop) {
        const AnimState& state = layer.states[static_cast<size_t>(runtime.state)];
        // From here on, places are compared in passes of the state rather than seconds, which
        // needs a state length above zero.
        const double from = runtime.time / state.length;
        const double advancedTime = runtime.time + budget * state.speed;
        const double to = advancedTime / state.length;
        const bool fromEntry = runtime.fromEntry;

        const AnimTransition* chosen = nullptr;
        // This stands for a transition without exit time: the old state plays the whole step, and
        // the next one gets no time from it.
        ExitCrossing crossing{to, false};
        const auto consider = [&](int index) {
            const AnimTransition& t = layer.transitions[static_cast<size_t>(index)];
            // Without this check an Any State transition whose condition stays true would restart
            // its own target in every update.
            if (t.from == AnimTransition::kAnyState && t.to == runtime.state && !t.canTransitionToSelf)
                return false;
            if (!ConditionsHold(t)) return false;
            if (t.hasExitTime) {
                const auto exit = FindExitCrossing(state, t.exitTime, from, to, fromEntry);
                if (!exit) return false;
                // Set only when the transition is certain to be chosen, so a rejected candidate
                // cannot leave its exit point behind.
                crossing = *exit;
            }
            chosen = &t;
            return true;
        };
        // Any State first, then the state's own transitions, each in file order.
        bool found = false;
        // The first transition that qualifies wins, so the order of the list is its priority.
        for (int index : layer.anyStateTransitions) {
            if ((found = consider(index))) break;
        }
        if (!found) {
            for (int index : state.transitions) {
                if ((found = consider(index))) break;
            }
        }

        // On a crossing the time is pulled back to the exit point, so events of the old state that
        // lie beyond it do not fire.
        runtime.time = crossing.carries ? crossing.at * state.length : advancedTime;
        runtime.fromEntry = false;
        // Handlers run before the switch and still see the old state. The transition is already
        // chosen, so parameters they change cannot undo it, and a Play on this layer waits for the
        // next update. On false, `runtime` may refer to freed memory, so leave at once.
        if (!FireEvents(state, from, crossing.at, fromEntry, generation)) return;
        if (!chosen) return;

        // Triggers tested by the taken transition are used up before the next hop, so one trigger
        // cannot drive two hops. Layers share values_, so layers stepped later in this update no
        // longer see it either.
        for (const AnimCondition& c : chosen->conditions) {
            if (controller_->parameters()[static_cast<size_t>(c.parameter)].type ==
                AnimParameterType::Trigger) {
                values_[static_cast<size_t>(c.parameter)].boolValue = false;
            }
        }
        // Turns the rest back from state time into animator seconds. A 2 second state at speed 2
        // with exit time 1, standing at 1.9 with 0.1 seconds to play, reaches 2.1; the 0.1 beyond
        // the exit becomes 0.05 seconds for the next state.
        budget = crossing.carries && state.speed > 0.0f ? (advancedTime - runtime.time) / state.speed : 0.0;
        const AnimState& next = layer.states[static_cast<size_t>(chosen->to)];
        runtime.state = chosen->to;
        // The offset is a fraction of the next state's length, not seconds.
        runtime.time = static_cast<double>(chosen->offset) * next.length;
        runtime.fromEntry = true;
        // Hops need not use up any time, so two states with unconditional transitions to each
        // other would otherwise keep this loop running forever.
        if (hop + 1 >= kMaxTransitionsPerUpdate) {
            Log::Warning(Describe() + ": more than " + std::to_string(kMaxTransitionsPerUpdate) +
                         " transitions in one update in layer " + Quote(layer.name) + " of " +
                         Quote(controller_->source()) + "; stopped in state " + Quote(next.name));
            return;
        }
    }
}

// Fires the events lying between `from` and `to`. False means that a handler reset the animator,
// and the caller must then stop using its layer data.
bool Animator::FireEvents(const AnimState& state, double from, double to, bool fromEntry,
                          uint64_t generation) {
    if (state.events.empty() || !gameObject()) return true;
    double firstLoop = 0.0;
    double lastLoop = 0.0;
    if (state.loop) {
        // Starts early on purpose and leaves the exact choice to InRange. From 2.3 to 3.1 the
        // passes 1, 2 and 3 are tried: an event at 0.5 fires once, for 2.5, and one at 0.05 fires
        // once, for 3.05.
        firstLoop = std::max(0.0, std::floor(from - kEpsilon) - 1.0);
        lastLoop = std::floor(to + kEpsilon);
        firstLoop = std::max(firstLoop, lastLoop - kMaxEventLoops);
    }
    for (double loop = firstLoop; loop <= lastLoop; loop += 1.0) {
        // Events of one pass fire in list order, so they arrive in time order only if the list is
        // sorted by time.
        for (const AnimationEvent& event : state.events) {
            if (!InRange(event.time + loop, from, to, fromEntry)) continue;
            // Fetched anew for each event, because the handler of the previous one may have added
            // or removed components.
            const std::vector<AnimationEventReceiver*> receivers =
                gameObject()->GetComponents<AnimationEventReceiver>();
            // The insert succeeds only the first time, so each function name is warned about once
            // per animator and not on every loop.
            if (receivers.empty() && unreceivedEvents_.insert(event.functionName).second) {
                Log::Warning(Describe() + ": animation event " + Quote(event.functionName) + " of state " +
                             Quote(state.name) + " has no receiver");
            }
            for (AnimationEventReceiver* receiver : receivers) {
                receiver->OnAnimationEvent(event);
                // The remaining receivers miss this event. `state` and `event` are still valid
                // here, since Update holds on to the old controller.
                if (generation_ != generation) return false;
            }
        }
    }
    return true;
}

// ---- curves ----------------------------------------------------------------------------

void Animator::BindCurves() {
    // Cleared before the lookups, so a curve that cannot be bound is reported once and not retried
    // each frame. A new controller or Rebind tries again.
    bindingsDirty_ = false;
    bindings_.clear();
    if (!controller_ || !gameObject()) return;
    for (const AnimLayer& layer : controller_->layers()) {
        auto& layerBindings = bindings_.emplace_back();
        for (const AnimState& state : layer.states) {
            auto& stateBindings = layerBindings.emplace_back();
            for (const AnimCurveBinding& curve : state.curves) {
                BoundCurve bound;
                GameObject* target = gameObject();
                if (!curve.path.empty()) {
                    Transform* found = transform()->Find(curve.path);
                    target = found ? found->gameObject() : nullptr;
                }
                const std::string where = Describe() + ": state " + Quote(state.name) + ", curve " +
                                          Quote(curve.path) + " " + Quote(curve.property);
                if (!target) {
                    Log::Warning(where + ": no child at that path");
                } else {
                    bound.core = AnimPropertyRegistry::FindCore(curve.property);
                    if (!bound.core) {
                        // The setter is copied, so registering or unregistering the name later has
                        // no effect on this animator until it binds again.
                        if (const auto* setter = AnimPropertyRegistry::Find(curve.property))
                            bound.setter = *setter;
                    }
                    if (bound.core || bound.setter) {
                        bound.target = target;
                    } else {
                        Log::Warning(where + ": no such property is registered");
                    }
                }
                // Curves that failed are stored as well, without a target, because ApplyCurves
                // pairs bindings with curves by index.
                stateBindings.push_back(std::move(bound));
            }
        }
    }
}

void Animator::ApplyCurves() {
    if (bindingsDirty_) BindCurves();
    // Transform channels are gathered per object first, so that separate x, y and z
    // curves of one rotation make one rotation and not three partial ones.
    struct TransformWrite {
        GameObject* target;
        Vector3 position{0.0f}, scale{0.0f}, euler{0.0f};
        unsigned mask = 0;  // bits 0-2 position, 3-5 scale, 6-8 euler
    };
    std::vector<TransformWrite> writes;
    const auto writeFor = [&](GameObject* target) -> TransformWrite& {
        for (TransformWrite& w : writes) {
            if (w.target == target) return w;
        }
        // Growing the vector can move its elements, so a reference from an earlier call must not
        // be used after this one.
        return writes.emplace_back(TransformWrite{target});
    };

    for (size_t li = 0; li < layers_.size() && li < bindings_.size(); ++li) {
        const LayerRuntime& runtime = layers_[li];
        const AnimState& state = controller_->layers()[li].states[static_cast<size_t>(runtime.state)];
        if (state.curves.empty()) continue;
        const double normalized = runtime.time / state.length;
        // A looping state keeps the fraction, so 2.25 samples at 0.25. Any other state holds its
        // end values once it is past 1.
        const double t = state.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0);
        const auto& stateBindings = bindings_[li][static_cast<size_t>(runtime.state)];
        for (size_t ci = 0; ci < state.curves.size() && ci < stateBindings.size(); ++ci) {
            const BoundCurve& bound = stateBindings[ci];
            GameObject* target = bound.target.Get();
            if (!target) continue;
            const float value = state.curves[ci].curve.Evaluate(static_cast<float>(t));
            if (!bound.core) {
                // Registered setters and activation act at once, in layer and curve order, while
                // transform channels wait for the loop at the end.
                bound.setter(*target, value);
                continue;
            }
            // Relies on the enum listing x, y and z for position, scale and euler in that order.
            // LocalScaleY is 4, which gives group 1, axis 1 and mask bit 4.
            const int channel = static_cast<int>(*bound.core);
            if (*bound.core == CoreAnimProperty::Active) {
                const bool active = value > 0.5f;
                // Skipping an unchanged value keeps SetActive from being called on every frame.
                if (target->activeSelf() != active) target->SetActive(active);
                continue;
            }
            TransformWrite& w = writeFor(target);
            const int group = channel / 3;
            const int axis = channel % 3;
            Vector3& slot = group == 0 ? w.position : group == 1 ? w.scale : w.euler;
            // When several layers drive the same channel of an object, the last layer wins.
            slot[axis] = value;
            w.mask |= 1u << channel;
        }
    }

    for (const TransformWrite& w : writes) {
        Transform* t = w.target->transform();
        // Axes without a curve keep their current value, so a curve on y alone leaves x and z to
        // other code.
        const auto merge = [&](Vector3 current, const Vector3& animated, int group) {
            for (int axis = 0; axis < 3; ++axis) {
                if (w.mask & (1u << (group * 3 + axis))) current[axis] = animated[axis];
            }
            return current;
        };
        // Each octal digit of the mask is one group of three axes, and a group without curves is
        // not written at all.
        if (w.mask & 0007u) t->SetLocalPosition(merge(t->localPosition(), w.position, 0));
        if (w.mask & 0070u) t->SetLocalScale(merge(t->localScale(), w.scale, 1));
        if (w.mask & 0700u) t->SetLocalEulerAngles(merge(t->localEulerAngles(), w.euler, 2));
    }
}

// ---- life cycle ------------------------------------------------------------------------

void Animator::Awake() {
    // With no engine running, the animator stays unregistered and OnDestroy has nothing to undo.
    if (Engine* engine = Engine::TryCurrent()) {
        engine->GetSystem<AnimatorSystem>().Add(this);
        registered_ = true;
    }
}

void Animator::OnEnable() {
    // Re-enabling restarts the default states and parameters unless keepStateOnDisable_ is set.
    // Passing true keeps a Play that was requested while the animator was disabled.
    if (wasDisabled_ && !keepStateOnDisable_) ResetToDefaults(true);
    wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

void Animator::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    // The engine or the system may be absent by the time the object is destroyed, so both are
    // checked before removal.
    if (Engine* engine = Engine::TryCurrent()) {
        if (AnimatorSystem* system = engine->FindSystem<AnimatorSystem>()) system->Remove(this);
    }
}

}  // namespace eng
