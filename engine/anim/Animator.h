#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimPropertyRegistry.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

enum class AnimatorUpdateMode {
    Normal,        // game time: follows the time scale, stands still at 0
    UnscaledTime,  // real frame time, for UI that must move while the game is paused
};

// What a layer is playing, as a snapshot: later changes of the animator do not alter it.
struct AnimatorStateInfo {
    std::string name;       // the state's own name; empty when nothing plays
    int fullPathHash = 0;   // AnimHash("<layer>.<state>"), e.g. "Base Layer.Idle"
    int shortNameHash = 0;  // AnimHash("<state>")
    // Passes since the state was entered: 0.5 halfway through the first, 1 at its end,
    // 1.5 halfway through the second loop. Non-looping states keep counting past 1, so
    // normalizedTime >= 1 means the state has played to its end.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass at speed 1
    float speed = 1.0f;   // the state's own speed
    bool loop = false;

    // True for the state's name and for its full path ("Idle", "Base Layer.Idle").
    bool IsName(std::string_view stateName) const;
};

struct AnimatorClipInfo {
    std::string clipName;
    float length = 0.0f;
    float weight = 1.0f;
};

// Plays an AnimatorController on its object: one current state per layer, advanced once
// per frame in the animation phase (step 7) by the AnimatorSystem. Play, triggers and
// bools are looked at only then, so state queries earlier in the frame still report the
// previous state. Transitions are instant. Curves write properties of the object and its
// descendants; events go to the object's AnimationEventReceiver components.
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    // CRC-32 of the UTF-8 text as a signed int; the same value in every run.
    static int StringToHash(std::string_view text);

    // --- controller -------------------------------------------------------------------
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Swaps the controller at once and starts every layer in its default state with the
    // parameters at their defaults; the same controller again changes nothing. Null stops.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    // Loads "Anim/<name>" style resources; false (logged by the loader) when it fails,
    // and the current controller stays.
    bool LoadController(std::string_view resourcePath);

    // --- playing ----------------------------------------------------------------------
    // Enters the state at the animator's next update, at `normalizedTime` (0 = start),
    // also when it is the current state already. Layer -1 takes the first layer that has
    // the state. An unknown state logs a warning and changes nothing. The last request
    // per layer before the update wins.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    // The same by full-path or short-name hash.
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);

    // Parameters. Values change at once; transitions look at them at the next update.
    // Unknown names and wrong kinds log a warning and change nothing. A trigger stays set
    // until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // --- queries (layer 0 is "Base Layer") ----------------------------------------------
    // An empty info when there is no controller or no such layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;
    int layerCount() const;

    // --- settings -----------------------------------------------------------------------
    float speed() const { return speed_; }
    // Multiplies every state's speed; below 0 counts as 0.
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // When off, curves are not written (states, events and transitions still run).
    bool applyCurves() const { return applyCurves_; }
    void SetApplyCurves(bool apply) { applyCurves_ = apply; }
    // Off (the default): re-enabling the animator or its object starts over in the
    // default states with default parameters, as a phone engine does. Play requests made
    // while it was disabled are kept.
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // --- manual stepping ----------------------------------------------------------------
    // Back to the default states and parameters, and binds the curves' targets anew
    // (after children were added or renamed).
    void Rebind();
    using Component::Update;
    // Advances by `deltaTime` seconds (before the animator's speed) as the animation phase
    // does: pending Play, time, events, transitions, then curves. Works while disabled.
    void Update(double deltaTime);

    // Order of creation, by which the AnimatorSystem advances animators.
    uint64_t creationIndex() const { return creationIndex_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct LayerRuntime {
        int state = -1;
        double time = 0.0;      // seconds into the state (state speed applied)
        bool fromEntry = true;  // the next advance includes the entry point itself
        int pendingState = -1;  // requested by Play
        double pendingTime = 0.0;
    };
    struct ParameterValue {
        bool boolValue = false;  // bools and triggers
        int intValue = 0;
        float floatValue = 0.0f;
    };
    struct BoundCurve {
        Ref<GameObject> target;
        std::optional<CoreAnimProperty> core;
        AnimPropertyRegistry::Setter setter;
    };
    struct ExitCrossing {
        double at;     // normalised time the transition happens at
        bool carries;  // crossed during this advance: the rest of it goes on in the next state
    };

    void ResetToDefaults(bool keepPlayRequests);
    bool RequestPlay(int layer, int state, float normalizedTime);
    void StepLayer(size_t layerIndex, double deltaTime, uint64_t generation);
    bool ConditionsHold(const AnimTransition& transition) const;
    static std::optional<ExitCrossing> FindExitCrossing(const AnimState& state, double exitTime, double from,
                                                        double to, bool fromEntry);
    // False when a handler swapped or reset the controller (the update must stop).
    bool FireEvents(const AnimState& state, double from, double to, bool fromEntry, uint64_t generation);
    void ApplyCurves();
    void BindCurves();
    // The parameter's index, or -1 with a warning when it is missing or of another kind.
    int ParameterIndex(std::string_view name, AnimParameterType type, bool triggerCounts) const;
    std::string Describe() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRuntime> layers_;
    std::vector<ParameterValue> values_;
    std::vector<std::vector<std::vector<BoundCurve>>> bindings_;  // [layer][state][curve]
    bool bindingsDirty_ = true;
    uint64_t generation_ = 0;  // bumped by every reset, so a running update notices
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool applyCurves_ = true;
    bool keepStateOnDisable_ = false;
    bool wasDisabled_ = false;
    bool registered_ = false;
    uint64_t creationIndex_ = 0;
    std::set<std::string> unreceivedEvents_;  // warned about once each
};

}  // namespace eng
