/*
 * Runs a layered state machine described by an AnimatorController: the controller holds the states
 * and transitions, while the animator keeps its own parameter values, behaviours and one
 * LayerRuntime per layer. SetController comes first, because it sizes those arrays to match the
 * controller's indexes. Play and CrossFade only record a request; the next Update applies it,
 * advances the normalized times, moves or ends a running fade and may start one transition whose
 * conditions read the parameters. Behaviours are called as states are entered, updated and left,
 * and may make new requests. A state or parameter that cannot be found is logged once and
 * otherwise ignored.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {

namespace {
std::string Who(const Animator& a) { return a.GetGameObject() ? a.GetGameObject()->name : std::string("(unattached)"); }
}  // namespace

Animator::~Animator() = default;

// Creates the system if the world has none yet; registration itself waits for OnEnable.
void Animator::Awake() { AnimationSystem::Get(GetWorld()); }
void Animator::OnEnable() { AnimationSystem::Get(GetWorld()).Register(this); }
void Animator::OnDisable() {
    // Looks the system up with GetSystem rather than Get, so that disabling an animator does not
    // add a system to the world.
    if (auto* s = GetWorld().GetSystem<AnimationSystem>()) s->Unregister(this);
}

// Binds a controller and rebuilds everything that is indexed by its layers, states and parameters.
// The old data is cleared before the null check, so passing null leaves an animator with no
// layers. Clearing warned_ lets old warnings be logged again for the new controller.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    warned_.clear();
    behaviours_.clear();
    anyBehaviours_ = false;
    layers_.clear();
    params_.clear();
    if (!controller_) return;
    controller_->Prepare();
    // Read after Prepare, so the remembered revision is that of the prepared controller;
    // CheckRevision compares against it later.
    boundRevision_ = controller_->Revision();
    const auto& layers = controller_->Layers();
    layers_.resize(layers.size());
    behaviours_.resize(layers.size());
    // behaviours_ is indexed [layer][state] exactly like the controller, so a state index finds
    // its callbacks directly. An empty factory, or one that returns nothing, adds no entry.
    for (size_t l = 0; l < layers.size(); ++l) {
        behaviours_[l].resize(layers[l].states.size());
        for (size_t s = 0; s < layers[l].states.size(); ++s)
            for (const auto& factory : layers[l].states[s].behaviours)
                if (factory)
                    if (auto b = factory()) {
                        behaviours_[l][s].push_back(std::move(b));
                        anyBehaviours_ = true;
                    }
    }
    // Rebind writes layers_ and params_ by index, so both need their full size before it runs.
    params_.resize(controller_->Parameters().size());
    Rebind();
}

// Puts parameters, states and weights back to the controller's defaults. The behaviour objects are
// kept, and no OnStateExit is sent for states that were playing.
void Animator::Rebind() {
    if (!controller_) return;
    const auto& params = controller_->Parameters();
    for (size_t i = 0; i < params.size(); ++i) {
        params_[i].f = params[i].defaultFloat;
        params_[i].i = params[i].defaultInt;
        params_[i].b = params[i].defaultBool;
    }
    const auto& layers = controller_->Layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        LayerRuntime& r = layers_[l];
        // A fresh LayerRuntime discards the times, fade and request the layer had before.
        r = LayerRuntime{};
        r.current = layers[l].defaultStateIndex;
        r.weight = layers[l].defaultWeight;
    }
}

// --- Requests ---

int Animator::ResolveLayerForState(int stateHash, int layer, int* stateIndex) const {
    if (!controller_) return -1;
    const auto& layers = controller_->Layers();
    // A negative layer means any layer: they are searched from 0 upwards and the first match wins,
    // so a state present on layers 1 and 2 resolves to 1. *stateIndex is written only on success.
    if (layer < 0) {
        for (size_t l = 0; l < layers.size(); ++l)
            if (int s = layers[l].FindState(stateHash); s >= 0) {
                *stateIndex = s;
                return int(l);
            }
        return -1;
    }
    if (layer >= int(layers.size())) return -1;
    int s = layers[size_t(layer)].FindState(stateHash);
    if (s < 0) return -1;
    *stateIndex = s;
    return layer;
}

// Binds again when the controller's revision has moved on, since stored state and parameter
// indexes may no longer fit it. It does nothing during an update, because rebinding would destroy
// the behaviours and layer data the running update is using.
void Animator::CheckRevision() {
    if (!controller_ || boundRevision_ == controller_->Revision() || updateDepth_ > 0) return;
    std::string message = Str("Animator on '", Who(*this), "': its controller '", controller_->name,
                              "' changed after binding; binding it again (states and parameters reset)");
    SetController(std::shared_ptr<AnimatorController>(controller_));
    // Logged after SetController, which empties warned_; the other way round the message would be
    // forgotten at once.
    WarnOnce(message);
}

// Checks a play or fade request and stores it in the layer's single request slot, where
// ApplyRequest picks it up in the next Update. A second request for the same layer before then
// replaces the first, while requests for different layers are kept side by side.
void Animator::Request_(Request kind, int stateHash, int layer, float time, float duration, bool fixed,
                        std::string_view nameForLog) {
    // Names for messages are built only when there is something to report.
    auto label = [&] { return nameForLog.empty() ? Str("#", stateHash) : std::string(nameForLog); };
    if (!controller_) {
        WarnOnce(Str("Animator on '", Who(*this), "' has no controller; cannot play '", label(), "'"));
        return;
    }
    // Comes before the state lookup, so the index found belongs to the binding that will use it.
    CheckRevision();
    int state = -1;
    int l = ResolveLayerForState(stateHash, layer, &state);
    if (l < 0) {
        WarnOnce(Str("Animator on '", Who(*this), "': state '", label(), "' not found",
                     layer < 0 ? std::string(" on any layer") : Str(" on layer ", layer)));
        return;
    }
    LayerRuntime& r = layers_[size_t(l)];
    r.request = kind;
    r.requestState = state;
    // Kept as given, even when not finite: ApplyRequest reads a non-finite time as no explicit
    // start time.
    r.requestTime = time;
    // A negative, infinite or NaN duration becomes 0, which makes the fade complete as soon as it
    // starts.
    r.requestDuration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    r.requestFixed = fixed;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Request_(Request::Play, StringToHash(stateName), layer, normalizedTime, 0, false, stateName);
}
// With only a hash to go by, a warning names the state as # and the number.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Request_(Request::Play, stateHash, layer, normalizedTime, 0, false, "");
}
// d is a fraction of the length of the state being left, and offset is a normalized start time in
// the target.
void Animator::CrossFade(std::string_view stateName, float d, int layer, float offset) {
    Request_(Request::CrossFade, StringToHash(stateName), layer, offset, d, false, stateName);
}
void Animator::CrossFade(int stateHash, float d, int layer, float offset) {
    Request_(Request::CrossFade, stateHash, layer, offset, d, false, "");
}
// Here d is in seconds; offset is still normalized, as in CrossFade.
void Animator::CrossFadeInFixedTime(std::string_view stateName, float d, int layer, float offset) {
    Request_(Request::CrossFade, StringToHash(stateName), layer, offset, d, true, stateName);
}
void Animator::CrossFadeInFixedTime(int stateHash, float d, int layer, float offset) {
    Request_(Request::CrossFade, stateHash, layer, offset, d, true, "");
}

// Carries out the layer's pending request, either by switching at once (Play) or by starting a
// fade (CrossFade).
void Animator::ApplyRequest(int li) {
    LayerRuntime& r = layers_[size_t(li)];
    Request kind = r.request;
    // Cleared before any callback runs, so a request made by a behaviour stays pending for the
    // next update instead of being wiped here.
    r.request = Request::None;
    int target = r.requestState;
    if (kind == Request::Play) {
        if (r.next >= 0) {
            // The state fading in is abandoned.
            int n = r.next;
            // Reset before the callback, so that OnStateExit already sees the layer as no longer
            // in transition.
            r.next = -1;
            CallExit(li, n, r.nextTime);
        }
        bool keep = !std::isfinite(r.requestTime);
        // Playing the state that is already current without a start time does not restart it; at
        // most it has cancelled a fade above. A finite time, even 0, does restart it, with an exit
        // and an enter call.
        if (keep && target == r.current) return;
        // A default state replaced before its first update was never entered, so it gets no exit
        // call.
        if (r.currentEntered) CallExit(li, r.current, r.currentTime);
        r.current = target;
        r.currentTime = keep ? 0.0 : double(r.requestTime);
        r.currentEntered = true;
        CallEnter(li, r.current, r.currentTime);
    } else if (kind == Request::CrossFade) {
        // A layer holds one source and one target, so a running fade is completed first and its
        // target becomes the source of the new one.
        if (r.next >= 0) FinishFade(li);
        float offset = std::isfinite(r.requestTime) ? r.requestTime : 0.0f;
        if (!r.currentEntered) {
            // Nothing played yet: there is nothing to fade from.
            r.current = target;
            r.currentTime = offset;
            r.currentEntered = true;
            CallEnter(li, r.current, r.currentTime);
            return;
        }
        // A relative duration is scaled by the source state's length: 0.25 of a 2 second state
        // gives 0.5 seconds, while a fixed 0.25 stays 0.25 seconds.
        double seconds = r.requestFixed ? r.requestDuration : double(r.requestDuration) * StateLength(li, r.current);
        StartFade(li, target, seconds, r.requestDuration, r.requestFixed, offset, false, 0.0);
    }
}

// --- Update ---

void Animator::Update(float deltaTime) {
    if (!controller_) return;
    // A nested call would advance layers that the outer update is still working on, so it is
    // refused. The depth also makes CheckRevision hold back.
    if (updateDepth_ > 0) {
        WarnOnce("Animator.Update called from inside a state behaviour; ignored");
        return;
    }
    CheckRevision();
    ++updateDepth_;
    // A negative speed gives a negative delta and plays backwards; a non-finite speed counts as no
    // time passing.
    double delta = double(deltaTime) * double(std::isfinite(speed) ? speed : 0.0f);
    for (int l = 0; l < int(layers_.size()); ++l) UpdateLayer(l, delta);
    --updateDepth_;
}

float Animator::StateLength(int layer, int state) const {
    return controller_->Layers()[size_t(layer)].states[size_t(state)].length;
}

// Advances one layer in a fixed order: pending request, first enter, times and fade, one
// transition attempt, then the per-update calls.
void Animator::UpdateLayer(int li, double delta) {
    LayerRuntime& r = layers_[size_t(li)];
    if (r.current < 0) return;
    // Taken before the request is applied, so the end of the method can tell states that were
    // already playing from those entered during this update.
    bool wasEntered = r.currentEntered;
    int currentBefore = r.current;
    int nextBefore = r.next;
    // Applied before the hold check below, so Play and CrossFade take effect even at speed 0.
    if (r.request != Request::None) ApplyRequest(li);
    // On the first update without a request the default state gets its enter call here.
    if (!r.currentEntered) {
        r.currentEntered = true;
        CallEnter(li, r.current, r.currentTime);
    }
    // A speed of exactly 0 holds the graph: no time passes and no transition is tried.
    bool hold = speed == 0.0f;
    const auto& states = controller_->Layers()[size_t(li)].states;
    // Read after the request was applied, so a fade it has just started also keeps automatic
    // transitions out of this update.
    bool inTransitionAtStart = r.next >= 0;
    double prevTime = r.currentTime;
    if (!hold) {
        const AnimatorState& cur = states[size_t(r.current)];
        // Times are normalized, so 1.0 is one full pass. With delta 0.1, state speed 2 and length
        // 0.5 the time grows by 0.4. Looping states keep counting past 1; playing backwards stops
        // at 0.
        r.currentTime = std::max(0.0, r.currentTime + delta * cur.speed / cur.length);
        if (r.next >= 0) {
            const AnimatorState& nx = states[size_t(r.next)];
            r.nextTime = std::max(0.0, r.nextTime + delta * nx.speed / nx.length);
            // The absolute value lets a fade move forward even while the states play backwards.
            // Delta already includes the animator's speed, so at speed 2 a 0.4 second fade lasts
            // 0.2 seconds.
            r.fadeElapsed += std::abs(delta);
            if (r.fadeElapsed >= r.fadeDuration) FinishFade(li);
        }
        // One transition per layer and update: none starts in an update that began mid-fade.
        if (!inTransitionAtStart) TryStartTransition(li, prevTime, delta);
    }
    // States that were already playing before this update and still play get their per-update call.
    auto playedBefore = [&](int s) { return s >= 0 && ((wasEntered && s == currentBefore) || s == nextBefore); };
    if (playedBefore(r.current)) CallUpdate(li, r.current, r.currentTime);
    // In a fade from a state to itself both indexes are equal, and the state gets one call instead
    // of two.
    if (r.next != r.current && playedBefore(r.next)) CallUpdate(li, r.next, r.nextTime);
}

// Starts the first transition in list order that is allowed to fire, so the order of the list is
// its priority. prevTime and r.currentTime bound the stretch of source time this update covered,
// which is what exit times are tested against.
bool Animator::TryStartTransition(int li, double prevTime, double delta) {
    LayerRuntime& r = layers_[size_t(li)];
    const auto& layer = controller_->Layers()[size_t(li)];
    const AnimatorState& cur = layer.states[size_t(r.current)];
    double now = r.currentTime;
    for (const auto& t : layer.transitions) {
        if (t.fromAnyState) {
            // Without this check an any-state transition whose conditions stay true would keep
            // restarting its own target.
            if (t.toIndex == r.current && !t.canTransitionToSelf) continue;
        } else if (t.fromIndex != r.current) {
            continue;
        }
        double overshoot = 0;  // normalized source time past the exit point
        if (t.hasExitTime) {
            // Exit times are only tested while the animator's time runs forward.
            if (delta < 0) continue;
            double e = t.exitTime;
            if (cur.loop && e < 1.0) {
                // Fires once per loop, at the first crossing of the exit fraction.
                double threshold = std::ceil(prevTime - e) + e;
                if (threshold > now) continue;
                // Example: with e 0.9, prevTime 1.7 and now 2.1, the threshold is ceil(0.8) + 0.9
                // = 1.9 and the overshoot is 0.2.
                overshoot = now - threshold;
            } else {
                // Once a non-looping state is past the exit time, this test keeps passing, so the
                // transition can wait there for its conditions.
                if (now < e) continue;
                // Counts only progress made in this update. With e 0.75, going from 3.0 to 3.1
                // gives 0.1, not 2.35, so a condition met late does not skip part of the fade.
                overshoot = now - std::max(prevTime, e);
            }
        }
        if (!ConditionsMet(t)) continue;
        // Done only once all conditions hold, so a failed attempt leaves triggers set. It also
        // precedes StartFade, so a trigger set again by OnStateEnter survives.
        ConsumeTriggers(t);
        double seconds = t.hasFixedDuration ? t.duration : double(t.duration) * cur.length;
        // Turns the overshoot back into seconds, so the fade starts as if it had begun exactly at
        // the exit point: 0.2 of a 0.5 second state at speed 2 is 0.05 seconds.
        double elapsed = cur.speed != 0 ? overshoot * cur.length / std::abs(cur.speed) : 0.0;
        StartFade(li, t.toIndex, seconds, t.duration, t.hasFixedDuration, t.offset, t.fromAnyState, elapsed);
        return true;
    }
    return false;
}

// Makes `to` the layer's fading-in state and enters it; the source stays current and gets its exit
// call only when the fade finishes. durationSeconds drives the progress, while durationValue and
// fixed are kept as authored for GetAnimatorTransitionInfo.
void Animator::StartFade(int li, int to, double durationSeconds, float durationValue, bool fixed, float offset,
                         bool anyState, double elapsed) {
    LayerRuntime& r = layers_[size_t(li)];
    const AnimatorState& dest = controller_->Layers()[size_t(li)].states[size_t(to)];
    r.next = to;
    // The target is moved ahead by the time already elapsed, at its own speed, in addition to the
    // requested offset.
    r.nextTime = std::max(0.0, double(offset) + elapsed * dest.speed / dest.length);
    r.fadeDuration = std::max(0.0, durationSeconds);
    r.fadeElapsed = elapsed;
    r.fadeDurationValue = durationValue;
    r.fadeFixed = fixed;
    r.fadeFromAny = anyState;
    CallEnter(li, to, r.nextTime);
    // The behaviour may have played something else; only finish the fade that is still ours.
    if (r.next == to && r.fadeElapsed >= r.fadeDuration) FinishFade(li);
}

// Makes the fading-in state current, with the time it has reached, and then reports the exit of
// the old one. The old index and time are saved first because both are overwritten before that
// callback, which therefore sees the new state as current.
void Animator::FinishFade(int li) {
    LayerRuntime& r = layers_[size_t(li)];
    if (r.next < 0) return;
    int old = r.current;
    double oldTime = r.currentTime;
    r.current = r.next;
    r.currentTime = r.nextTime;
    r.next = -1;
    r.fadeElapsed = r.fadeDuration = 0;
    r.currentEntered = true;
    CallExit(li, old, oldTime);
}

// All conditions must hold; a transition with none passes at once.
bool Animator::ConditionsMet(const AnimatorStateTransition& t) const {
    const auto& params = controller_->Parameters();
    for (const auto& c : t.conditions) {
        // A condition not tied to a parameter can never be met, so it blocks its transition.
        if (c.parameterIndex < 0) return false;
        const ParameterValue& v = params_[size_t(c.parameterIndex)];
        auto type = params[size_t(c.parameterIndex)].type;
        // Brings the numeric modes to one type: a bool or trigger compares as 1 or 0. If and IfNot
        // read the bool field directly.
        double value = type == AnimatorControllerParameterType::Float ? double(v.f)
                       : type == AnimatorControllerParameterType::Int ? double(v.i)
                                                                      : (v.b ? 1.0 : 0.0);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            // Exact comparison with no tolerance, which suits ints better than computed floats.
            case AnimatorConditionMode::Equals:
                ok = value == double(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = value != double(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only the triggers named in this transition's conditions; plain bools keep their value,
// and so do triggers used elsewhere.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    const auto& params = controller_->Parameters();
    for (const auto& c : t.conditions)
        if (c.parameterIndex >= 0 && params[size_t(c.parameterIndex)].type == AnimatorControllerParameterType::Trigger)
            params_[size_t(c.parameterIndex)].b = false;
}

// --- Behaviours ---

AnimatorStateInfo Animator::MakeInfo(int layer, int state, double time) const {
    AnimatorStateInfo info;
    // The default info, without valid set, is also the answer for a negative state, such as the
    // next state when no fade is running.
    if (!controller_ || layer < 0 || layer >= int(layers_.size()) || state < 0) return info;
    const AnimatorState& s = controller_->Layers()[size_t(layer)].states[size_t(state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = float(time);
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier = speed;
    info.loop = s.loop;
    info.valid = true;
    return info;
}

// Behaviour lists are iterated by index: a callback may not add behaviours, but it may re-enter
// the animator's request API, which never touches them.
void Animator::CallEnter(int layer, int state, double time) {
    if (!anyBehaviours_) return;
    auto& list = behaviours_[size_t(layer)][size_t(state)];
    if (list.empty()) return;
    // Built once before the loop, so each behaviour of the state receives the same values even if
    // an earlier one makes a request.
    AnimatorStateInfo info = MakeInfo(layer, state, time);
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateEnter(*this, info, layer);
}
void Animator::CallUpdate(int layer, int state, double time) {
    if (!anyBehaviours_) return;
    auto& list = behaviours_[size_t(layer)][size_t(state)];
    if (list.empty()) return;
    AnimatorStateInfo info = MakeInfo(layer, state, time);
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateUpdate(*this, info, layer);
}
void Animator::CallExit(int layer, int state, double time) {
    if (!anyBehaviours_) return;
    auto& list = behaviours_[size_t(layer)][size_t(state)];
    if (list.empty()) return;
    AnimatorStateInfo info = MakeInfo(layer, state, time);
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateExit(*this, info, layer);
}

// --- Parameters ---

void Animator::WarnOnce(const std::string& message) const {
    // Compares the full text, so the same problem with another name is still reported. The list
    // lasts until SetController clears it.
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    Log::Warning(message);
}

namespace {
const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// Finds a parameter and checks its type for the accessors below. A -1 result makes setters do
// nothing and getters return false or 0.
int Animator::ParameterIndex(std::string_view name, AnimatorControllerParameterType type) const {
    if (!controller_) {
        WarnOnce(Str("Animator on '", Who(*this), "' has no controller; parameter '", name, "' ignored"));
        return -1;
    }
    int i = controller_->FindParameter(name);
    if (i < 0) {
        WarnOnce(Str("Animator on '", Who(*this), "': parameter '", name, "' does not exist"));
        return -1;
    }
    auto actual = controller_->Parameters()[size_t(i)].type;
    bool boolish = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
    bool actualBoolish =
        actual == AnimatorControllerParameterType::Bool || actual == AnimatorControllerParameterType::Trigger;
    // The one mismatch allowed is Bool access to a trigger, so SetBool and GetBool work on
    // triggers. SetTrigger on a plain bool is refused with a warning.
    if (actual != type && !(boolish && actualBoolish && type == AnimatorControllerParameterType::Bool)) {
        WarnOnce(Str("Animator on '", Who(*this), "': parameter '", name, "' is a ", TypeName(actual), ", not a ",
                     TypeName(type)));
        return -1;
    }
    return i;
}

int Animator::ParameterIndex(int id, AnimatorControllerParameterType type) const {
    if (!controller_) return -1;
    int i = controller_->FindParameter(id);
    if (i < 0) {
        WarnOnce(Str("Animator: parameter #", id, " does not exist"));
        return -1;
    }
    // Goes on through the name overload to share its type check and its message, which can then
    // show the name.
    return ParameterIndex(controller_->Parameters()[size_t(i)].name, type);
}

// Generates the accessors once for names and once for integer ids; the type of k selects the
// matching ParameterIndex overload. Setters change the value at once, but transitions see it only
// when an update next tests them.
#define HIDEOUT_PARAM_SETTERS(KEY)                                                                                     \
    void Animator::SetBool(KEY k, bool v) {                                                                            \
        if (int i = ParameterIndex(k, AnimatorControllerParameterType::Bool); i >= 0) params_[size_t(i)].b = v;        \
    }                                                                                                                  \
    bool Animator::GetBool(KEY k) const {                                                                              \
        int i = ParameterIndex(k, AnimatorControllerParameterType::Bool);                                              \
        return i >= 0 && params_[size_t(i)].b;                                                                         \
    }                                                                                                                  \
    void Animator::SetFloat(KEY k, float v) {                                                                          \
        if (int i = ParameterIndex(k, AnimatorControllerParameterType::Float); i >= 0) params_[size_t(i)].f = v;       \
    }                                                                                                                  \
    float Animator::GetFloat(KEY k) const {                                                                            \
        int i = ParameterIndex(k, AnimatorControllerParameterType::Float);                                             \
        return i >= 0 ? params_[size_t(i)].f : 0.0f;                                                                   \
    }                                                                                                                  \
    void Animator::SetInteger(KEY k, int v) {                                                                          \
        if (int i = ParameterIndex(k, AnimatorControllerParameterType::Int); i >= 0) params_[size_t(i)].i = v;         \
    }                                                                                                                  \
    int Animator::GetInteger(KEY k) const {                                                                            \
        int i = ParameterIndex(k, AnimatorControllerParameterType::Int);                                               \
        return i >= 0 ? params_[size_t(i)].i : 0;                                                                      \
    }                                                                                                                  \
    void Animator::SetTrigger(KEY k) {                                                                                 \
        if (int i = ParameterIndex(k, AnimatorControllerParameterType::Trigger); i >= 0) params_[size_t(i)].b = true;  \
    }                                                                                                                  \
    void Animator::ResetTrigger(KEY k) {                                                                               \
        if (int i = ParameterIndex(k, AnimatorControllerParameterType::Trigger); i >= 0) params_[size_t(i)].b = false; \
    }

HIDEOUT_PARAM_SETTERS(std::string_view)
HIDEOUT_PARAM_SETTERS(int)
#undef HIDEOUT_PARAM_SETTERS

// --- Queries ---

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= int(layers_.size())) return {};
    // During a fade this is still the state being left; the target becomes current when the fade
    // finishes.
    return MakeInfo(layer, layers_[size_t(layer)].current, layers_[size_t(layer)].currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= int(layers_.size())) return {};
    return MakeInfo(layer, layers_[size_t(layer)].next, layers_[size_t(layer)].nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (layer < 0 || layer >= int(layers_.size())) return info;
    const LayerRuntime& r = layers_[size_t(layer)];
    if (r.next < 0) return info;
    const auto& l = controller_->Layers()[size_t(layer)];
    // Mixes source and target so that direction matters: hashes 2 and 5 give 2 * 31 ^ 5 = 59, the
    // reverse gives 5 * 31 ^ 2 = 153. Unsigned arithmetic lets large products wrap without signed
    // overflow.
    info.fullPathHash =
        int(uint32_t(l.states[size_t(r.current)].fullPathHash) * 31u ^ uint32_t(l.states[size_t(r.next)].fullPathHash));
    // 0.1 seconds into a 0.4 second fade reads 0.25. A zero duration reads as complete, which
    // avoids dividing by it.
    info.normalizedTime = r.fadeDuration > 0 ? float(std::clamp(r.fadeElapsed / r.fadeDuration, 0.0, 1.0)) : 1.0f;
    info.duration = r.fadeDurationValue;
    info.durationIsFixed = r.fadeFixed;
    info.anyState = r.fadeFromAny;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) && layers_[size_t(layer)].next >= 0;
}

bool Animator::HasState(int layer, int stateHash) const {
    // Unlike Play and CrossFade, a negative layer is not taken as any layer here.
    if (!controller_ || layer < 0 || layer >= controller_->LayerCount()) return false;
    return controller_->Layers()[size_t(layer)].FindState(stateHash) >= 0;
}

const AnimatorState* Animator::GetCurrentState(int layer) const {
    // layers_ is empty while no controller is bound, so passing the range check also means
    // controller_ can be used below.
    if (layer < 0 || layer >= int(layers_.size()) || layers_[size_t(layer)].current < 0) return nullptr;
    // Points into the controller's own state list, so it should not be kept across a change of
    // controller.
    return &controller_->Layers()[size_t(layer)].states[size_t(layers_[size_t(layer)].current)];
}

const AnimatorState* Animator::GetNextState(int layer) const {
    if (layer < 0 || layer >= int(layers_.size()) || layers_[size_t(layer)].next < 0) return nullptr;
    return &controller_->Layers()[size_t(layer)].states[size_t(layers_[size_t(layer)].next)];
}

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= controller_->LayerCount()) return {};
    return controller_->Layers()[size_t(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) ? layers_[size_t(layer)].weight : 0.0f;
}

// Clamps to 0..1 and ignores an unknown layer. The update does not read the weight: a layer at 0
// still changes state and calls its behaviours.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < int(layers_.size())) layers_[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

}  // namespace hideout
