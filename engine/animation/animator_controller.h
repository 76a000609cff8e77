#pragma once
// AnimatorController: the shared, read-only description of an animation state graph (parameters,
// layers, states, transitions, state behaviours). Build it in code or load it from JSON, then give
// it to any number of Animators; each Animator keeps its own runtime state. Finish building before
// Animators use it: a later change makes them bind again from the defaults (with a warning).
//
// JSON form (all fields but names optional):
//   { "parameters": [ {"name": "ground", "type": "bool", "default": true},
//                     {"name": "speed", "type": "float", "default": 0}, {"name": "jump", "type": "trigger"} ],
//     "layers": [ { "name": "Base Layer", "weight": 1, "defaultState": "idle",
//        "states": [ {"name": "idle", "length": 1.2, "loop": true, "speed": 1, "motion": "idle", "tag": "",
//                     "behaviours": [ {"type": "RegisteredTypeName", ...settings} ]} ],
//        "transitions": [ {"from": "idle" | "any", "to": "walk", "hasExitTime": false, "exitTime": 1,
//                          "duration": 0.25, "fixedDuration": false, "offset": 0, "canTransitionToSelf": true,
//                          "conditions": [ {"parameter": "speed", "mode": "Greater", "threshold": 0.1} ]} ] } ] }
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/state_machine_behaviour.h"

namespace hideout {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // also the default of a trigger (normally false)
    int nameHash = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;      // Greater/Less on floats and ints; Equals/NotEqual on ints
    int parameterIndex = -1;  // resolved by Prepare()
};

using StateMachineBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // [s] one cycle at speed 1 [Limit: > 0]
    bool loop = true;
    float speed = 1.0f;  // multiplies the animator's playback speed for this state
    std::string motion;  // what the procedural poser plays ("idle", "walk", ...); empty = the state name
    std::string tag;
    // One behaviour is made per Animator from every factory, in this order.
    std::vector<StateMachineBehaviourFactory> behaviours;
    int shortNameHash = 0;  // set by AddState
    int fullPathHash = 0;
    int tagHash = 0;
};

struct AnimatorStateTransition {
    std::string from;  // source state name; ignored for any-state transitions
    std::string to;    // destination state name
    bool fromAnyState = false;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalized time of the source at which the transition may start
    float duration = 0.25f;  // source cycles, or seconds when hasFixedDuration
    bool hasFixedDuration = false;
    float offset = 0.0f;              // normalized start time of the destination
    bool canTransitionToSelf = true;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
    int fromIndex = -1;  // resolved by Prepare()
    int toIndex = -1;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, std::string parameter, float threshold = 0) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    float defaultWeight = 1.0f;
    std::string defaultState;  // empty = the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;  // any-state ones are tried first, then in order
    int defaultStateIndex = -1;                        // resolved by Prepare()

    // Index of the state with this short-name or full-path hash, or -1.
    int FindState(int hash) const;
    int FindState(std::string_view name) const;
};

class AnimatorController {
public:
    std::string name;

    // --- Building ---
    int AddParameter(std::string name, AnimatorControllerParameterType type);
    int AddBool(std::string name, bool defaultValue = false);
    int AddFloat(std::string name, float defaultValue = 0);
    int AddInt(std::string name, int defaultValue = 0);
    int AddTrigger(std::string name);
    // Returns the new layer's index.
    int AddLayer(std::string name, float defaultWeight = 1.0f);
    // Adds a state to a layer (created as "Base Layer" when the controller has none yet). The
    // reference stays valid until the next AddState on the same layer.
    AnimatorState& AddState(int layer, std::string name, float length = 1.0f, bool loop = true);
    void SetDefaultState(int layer, std::string name);
    // Transitions by state name; the reference stays valid until the next Add*Transition.
    AnimatorStateTransition& AddTransition(int layer, std::string from, std::string to);
    AnimatorStateTransition& AddAnyStateTransition(int layer, std::string to);

    // --- Reading ---
    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& Layers() const { return layers_; }
    int LayerCount() const { return int(layers_.size()); }
    int FindParameter(std::string_view name) const;
    int FindParameter(int nameHash) const;
    int FindLayer(std::string_view name) const;

    // Grows with every change made through the building calls; Animators re-bind when it moved.
    uint64_t Revision() const { return revision_; }

    // Resolves names to indices; reports bad references (unknown states or parameters, a
    // transition with neither exit time nor conditions) once, and drops those transitions.
    // Animators call it when they bind; idempotent.
    void Prepare();

    // --- Data ---
    // Builds a controller from JSON; `source` names the file in messages. Bad fields are logged
    // and skipped. Never null.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& data,
                                                        std::string_view source = "controller");
    static std::shared_ptr<AnimatorController> Load(const std::string& path);

    // Behaviour types that JSON can name: "behaviours": [{"type": name, ...}] calls the factory
    // with the whole entry, once per Animator. Register at start-up, before loading.
    using JsonBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>(const nlohmann::json& settings)>;
    static void RegisterBehaviourType(std::string typeName, JsonBehaviourFactory factory);
    // The same for a type that reads its settings once, when the controller is loaded: the reader
    // gets the whole entry and where it stands ("file: layers[0].states[2].behaviours[0]", for
    // its messages about bad settings) and returns the factory of every Animator's instance, or
    // an empty one to drop the entry (it says why).
    using JsonBehaviourReader =
        std::function<StateMachineBehaviourFactory(const nlohmann::json& settings, const std::string& where)>;
    static void RegisterBehaviourReader(std::string typeName, JsonBehaviourReader reader);

private:
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
    bool prepared_ = false;
    uint64_t revision_ = 1;
};

}  // namespace hideout
