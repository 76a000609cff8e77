#pragma once
// Animator: plays an AnimatorController's state graph for one object. The AnimationSystem updates
// every enabled Animator once a frame in the animation phase with scaled delta time (or unscaled,
// see updateMode). Play/CrossFade requests wait for the next update; Update(0) applies them now.
// Per layer and update at most one transition starts, so a very high playback speed steps through
// a graph one state per update; a playback speed of 0 holds the graph (no time, no transitions).
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_info.h"
#include "engine/core/component.h"
#include "engine/core/registration_list.h"

namespace hideout {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    // Play's default normalized time: keep the time when the state already plays, else start at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller) { SetController(std::move(controller)); }
    ~Animator() override;

    float speed = 1.0f;  // playback speed of the whole graph
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Binds a controller: parameters and layers go to their defaults, behaviours are created.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
    bool HasController() const { return controller_ != nullptr; }

    // --- Playing ---
    // layer -1: the first layer that has the state. normalizedTime kKeepTime: see above.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Fades from the current state into `stateName` over a duration given in cycles of the
    // current state (0.25 = a quarter of its length). The destination starts at normalizedTimeOffset.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    // The same with the duration in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1,
                              float normalizedTimeOffset = 0.0f);

    // Advances the graph by deltaTime seconds (times speed). Update(0) applies pending requests.
    void Update(float deltaTime);
    // Back to the controller's defaults: parameter values, default states, no transitions. The
    // default states' behaviours get OnStateEnter on the next update.
    void Rebind();

    // --- Parameters (unknown names are reported once and ignored) ---
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // --- State queries ---
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the cross-fade in progress; invalid (valid == false) when none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Whether the layer has a state with this full-path or short-name hash.
    bool HasState(int layer, int stateHash) const;
    // The controller data of the current / next state (nullptr when none).
    const AnimatorState* GetCurrentState(int layer) const;
    const AnimatorState* GetNextState(int layer) const;

    int LayerCount() const { return int(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // This animator's behaviour instances of type T (all states, layer order).
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (auto& layer : behaviours_)
            for (auto& state : layer)
                for (auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetBehaviour() const {
        for (auto& layer : behaviours_)
            for (auto& state : layer)
                for (auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    // The per-frame component callback stays unused: the AnimationSystem calls Update(deltaTime).
    using Component::Update;
    RegistrationSlot animationSlot_;  // its place in the AnimationSystem's list

    enum class Request { None, Play, CrossFade };
    struct LayerRuntime {
        int current = -1;
        double currentTime = 0;  // normalized
        int next = -1;           // cross-fade destination, -1 when none
        double nextTime = 0;
        double fadeDuration = 0;  // [s]
        double fadeElapsed = 0;   // [s]
        float fadeDurationValue = 0;
        bool fadeFixed = false;
        bool fadeFromAny = false;
        bool currentEntered = false;  // OnStateEnter delivered for current
        float weight = 1;
        Request request = Request::None;
        int requestState = -1;
        float requestTime = 0;
        float requestDuration = 0;
        bool requestFixed = false;
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void CheckRevision();
    int ResolveLayerForState(int stateHash, int layer, int* stateIndex) const;
    void Request_(Request kind, int stateHash, int layer, float time, float duration, bool fixed,
                  std::string_view nameForLog);
    void ApplyRequest(int layerIndex);
    void UpdateLayer(int layerIndex, double delta);
    bool TryStartTransition(int layerIndex, double prevTime, double delta);
    void StartFade(int layerIndex, int to, double durationSeconds, float durationValue, bool fixed, float offset,
                   bool anyState, double elapsed);
    void FinishFade(int layerIndex);
    bool ConditionsMet(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    AnimatorStateInfo MakeInfo(int layer, int state, double time) const;
    void CallEnter(int layer, int state, double time);
    void CallUpdate(int layer, int state, double time);
    void CallExit(int layer, int state, double time);
    int ParameterIndex(std::string_view name, AnimatorControllerParameterType type) const;
    int ParameterIndex(int id, AnimatorControllerParameterType type) const;
    void WarnOnce(const std::string& message) const;
    float StateLength(int layer, int state) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<LayerRuntime> layers_;
    std::vector<ParameterValue> params_;
    // [layer][state] -> this animator's behaviour instances, shared so that Handle() works
    std::vector<std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>>> behaviours_;
    bool anyBehaviours_ = false;  // any state has one: else the per-update calls skip the lookup
    mutable std::vector<std::string> warned_;
    uint64_t boundRevision_ = 0;
    int updateDepth_ = 0;
};

}  // namespace hideout
